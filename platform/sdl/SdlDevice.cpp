#include "platform/sdl/SdlDevice.h"

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/sdl/SdlAudioSink.h"
#include "platform/sdl/SdlKeyMap.h"
#include "platform/system/LocalClock.h"
#include "platform/system/NativePath.h"
#include "platform/system/PowerStatus.h"

namespace quillo::platform {

namespace {

std::atomic<bool> gDeviceOpen{false};

class SdlDevice final : public Device {
public:
    explicit SdlDevice(const DeviceProfile& profile) : profile_(profile), screen_(profile.width, profile.height, kWhite) {}

    ~SdlDevice() override {
        if (beepDevice_ != 0) {
            SDL_CloseAudioDevice(beepDevice_);
        }
        audio_.reset();  // closes its audio device before SDL goes
        if (texture_ != nullptr) {
            SDL_DestroyTexture(texture_);
        }
        if (renderer_ != nullptr) {
            SDL_DestroyRenderer(renderer_);
        }
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        SDL_Quit();
        gDeviceOpen.store(false);
    }

    bool Create(const SdlDeviceOptions& options, std::string& error) {
        // The software renderer gives the same pixels on every machine and needs no GPU.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = SDL_GetError();
            return false;
        }
        const char* current = SDL_GetCurrentVideoDriver();
        const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the environment variable or a hint
        if (IsInvisibleFallbackDriver(current ? current : "", requested ? requested : "")) {
            error = "no display found; SDL could only offer its invisible \"" + std::string(current) + "\" driver";
            return false;
        }
        window_ = SDL_CreateWindow(options.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   profile_.width, profile_.height, 0);
        if (window_ == nullptr) {
            error = SDL_GetError();
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_ == nullptr) {
            error = SDL_GetError();
            return false;
        }
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING, profile_.width,
                                     profile_.height);
        if (texture_ == nullptr) {
            error = SDL_GetError();
            return false;
        }
        wakeEvent_ = SDL_RegisterEvents(1);
        SDL_StartTextInput();
        audio_ = std::make_unique<SdlAudioSink>();
        Present();
        return true;
    }

    const DeviceProfile& Profile() const override { return profile_; }
    Bitmap& Screen() override { return screen_; }

    void Present() override {
        // Bitmap pixels are 0x00BBGGRR values, which is SDL's XBGR8888 layout exactly.
        SDL_UpdateTexture(texture_, nullptr, screen_.Data(), profile_.width * static_cast<int>(sizeof(Color)));
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    bool WaitEvent(InputEvent& event, int timeoutMs) override {
        const std::uint64_t deadline = timeoutMs < 0 ? 0 : SDL_GetTicks64() + static_cast<std::uint64_t>(timeoutMs);
        for (;;) {
            SDL_Event e;
            int got = 0;
            if (timeoutMs < 0) {
                got = SDL_WaitEvent(&e);
            } else {
                const std::uint64_t now = SDL_GetTicks64();
                const int left = now >= deadline ? 0 : static_cast<int>(deadline - now);
                got = left == 0 ? SDL_PollEvent(&e) : SDL_WaitEventTimeout(&e, left);
            }
            if (got == 0) {
                return false;
            }
            if (wakeEvent_ != static_cast<std::uint32_t>(-1) && e.type == wakeEvent_) {
                return false;
            }
            if (Translate(e, event)) {
                return true;
            }
        }
    }

    void Wake() override {
        if (wakeEvent_ == static_cast<std::uint32_t>(-1)) {
            return;
        }
        SDL_Event e{};
        e.type = wakeEvent_;
        SDL_PushEvent(&e);
    }

    std::uint64_t NowMs() const override { return SDL_GetTicks64(); }
    LocalTime Now() const override { return CurrentLocalTime(); }
    int BatteryPercent() const override { return ReadBatteryPercent(); }
    AudioSink& Audio() override { return *audio_; }

    void BringToFront() override {
        if (window_ == nullptr) return;
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    }

    void Beep() override {
        constexpr int kRate = 22050;
        if (beepDevice_ == 0) {
            if ((SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                return;
            }
            SDL_AudioSpec want{};
            want.freq = kRate;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 512;
            beepDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
            if (beepDevice_ == 0) {
                return;
            }
            SDL_PauseAudioDevice(beepDevice_, 0);
        }
        // A short warning tone with soft edges, so it does not click.
        std::vector<std::int16_t> tone(kRate / 8);
        for (std::size_t i = 0; i < tone.size(); ++i) {
            const double edge = std::min(1.0, std::min(i, tone.size() - i) / 200.0);
            tone[i] = static_cast<std::int16_t>(8000 * edge * std::sin(2 * std::numbers::pi * 880.0 * i / kRate));
        }
        SDL_ClearQueuedAudio(beepDevice_);
        SDL_QueueAudio(beepDevice_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(std::int16_t)));
    }

    bool Capture(Bitmap& out) {
        Bitmap pixels(profile_.width, profile_.height);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_XBGR8888, pixels.Data(),
                                 profile_.width * static_cast<int>(sizeof(Color))) != 0) {
            return false;
        }
        for (int y = 0; y < pixels.Height(); ++y) {
            Color* row = pixels.Row(y);
            for (int x = 0; x < pixels.Width(); ++x) {
                row[x] &= 0xFFFFFF;
            }
        }
        out = std::move(pixels);
        return true;
    }

