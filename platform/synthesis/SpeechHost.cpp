/*
 * Speaks texts through a helper process and survives its loss. Submit and Prepare queue requests
 * and wake the thread io_ through an eventfd; Run, on that thread, drives the pool, has SendNext
 * hand over one request at a time and lets OnEvent pass the results to the request's listener.
 * When the helper dies or hangs, LoseHelper tells the listeners, and the next request starts a new
 * one. mutex_ guards what the threads share: the queue, quit_, the start result and the last
 * failure. SharedSpeechHost gives callers with equal options the same host.
 */
#include "platform/synthesis/SpeechHost.h"

#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include "platform/synthesis/ExportProcess.h"
#include "platform/tts/EspeakEngine.h"

namespace quillo::platform {

namespace {

using Clock = std::chrono::steady_clock;

std::string& HelperProgramOverride() {
    static std::string path;
    return path;
}

// Writing to a helper that has just died raises SIGPIPE, which would end the reader; on the host's
// thread it stays blocked, so the write fails with EPIPE instead and the helper counts as lost.
void BlockBrokenPipeSignal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace

// Empty when no program is found, which StartHelper treats as a failed start.
std::string SpeechHelperProgram() {
    return HelperProgramOverride().empty() ? FindSpeakProgram() : HelperProgramOverride();
}

void SetSpeechHelperProgram(const std::string& path) { HelperProgramOverride() = path; }

SpeechHost::SpeechHost(const SpeechEngineOptions& options) : options_(options) {}

// Waits until the thread has tried to start the helper, and gives null if that failed.
std::shared_ptr<SpeechHost> SpeechHost::Start(const SpeechEngineOptions& options) {
    auto host = std::make_shared<SpeechHost>(options);
    host->wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (host->wakeFd_ < 0) return nullptr;
    // The thread gets a plain pointer: a shared one would keep the host alive, and its destructor
    // would never run. The destructor joins the thread, so the pointer stays good.
    host->io_ = std::thread([self = host.get()] {
        pthread_setname_np(pthread_self(), "quillo-speech");
        BlockBrokenPipeSignal();
        self->Run();
    });
    std::unique_lock<std::mutex> lock(host->mutex_);
    host->started_.wait(lock, [&host] { return host->startResult_.has_value(); });
    // The lock is declared after host and so is released first; the destructor that then runs
    // needs the same mutex.
    if (!*host->startResult_) return nullptr;
    return host;
}

// The order matters: set quit_, wake the poll, which may be waiting without limit, join, and only
// then close the descriptor the thread was using. Requests still queued are dropped without a call
// to their listeners. The last reference must not be let go on io_, which cannot join itself.
SpeechHost::~SpeechHost() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
    if (io_.joinable()) io_.join();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

// Runs on io_, from Run at first and from SendNext after a loss. The pool has a single worker,
// hence the index 0 in the calls to it.
bool SpeechHost::StartHelper() {
    const std::string program = SpeechHelperProgram();
    WorkerSetup setup;
    setup.dataPath = options_.dataPath;
    // No voice: a live worker, which takes each text's voice with the text.
    if (program.empty() || !pool_.Start(program, 1, setup, options_.startTimeoutMs)) {
        pool_.Stop();
        return false;
    }
    running_ = true;
    helperPid_ = pool_.ProcessIds().front();
    return true;
}

void SpeechHost::Submit(SynthesisRequest request) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(request));
    }
    // The eventfd keeps its count, so a wake sent before the thread reaches its poll is not lost.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

std::string SpeechHost::LastFailure() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastFailure_;
}

// Takes its turn in the queue, so the voice is made ready after the texts submitted earlier.
void SpeechHost::Prepare(const VoiceSetting& voice) {
    SynthesisRequest request;
    request.voice = voice;
    request.voiceOnly = true;
    Submit(std::move(request));
}

// Listeners are gathered under the lock but called without it, so a listener may submit again from
// its callback. With none to tell, the reason is not recorded.
void SpeechHost::LoseHelper(const std::string& why) {
    pool_.Stop();
    running_ = false;
    helperPid_ = -1;
    std::set<SynthesisListener*> told;
    std::vector<std::shared_ptr<SynthesisListener>> listeners;
    // A voice being made ready has no listener: its loss is told with the next text, if that
    // fails too.
    if (current_ && current_->listener) listeners.push_back(current_->listener);
    current_.reset();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (SynthesisRequest& request : queue_) {
            if (request.listener) listeners.push_back(std::move(request.listener));
        }
        queue_.clear();
    }
    if (listeners.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lastFailure_ = why;
    }
    std::fprintf(stderr, "quillo: the speech engine stopped: %s\n", why.c_str());
    for (const std::shared_ptr<SynthesisListener>& listener : listeners) {
        // A listener with three waiting texts is told once, not three times.
        if (told.insert(listener.get()).second) listener->SynthesizerStopped();
    }
}

