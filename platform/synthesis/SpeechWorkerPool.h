// The export's side of its speech workers (SpeechWorker.h): starts N worker processes, hands each
// a text at a time and collects their audio as it comes, all without threads: one poll over every
// worker's pipe. The workers are started with posix_spawn, so a program with threads of its own
// (the reader's window) can run an export too.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/synthesis/WorkerProtocol.h"

namespace quillo::platform {

// The argument that makes a program that calls RunSpeechWorker a worker.
inline constexpr char kSpeechWorkerArgument[] = "--speech-worker";

struct WorkerEvent {
    enum Kind { kAudio, kDone };
    // kAudio from a live worker: the word starts in these samples (null from an export's worker).
    const std::vector<WordMark>* words = nullptr;
    Kind kind = kAudio;
    int worker = 0;
    std::uint64_t job = 0;
    const std::int16_t* samples = nullptr;  // kAudio: valid during the call only
    std::size_t count = 0;
    bool ok = false;                        // kDone: the text was spoken to its end
};

// What an export needs of its workers; the pool below is the real one, tests give their own.
class SpeechWorkers {
public:
    virtual ~SpeechWorkers() = default;
    virtual int Count() const = 0;
    virtual int SampleRate() const = 0;
    virtual bool Idle(int worker) const = 0;
    virtual bool Submit(int worker, std::uint64_t job, std::string_view utf8) = 0;
    virtual bool Poll(int timeoutMs, const std::function<void(const WorkerEvent&)>& onEvent, int wakeFd) = 0;
    virtual const std::string& Error() const = 0;
};

class SpeechWorkerPool : public SpeechWorkers {
public:
    SpeechWorkerPool();
    ~SpeechWorkerPool() override;
    SpeechWorkerPool(const SpeechWorkerPool&) = delete;
    SpeechWorkerPool& operator=(const SpeechWorkerPool&) = delete;

    // Starts count workers by running program with kSpeechWorkerArgument, sets each up and waits
    // until every one is ready, at most timeoutMs (-1: no limit). False with the reason in Error()
    // when any cannot start. A setup without a voice starts live workers (WorkerProtocol.h).
    bool Start(const std::string& program, int count, const WorkerSetup& setup, int timeoutMs = -1);
    int Count() const override { return static_cast<int>(workers_.size()); }
    int SampleRate() const override { return sampleRate_; }
    // True while the worker has no text.
    bool Idle(int worker) const override;
    // Hands the worker a text (it must be idle). False when the worker is gone.
    bool Submit(int worker, std::uint64_t job, std::string_view utf8) override;
    // Waits up to timeoutMs (-1: no limit) for output of any worker, or until wakeFd (when not
    // -1) becomes readable, and passes every complete message on, in the order each worker sent
    // them. False when a worker failed or ended: Error() says how.
    bool Poll(int timeoutMs, const std::function<void(const WorkerEvent&)>& onEvent, int wakeFd = -1) override;
    // The same, telling in woken whether wakeFd became readable.
    bool Poll(int timeoutMs, const std::function<void(const WorkerEvent&)>& onEvent, int wakeFd, bool& woken);
    // Hands a live worker a text (it must be idle). False when the worker is gone.
    bool Speak(int worker, const SpeakJob& job);
    // Has a live worker (it must be idle) load a voice; its kDone follows.
    bool PrepareVoice(int worker, std::uint64_t job, const std::string& espeakVoice);
    // Asks a live worker to stop the text it speaks; its kDone follows.
    bool Cancel(int worker, std::uint64_t job);
    // The voices the first live worker listed.
    const std::vector<InstalledVoice>& Voices() const { return voices_; }
    // Ends every worker at once and waits for them.
    void Stop();
    const std::string& Error() const override { return error_; }
    // The workers' process ids, for measurements.
    std::vector<pid_t> ProcessIds() const;

private:
    struct Worker;
    bool Fail(const std::string& message);
    // Hands an idle worker one job frame; it is busy until the job's kDone.
    bool GiveJob(int index, std::uint64_t job, WorkerMessage kind, std::initializer_list<std::string_view> payload);
    bool ReadWorker(Worker& worker, int index, const std::function<void(const WorkerEvent&)>& onEvent);

    std::vector<std::unique_ptr<Worker>> workers_;
    int sampleRate_ = 0;
    bool live_ = false;
    std::vector<InstalledVoice> voices_;
    std::vector<WordMark> words_;
    std::string error_;
    std::vector<char> readBuffer_;
};

}  // namespace quillo::platform
