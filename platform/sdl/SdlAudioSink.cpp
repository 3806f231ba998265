#include "platform/sdl/SdlAudioSink.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/system/LocalClock.h"

namespace quillo::platform {

namespace {

// While SDL looks for a sound device, the sound libraries below it (ALSA's above all) write their
// own diagnostics to stderr when there is none. The user is told once, in one line, by the sink;
// their lines are kept off the terminal for the moment of the search.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// The device's buffer while speech plays: about 12 ms at espeak-ng's 22050 Hz, so that speech
// handed over while the device runs is heard within that.
constexpr int kPlayBufferSamples = 256;
// The buffer of the trial opening in Open: closing a device waits for the end of its current
// buffer, and a short one keeps that wait from holding up the reader's start.
constexpr int kTrialBufferSamples = 64;

}  // namespace

std::mutex& SdlAudioLock() {
    static std::mutex lock;
    return lock;
}

SdlAudioSink::~SdlAudioSink() {
    CloseDevice();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        clockChanged_.notify_all();
    }
    if (clockWatch_.joinable()) clockWatch_.join();
}

void SdlAudioSink::CloseDevice() {
    // Closing waits for a running callback, which takes mutex_; never close while holding it.
    if (const std::uint32_t id = device_.exchange(0); id != 0) {
        std::lock_guard<std::mutex> audio(SdlAudioLock());
        SDL_CloseAudioDevice(id);
        // SDL counts the starts of its audio; the last stop ends its threads.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::uint32_t SdlAudioSink::OpenSdlDevice(int sampleRate, int bufferSamples, std::string& error) {
    std::lock_guard<std::mutex> audio(SdlAudioLock());
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = static_cast<Uint16>(bufferSamples);
    want.callback = &SdlAudioSink::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return id;
}

bool SdlAudioSink::Open(int sampleRate) {
    if (sampleRate <= 0) {
        return false;
    }
    CloseDevice();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sampleRate_ = sampleRate;
        marks_.ClampTo(0);
        queue_.Reset();
        paused_ = false;
        deviceDeferred_ = false;
        lastDrainMs_ = MonotonicMs();
    }
    // The device is tried now, so that a missing one is reported when speech is turned on, not
    // at the first word; it is opened for good when there is something to play.
    std::string error;
    const std::uint32_t id = OpenSdlDevice(sampleRate, kTrialBufferSamples, error);
    if (id == 0) {
        NoteNoDevice(error);  // no audio: drained by the clock
        return true;
    }
    {
        std::lock_guard<std::mutex> audio(SdlAudioLock());
        SDL_CloseAudioDevice(id);  // never unpaused, so no callback runs
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    deviceDeferred_ = true;
    return true;
}

void SdlAudioSink::OpenDeferredDevice() {
    int sampleRate = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!deviceDeferred_) {
            return;
        }
        deviceDeferred_ = false;
        sampleRate = sampleRate_;
    }
    // Opened without mutex_ held: the device's callback takes it, and closing one waits for that.
    std::string error;
    const std::uint32_t id = OpenSdlDevice(sampleRate, kPlayBufferSamples, error);
    if (id == 0) {
        // The device went away since Open tried it: from now on the clock drains the queue, as
        // if the sink had never found one.
        NoteNoDevice(error);
        std::lock_guard<std::mutex> lock(mutex_);
        lastDrainMs_ = MonotonicMs();
        return;
    }
    SDL_PauseAudioDevice(id, 0);
    // An Open on another thread meanwhile may have opened one of its own; the older one goes.
    if (const std::uint32_t previous = device_.exchange(id); previous != 0) {
        std::lock_guard<std::mutex> audio(SdlAudioLock());
        SDL_CloseAudioDevice(previous);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioSink::NoteNoDevice(const std::string& reason) {
    // Said once per run: speech goes on at its natural pace, page turns included, only unheard.
    if (noted_.exchange(true)) return;
    std::fprintf(stderr, "quillo: no sound device (%s); speech goes on without sound\n", reason.c_str());
    std::lock_guard<std::mutex> lock(noteMutex_);
    note_ = reason.empty() ? std::string("no reason given") : reason;
}

std::string SdlAudioSink::NoDeviceNote() const {
    std::lock_guard<std::mutex> lock(noteMutex_);
    return note_;
}

void SdlAudioSink::Callback(void* self, std::uint8_t* stream, int length) {
    static_cast<SdlAudioSink*>(self)->Fill(reinterpret_cast<std::int16_t*>(stream),
                                           static_cast<std::size_t>(length) / sizeof(std::int16_t));
}

void SdlAudioSink::Fill(std::int16_t* out, std::size_t count) {
    std::vector<PlayedMarks::Reached> reached;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::size_t n = paused_ ? 0 : queue_.PlayInto(out, count);
        std::fill(out + n, out + count, std::int16_t{0});
        reached = marks_.TakeReached(queue_.Played());
    }
    for (const PlayedMarks::Reached& call : reached) call();
}

