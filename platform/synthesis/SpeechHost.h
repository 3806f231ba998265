// The reader's synthesizer: espeak-ng in a helper process, a live speech worker (SpeechWorker.h)
// started from quillo-speak. espeak-ng trusts its voice data and can crash or hang on data that is
// broken; in a process of its own that takes only the helper down. A crash, a broken message or a
// helper that sends nothing for kHangTimeoutMs while it owes audio ends the helper; every listener
// with texts still there is told (SynthesizerStopped) and the next text starts a new helper.
//
// One thread of the host's own does all the talking to the helper: it hands over one text at a time,
// passes its audio and word starts to the text's listener as they come, asks the helper to stop a
// text whose listener no longer wants it, and watches the time. The reader's process never loads
// espeak-ng.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Device.h"
#include "platform/synthesis/SpeechWorkerPool.h"
#include "platform/tts/EspeakEngine.h"
#include "platform/tts/Synthesizer.h"
#include "speech/SpeechEngine.h"

namespace quillo::platform {

struct SpeechEngineOptions {
    // Where espeak-ng's data is: a folder holding espeak-ng-data, or that folder itself. Empty for
    // espeak-ng's own (or the one ESPEAK_DATA_PATH names).
    std::string dataPath;
    // A helper that sends nothing this long while it owes audio is taken for hung.
    int hangTimeoutMs = 4000;
    // How long a helper may take to start and list its voices.
    int startTimeoutMs = 10000;
};

class SpeechHost final : public Synthesizer {
public:
    // Starts a helper and waits until it is ready; null when it cannot start (no quillo-speak, no
    // voice data, a helper that dies or does not answer in time).
    static std::shared_ptr<SpeechHost> Start(const SpeechEngineOptions& options);
    ~SpeechHost() override;
    SpeechHost(const SpeechHost&) = delete;
    SpeechHost& operator=(const SpeechHost&) = delete;

    int SampleRate() const override { return sampleRate_; }
    const std::vector<InstalledVoice>& Voices() const override { return voices_; }
    void Submit(SynthesisRequest request) override;
    // An empty text in the voice, without a listener: the helper loads the voice meanwhile.
    void Prepare(const VoiceSetting& voice) override;

    // The helper's process id, -1 while none runs; for tests and measurements.
    pid_t HelperProcess() const { return helperPid_; }
    // Why the last helper that had texts was ended; empty while none was.
    std::string LastFailure() const;

    explicit SpeechHost(const SpeechEngineOptions& options);

private:
    void Run();
    bool StartHelper();
    // Sends the next queued text; false when the helper is gone. IO thread only.
    bool SendNext();
    // Ends the helper and tells every listener with texts here, and standard error why. IO thread
    // only.
    void LoseHelper(const std::string& why);
    void OnEvent(const WorkerEvent& event);

    const SpeechEngineOptions options_;
    int sampleRate_ = 0;
    std::vector<InstalledVoice> voices_;
    std::atomic<pid_t> helperPid_{-1};

    SpeechWorkerPool pool_;  // IO thread only
    bool running_ = false;   // IO thread only: the helper runs
    int wakeFd_ = -1;

    mutable std::mutex mutex_;
    std::string lastFailure_;
    std::condition_variable started_;
    std::optional<bool> startResult_;
    std::deque<SynthesisRequest> queue_;
    bool quit_ = false;

    // The text with the helper and its job number there (numbers grow with every text sent); IO
    // thread only.
    std::optional<SynthesisRequest> current_;
    std::uint64_t currentJob_ = 0;
    std::uint64_t nextJob_ = 1;
    bool currentCancelled_ = false;
    std::thread io_;
};

// The host for these options that engines and providers share: started on first use, kept while
// anything holds it. Null when it cannot start.
std::shared_ptr<SpeechHost> SharedSpeechHost(const SpeechEngineOptions& options = {});

// An engine over the shared host that plays through sink, which must outlive it; null when no helper
// can start or the sink does not open.
std::unique_ptr<SpeechEngine> CreateSpeechEngine(AudioSink& sink, const SpeechEngineOptions& options = {});

// The installed voices as the helper lists them; empty when no helper can start.
std::vector<InstalledVoice> InstalledVoices(const SpeechEngineOptions& options = {});

// quillo-speak, which runs the helper: the program set here (tests), else the one the export uses.
std::string SpeechHelperProgram();
void SetSpeechHelperProgram(const std::string& path);

}  // namespace quillo::platform