// True means nothing is left to send or a request is under way. False means the helper failed;
// current_ is then still set, so that LoseHelper can reach its listener.
bool SpeechHost::SendNext() {
    while (!current_) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (queue_.empty()) return true;
            current_ = std::move(queue_.front());
            queue_.pop_front();
        }
        currentCancelled_ = false;
        // A text withdrawn while it waited is skipped, as espeak-ng in process would.
        if (current_->listener && !current_->listener->BeginText(current_->ticket)) {
            current_.reset();
            continue;
        }
        if (!running_ && !StartHelper()) return false;
        // The host numbers jobs itself: tickets come from the callers, and Prepare sets none.
        currentJob_ = nextJob_++;
        if (current_->voiceOnly) {
            if (!pool_.PrepareVoice(0, currentJob_, current_->voice.espeakName)) return false;
            // current_ is still set, so this ends the loop; the next request waits for this one's
            // kDone.
            continue;
        }
        SpeakJob job;
        job.job = currentJob_;
        job.voice = current_->voice;
        // The text goes as it is: converted once, from cp1251, when it was handed over.
        job.utf8 = std::move(current_->utf8);
        if (!pool_.Speak(0, job)) return false;
    }
    return true;
}

void SpeechHost::OnEvent(const WorkerEvent& event) {
    if (!current_ || event.job != currentJob_) return;
    if (event.kind == WorkerEvent::kDone) {
        // Moved out first, so that the host is free before the listener hears of the end, while
        // done keeps the listener alive through the call. A text cancelled midway counts as
        // incomplete even if the helper reports success.
        const SynthesisRequest done = std::move(*current_);
        current_.reset();
        if (done.listener) done.listener->EndText(done.ticket, event.ok && !currentCancelled_);
        return;
    }
    // A voice made ready has no one to hear it.
    if (currentCancelled_ || !current_->listener) return;
    // The event may carry no words, but the listener takes a reference.
    static const std::vector<WordMark> kNoWords;
    if (!current_->listener->TextAudio(current_->ticket, event.samples, event.count,
                                       event.words != nullptr ? *event.words : kNoWords)) {
        // The helper stops the text at its next piece and says so with its kDone.
        currentCancelled_ = true;
        pool_.Cancel(0, currentJob_);
    }
}

void SpeechHost::Run() {
    const bool started = StartHelper();
    if (started) {
        // Filled in before startResult_ is set under the lock, so they are ready when Start
        // returns. Later restarts leave them as they are.
        sampleRate_ = pool_.SampleRate();
        voices_ = pool_.Voices();
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        startResult_ = started;
        if (!started) quit_ = true;
    }
    started_.notify_all();
    Clock::time_point lastHeard = Clock::now();
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (quit_) break;
        }
        // Notes whether a request was already under way, so that only a newly sent one restarts
        // the clock. Without this, a text sent after a minute of idling would count as a minute
        // late.
        const bool owed = current_.has_value();
        if (!SendNext()) {
            LoseHelper(running_ ? pool_.Error() : "the speech helper cannot start: " + pool_.Error());
            continue;
        }
        if (!owed && current_) lastHeard = Clock::now();
        int timeout = -1;
        if (current_) {
            // With a limit of 10000 ms and the last event 4000 ms ago, the poll waits at most 6000
            // ms. While nothing is owed the timeout stays -1, and a wake or the helper ends the
            // wait.
            const auto left = options_.hangTimeoutMs -
                              std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastHeard).count();
            if (left <= 0) {
                // Nothing came for too long while a text was owed: the helper hangs.
                LoseHelper("the speech helper did not answer for " + std::to_string(options_.hangTimeoutMs) + " ms");
                continue;
            }
            timeout = static_cast<int>(left);
        }
        bool heard = false;
        bool woken = false;
        const bool ok = pool_.Poll(
            timeout,
            [this, &heard](const WorkerEvent& event) {
                heard = true;
                OnEvent(event);
            },
            wakeFd_, woken);
        if (woken) {
            // One read sets the count back to zero however many wakes came; left unread, it would
            // end each later poll at once.
            std::uint64_t wakes = 0;
            [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &wakes, sizeof wakes);
        }
        if (!ok) {
            LoseHelper(pool_.Error());
            continue;
        }
        // Only the helper's events count as a sign of life; a wake from Submit does not put off
        // the hang limit.
        if (heard) lastHeard = Clock::now();
    }
    pool_.Stop();
    helperPid_ = -1;
}

// The map holds weak references, so a host ends with its last user. The lock is held through the
// start, so callers arriving together do not start two helpers. After a failed start the slot
// stays empty and the next call tries again.
std::shared_ptr<SpeechHost> SharedSpeechHost(const SpeechEngineOptions& options) {
    static std::mutex mutex;
    static std::map<std::tuple<std::string, int, int>, std::weak_ptr<SpeechHost>> hosts;
    std::lock_guard<std::mutex> lock(mutex);
    std::weak_ptr<SpeechHost>& slot = hosts[{options.dataPath, options.hangTimeoutMs, options.startTimeoutMs}];
    std::shared_ptr<SpeechHost> host = slot.lock();
    if (!host) {
        host = SpeechHost::Start(options);
        slot = host;
    }
    return host;
}

std::unique_ptr<SpeechEngine> CreateSpeechEngine(AudioSink& sink, const SpeechEngineOptions& options) {
    std::shared_ptr<SpeechHost> host = SharedSpeechHost(options);
    return host ? CreateSpeechEngine(sink, std::shared_ptr<Synthesizer>(std::move(host))) : nullptr;
}

// If no one else holds the host, the helper is started for this call alone and ends with it.
std::vector<InstalledVoice> InstalledVoices(const SpeechEngineOptions& options) {
    const std::shared_ptr<SpeechHost> host = SharedSpeechHost(options);
    return host ? host->Voices() : std::vector<InstalledVoice>();
}

}  // namespace quillo::platform
