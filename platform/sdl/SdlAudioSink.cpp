#include "platform/sdl/SdlAudioSink.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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

}  // namespace

SdlAudioSink::~SdlAudioSink() { CloseDevice(); }

void SdlAudioSink::CloseDevice() {
    // Closing waits for a running callback, which takes mutex_; never close while holding it.
    if (const std::uint32_t id = device_.exchange(0); id != 0) {
        SDL_CloseAudioDevice(id);
    }
}

bool SdlAudioSink::Open(int sampleRate) {
    if (sampleRate <= 0) {
        return false;
    }
    CloseDevice();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sampleRate_ = sampleRate;
        queue_.Reset();
        paused_ = false;
        lastDrainMs_ = MonotonicMs();
    }
    SDL_AudioDeviceID id = 0;
    {
        QuietStderr quiet;
        if ((SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO) != 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{};
            want.freq = sampleRate;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 1024;
            want.callback = &SdlAudioSink::Callback;
            want.userdata = this;
            SDL_AudioSpec have{};
            id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        }
    }
    if (id == 0) {
        NoteNoDevice();  // no audio: drained by the clock
        return true;
    }
    device_ = id;
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void SdlAudioSink::NoteNoDevice() {
    // Said once per run: speech goes on at its natural pace, page turns included, only unheard.
    if (noted_.exchange(true)) return;
    std::fprintf(stderr, "quillo: no sound device (%s); speech goes on without sound\n", SDL_GetError());
}

void SdlAudioSink::Callback(void* self, std::uint8_t* stream, int length) {
    static_cast<SdlAudioSink*>(self)->Fill(reinterpret_cast<std::int16_t*>(stream),
                                           static_cast<std::size_t>(length) / sizeof(std::int16_t));
}

void SdlAudioSink::Fill(std::int16_t* out, std::size_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t n = paused_ ? 0 : queue_.PlayInto(out, count);
    std::fill(out + n, out + count, std::int16_t{0});
}

void SdlAudioSink::DrainByClock() const {
    if (device_ != 0 || sampleRate_ <= 0) {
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
    std::lock_guard<std::mutex> lock(mutex_);
    DrainByClock();
    queue_.Push(samples, count);
}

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
}

bool SdlAudioSink::IsPaused() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return paused_;
}

void SdlAudioSink::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.Reset();
    lastDrainMs_ = MonotonicMs();
}

bool SdlAudioSink::HasDevice() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return device_ != 0;
}

}  // namespace quillo::platform