bool SdlAudioSink::SetPlayedMark(const void* owner, std::uint64_t sample, std::function<void()> reached) {
    std::lock_guard<std::mutex> lock(mutex_);
    marks_.Set(owner, sample, std::move(reached));
    // With a device its callback calls the marks; without one, the watcher does.
    if (device_ == 0 && !deviceDeferred_ && !marks_.Empty() && !clockWatch_.joinable() && !quit_) {
        clockWatch_ = std::thread([this] { WatchClock(); });
    }
    clockChanged_.notify_all();
    return true;
}

void SdlAudioSink::ClockChanged() {
    if (watchWaitsForChange_) clockChanged_.notify_all();
}

void SdlAudioSink::WatchClock() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
        DrainByClock();
        std::vector<PlayedMarks::Reached> reached = marks_.TakeReached(queue_.Played());
        if (!reached.empty()) {
            lock.unlock();
            for (const PlayedMarks::Reached& call : reached) call();
            lock.lock();
            continue;
        }
        const std::optional<std::uint64_t> earliest = marks_.Earliest();
        // Nothing to wait for by the clock: no mark, paused, nothing left to play before the mark,
        // or a device that calls the marks itself. A change wakes the watcher.
        if (!earliest || paused_ || queue_.Pending() == 0 || device_ != 0 || sampleRate_ <= 0) {
            watchWaitsForChange_ = true;
            clockChanged_.wait(lock);
            watchWaitsForChange_ = false;
            continue;
        }
        const std::uint64_t samples = std::min<std::uint64_t>(*earliest - queue_.Played(), queue_.Pending());
        const std::uint64_t ms = std::max<std::uint64_t>(1, (samples * 1000 + sampleRate_ - 1) / sampleRate_);
        clockChanged_.wait_for(lock, std::chrono::milliseconds(ms));
    }
}

void SdlAudioSink::DrainByClock() const {
    // Samples for a deferred device wait in the queue for it: it opens as they come.
    if (device_ != 0 || deviceDeferred_ || sampleRate_ <= 0) {
        return;
    }
    const std::uint64_t now = MonotonicMs();
    const std::uint64_t elapsed = now - lastDrainMs_;
    lastDrainMs_ = now;
    if (!paused_) {
        queue_.PlayFor(sampleRate_, elapsed);
    }
}

void SdlAudioSink::Queue(const std::int16_t* samples, std::size_t count) {
    if (samples == nullptr || count == 0) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        DrainByClock();
        queue_.Push(samples, count);
        ClockChanged();
    }
    // The samples are there before a device that opens now starts: its first buffer is speech.
    OpenDeferredDevice();
}

void SdlAudioSink::Prepare() { OpenDeferredDevice(); }

std::size_t SdlAudioSink::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    DrainByClock();
    return queue_.Pending();
}

std::uint64_t SdlAudioSink::Played() const {
    std::lock_guard<std::mutex> lock(mutex_);
    DrainByClock();
    return queue_.Played();
}

void SdlAudioSink::SetPaused(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    DrainByClock();
    paused_ = paused;
    ClockChanged();
}

bool SdlAudioSink::IsPaused() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return paused_;
}

void SdlAudioSink::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.Reset();
    marks_.ClampTo(0);
    lastDrainMs_ = MonotonicMs();
    ClockChanged();
}

bool SdlAudioSink::HasDevice() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return device_ != 0 || deviceDeferred_;
}

}  // namespace quillo::platform
