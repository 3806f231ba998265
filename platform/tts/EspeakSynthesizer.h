// The process's one espeak-ng, in the speech helper process (and quillo-speak). espeak-ng keeps its
// state in globals, so everything in a process shares this synthesizer: one worker thread of ours,
// started with the first text, takes texts from a queue, sets each text's voice and parameters and
// synthesizes it, handing the samples and word marks to the text's listener as they
// come. espeak-ng runs in its synchronous mode, so every espeak-ng call happens on that one thread.
//
// espeak-ng cannot be started again once it has been ended in a process (it hangs), so the
// synthesizer lives from its first use to the end of the process.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/tts/Synthesizer.h"
#include "platform/tts/VoiceCatalog.h"

namespace quillo::platform {

class EspeakSynthesizer final : public Synthesizer {
    // Only Instance makes one; the key keeps the constructor usable by make_unique alone.
    struct Key {
        explicit Key() = default;
    };

public:
    // The synthesizer, started on first use with espeak-ng's data in dataPath: a folder holding
    // espeak-ng-data, or that folder itself; empty for espeak-ng's own. Null when the data cannot be
    // found there or espeak-ng fails to start, and when the synthesizer already runs with data from
    // another folder (one process can hold only one).
    static EspeakSynthesizer* Instance(const std::string& dataPath);

    ~EspeakSynthesizer();
    EspeakSynthesizer(const EspeakSynthesizer&) = delete;
    EspeakSynthesizer& operator=(const EspeakSynthesizer&) = delete;

    int SampleRate() const override { return sampleRate_; }
    // The espeak-ng-data folder in use.
    const std::string& DataFolder() const { return dataFolder_; }
    const std::vector<InstalledVoice>& Voices() const override { return voices_; }
    // Queues a text; texts are synthesized one after another in the order submitted.
    void Submit(SynthesisRequest request) override;
    // Synthesizes a text on the calling thread and returns when it has ended, the listener called
    // on this thread. For a process whose one thread makes every espeak-ng call and never Submits
    // (the speech helper): one thread hop less before the first sound.
    void SynthesizeHere(const SynthesisRequest& request) { Synthesize(request); }

    EspeakSynthesizer(Key, int sampleRate, std::string dataFolder, std::vector<InstalledVoice> voices);

private:
    void Run();
    void Synthesize(const SynthesisRequest& request);

    const int sampleRate_;
    const std::string dataFolder_;
    const std::vector<InstalledVoice> voices_;
    std::string currentVoice_;  // worker thread only

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<SynthesisRequest> requests_;
    bool quit_ = false;
    std::thread worker_;  // started by the first Submit, under mutex_
};

}  // namespace quillo::platform