private:
    bool Translate(const SDL_Event& e, InputEvent& event) {
        switch (e.type) {
        case SDL_QUIT:
            event = InputEvent{};
            event.kind = InputKind::kClose;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                SDL_RenderPresent(renderer_);
            }
            return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::optional<int> key = DeviceKeyFor(e.key.keysym.sym, e.key.keysym.mod);
            if (!key) {
                return false;
            }
            event = InputEvent{};
            event.kind = e.type == SDL_KEYDOWN ? InputKind::kKeyDown : InputKind::kKeyUp;
            event.key = *key;
            return true;
        }
        case SDL_TEXTINPUT:
            event = InputEvent{};
            event.kind = InputKind::kText;
            event.text = FromNativePath(e.text.text);
            return !event.text.empty();
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) {
                return false;
            }
            event = InputEvent{};
            event.kind = InputKind::kTap;
            event.x = e.button.x;
            event.y = e.button.y;
            return true;
        case SDL_FINGERDOWN:
            event = InputEvent{};
            event.kind = InputKind::kTap;
            event.x = static_cast<int>(e.tfinger.x * profile_.width);
            event.y = static_cast<int>(e.tfinger.y * profile_.height);
            return true;
        default:
            return false;
        }
    }

    DeviceProfile profile_;
    Bitmap screen_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::uint32_t wakeEvent_ = static_cast<std::uint32_t>(-1);
    std::unique_ptr<SdlAudioSink> audio_;
    SDL_AudioDeviceID beepDevice_ = 0;
};

}  // namespace

bool IsInvisibleFallbackDriver(const std::string& currentDriver, const std::string& requestedDriver) {
    if (!requestedDriver.empty()) {
        return false;  // asked for by name, as the tests and automation do
    }
    return currentDriver == "offscreen" || currentDriver == "dummy";
}

std::string NoDisplayMessage(const std::string& sdlError) {
    return "quillo: cannot open a window on a display (" + (sdlError.empty() ? std::string("no reason given") : sdlError) +
           ").\nTo run the reader without a display, use the headless tool quillo-script (see quillo-script --help).";
}

SdlDeviceResult OpenSdlDevice(const SdlDeviceOptions& options) {
    SdlDeviceResult result;
    if (options.profile.width <= 0 || options.profile.height <= 0 || options.profile.dpi <= 0) {
        result.error = NoDisplayMessage("the screen profile has no size");
        return result;
    }
    if (gDeviceOpen.exchange(true)) {
        result.error = "quillo: the window is already open.";
        return result;
    }
    auto device = std::make_unique<SdlDevice>(options.profile);
    std::string error;
    if (!device->Create(options, error)) {
        result.error = NoDisplayMessage(error);
        return result;  // the device's destructor shuts SDL down again
    }
    result.device = std::move(device);
    return result;
}

bool CaptureSdlWindow(Device& device, Bitmap& out) {
    auto* sdl = dynamic_cast<SdlDevice*>(&device);
    return sdl != nullptr && sdl->Capture(out);
}

}  // namespace quillo::platform
