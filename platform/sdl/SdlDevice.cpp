#include "platform/sdl/SdlDevice.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <clocale>
#include <cstring>
#include <cmath>
#include <mutex>
#include <numbers>
#include <optional>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/sdl/SdlAudioSink.h"
#include "platform/sdl/SdlKeyMap.h"
#include "platform/system/LocalClock.h"
#include "platform/system/NativePath.h"
#include "platform/system/Unicode.h"
#include "platform/system/PowerStatus.h"

namespace quillo::platform {

namespace {

std::atomic<bool> gDeviceOpen{false};

class SdlDevice final : public Device {
public:
    explicit SdlDevice(const DeviceProfile& profile) : profile_(profile), screen_(profile.width, profile.height, kWhite) {}

    ~SdlDevice() override {
        if (beepDevice_ != 0) {
            std::lock_guard<std::mutex> lock(SdlAudioLock());
            SDL_CloseAudioDevice(beepDevice_);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        audio_.reset();  // closes its audio device before SDL goes
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        SDL_Quit();
        gDeviceOpen.store(false);
    }

    bool Create(const SdlDeviceOptions& options, std::string& error) {
        // The frame is copied into the window's own surface (shared memory on X11). SDL would
        // otherwise back that surface with a renderer, which brings a GL driver into the process
        // (tens of megabytes and a thread per core) for a picture the reader has drawn already.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // X11 hands a window title to the desktop in the locale's character set; in the "C" locale
        // a program starts in, a title with a character beyond ASCII (a Cyrillic book name, the
        // dash before "Quillo") would not reach the window manager. Only the character type
        // category is set: numbers and messages keep their "C" forms.
        if (const char* locale = std::setlocale(LC_CTYPE, nullptr); locale && std::strcmp(locale, "C") == 0) {
            std::setlocale(LC_CTYPE, "C.UTF-8");
        }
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
        // Hidden until the first frame, so that the window never shows up empty, and at the size
        // the program asks for before that frame.
        window_ = SDL_CreateWindow(options.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   profile_.width, profile_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) {
            error = SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, kMinScreenWidth, kMinScreenHeight);
        if (SDL_GetWindowSurface(window_) == nullptr) {
            error = SDL_GetError();
            return false;
        }
        wakeEvent_ = SDL_RegisterEvents(1);
        SDL_StartTextInput();
        audio_ = std::make_unique<SdlAudioSink>();
        return true;
    }

    const DeviceProfile& Profile() const override { return profile_; }
    Bitmap& Screen() override { return screen_; }

    void Present() override { PresentArea(0, 0, screen_.Width(), screen_.Height()); }

    void PresentArea(int left, int top, int right, int bottom) override {
        const Rect changed{left, top, right, bottom};
        if (!shown_) {
            SDL_ShowWindow(window_);
            shown_ = true;
            ShowFrame();
            return;
        }
        ShowFrame(changed);
    }

    bool ResizeScreen(int width, int height) override {
        if (!IsScreenSizeAllowed(width, height)) {
            return false;
        }
        if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) == 0) {
            SDL_SetWindowSize(window_, width, height);
        }
        SetScreenSize(width, height);
        return true;
    }

    void SetDesktopFullScreen(bool fullScreen) override {
        SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // SDL does not always report the size it gives the window back when full-screen mode ends;
        // the size it now holds is queued as a resize of its own, which changes nothing when it is
        // the size the screen has.
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        resized.window.windowID = SDL_GetWindowID(window_);
        SDL_GetWindowSize(window_, &resized.window.data1, &resized.window.data2);
        SDL_PushEvent(&resized);
    }

    // SDL takes UTF-8, as the file system does.
    void SetTitle(const std::u16string& title) override { SDL_SetWindowTitle(window_, Utf16ToUtf8(title).c_str()); }

    void SetIcon(const Bitmap& picture, const Bitmap& mask) override {
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, picture.Width(), picture.Height(), 32,
                                                           SDL_PIXELFORMAT_ABGR8888);
        if (icon == nullptr) {
            return;
        }
        for (int y = 0; y < picture.Height(); ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(icon->pixels) + y * icon->pitch);
            for (int x = 0; x < picture.Width(); ++x) {
                const bool opaque = x < mask.Width() && y < mask.Height() && mask.Pixel(x, y) == kBlack;
                row[x] = (picture.Pixel(x, y) & 0xFFFFFF) | (opaque ? 0xFF000000u : 0u);
            }
        }
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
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
        const FrontSteps steps = BringToFrontSteps(SDL_GetWindowFlags(window_), maximized_);
        if (steps.restore) SDL_RestoreWindow(window_);
        if (steps.maximize) SDL_MaximizeWindow(window_);
        SDL_RaiseWindow(window_);
    }

    void Beep() override {
        constexpr int kRate = 22050;
        if (beepDevice_ == 0) {
            // The beep holds a start of SDL's audio of its own, so that the speech sink stopping
            // its audio does not take the beep's device with it.
            std::lock_guard<std::mutex> lock(SdlAudioLock());
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                return;
            }
            SDL_AudioSpec want{};
            want.freq = kRate;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 512;
            beepDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
            if (beepDevice_ == 0) {
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) {
            return false;
        }
        Bitmap pixels(surface->w, surface->h);
        if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                              SDL_PIXELFORMAT_XBGR8888, pixels.Data(), surface->w * static_cast<int>(sizeof(Color))) != 0) {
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

    bool WindowShown() const { return shown_; }

private:
    // Copies the frame into the window's surface and shows it. The surface follows the window's
    // size; a window smaller than the screen shows its top-left part, a larger one white around it.
    // Copies the screen onto the window and shows it; with a part given, only that part changed
    // since the frame before, and only it is copied and shown anew.
    void ShowFrame(std::optional<Rect> part = std::nullopt) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) {
            return;
        }
        const int width = std::min(surface->w, screen_.Width());
        const int height = std::min(surface->h, screen_.Height());
        if (surface->w > width || surface->h > height) {
            // The window is larger than the screen (a resize on its way): all of it is shown anew.
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
            part.reset();
        }
        const Rect area = part ? part->Intersect({0, 0, width, height}) : Rect{0, 0, width, height};
        if (area.IsEmpty()) {
            return;
        }
        if (area == Rect{0, 0, surface->w, surface->h}) {
            wholeShownAt_ = SDL_GetTicks();
        }
        // Bitmap pixels are 0x00BBGGRR values, which is SDL's XBGR8888 layout exactly.
        const int screenPitch = screen_.Width() * static_cast<int>(sizeof(Color));
        const auto* from = reinterpret_cast<const std::uint8_t*>(screen_.Data()) + area.top * screenPitch +
                           area.left * static_cast<int>(sizeof(Color));
        auto* to = static_cast<std::uint8_t*>(surface->pixels) + area.top * surface->pitch +
                   area.left * surface->format->BytesPerPixel;
        CopyToSurface(area.Width(), area.Height(), from, screenPitch, surface->format->format, to, surface->pitch);
        if (!part) {
            SDL_UpdateWindowSurface(window_);
            return;
        }
        const SDL_Rect shown{area.left, area.top, area.Width(), area.Height()};
        SDL_UpdateWindowSurfaceRects(window_, &shown, 1);
    }

    // Copies pixels (0x00BBGGRR, SDL's XBGR8888) into the window surface's format. The formats X
    // servers give a window (XRGB8888 and ARGB8888) only swap red and blue, done here in a loop the
    // compiler turns into vector code; SDL's general conversion takes several times as long, which
    // on a large window is a good part of every frame. Any other format goes through SDL.
    static void CopyToSurface(int width, int height, const std::uint8_t* from, int fromPitch, Uint32 format,
                              std::uint8_t* to, int toPitch) {
        if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_XBGR8888, from, fromPitch, format, to, toPitch);
            return;
        }
        const Uint32 alpha = format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0;
        for (int y = 0; y < height; ++y) {
            const auto* in = reinterpret_cast<const Uint32*>(from + static_cast<std::ptrdiff_t>(y) * fromPitch);
            auto* out = reinterpret_cast<Uint32*>(to + static_cast<std::ptrdiff_t>(y) * toPitch);
            for (int x = 0; x < width; ++x) {
                const Uint32 p = in[x];
                out[x] = alpha | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
            }
        }
    }

    // Shows the whole frame again after the window lost what it showed, at SDL's time `lostAt`. A
    // whole frame shown since then already covers the loss: the X server cleared the window
    // before SDL took the event in, and the frame went to it afterwards. A resize brings such an
    // event after the frame of the new size is up, and showing that frame a second time would only
    // keep the window changing for longer.
    void ShowAgainIfLost(Uint32 lostAt) {
        if (!shown_ || (wholeShownAt_ && static_cast<Sint32>(*wholeShownAt_ - lostAt) > 0)) {
            return;
        }
        ShowFrame();
    }

    void SetScreenSize(int width, int height) {
        if (width == profile_.width && height == profile_.height) {
            return;
        }
        profile_.width = width;
        profile_.height = height;
        // The program puts the whole screen together at the new size before anything of it is shown
        // (the shell marks it all changed), so it is not filled first.
        screen_.Resize(width, height);
    }

    bool Translate(const SDL_Event& e, InputEvent& event) {
        switch (e.type) {
        case SDL_QUIT:
            event = InputEvent{};
            event.kind = InputKind::kClose;
            return true;
        case SDL_DROPFILE: {
            // The desktop names the file in UTF-8; SDL hands its copy over to be freed.
            event = InputEvent{};
            event.kind = InputKind::kDrop;
            if (e.drop.file) {
                event.text = FromNativePath(e.drop.file);
                SDL_free(e.drop.file);
            }
            return !event.text.empty();
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                const int width = std::clamp(e.window.data1, kMinScreenWidth, kMaxScreenSide);
                const int height = std::clamp(e.window.data2, kMinScreenHeight, kMaxScreenSide);
                if (width == profile_.width && height == profile_.height) {
                    ShowAgainIfLost(e.window.timestamp);
                    return false;
                }
                // The frame of the old size stays on the window until the program has drawn the
                // new one, which it does before it waits again.
                SetScreenSize(width, height);
                event = InputEvent{};
                event.kind = InputKind::kResize;
                event.x = width;
                event.y = height;
                return true;
            }
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED:
                // The state the window had before it is minimised, which bringing it back keeps.
                maximized_ = e.window.event == SDL_WINDOWEVENT_MAXIMIZED;
                ShowAgainIfLost(e.window.timestamp);
                return false;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
                // The window manager dropped what the window showed: the last frame is still in
                // the screen, so it goes back at once.
                ShowAgainIfLost(e.window.timestamp);
                return false;
            default:
                return false;
            }
        case SDL_MOUSEWHEEL: {
            const std::optional<int> key = DeviceKeyForWheel(e.wheel.y, e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED);
            if (!key) {
                return false;
            }
            event = InputEvent{};
            event.kind = InputKind::kKeyDown;
            event.key = *key;
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (IsQuitKey(e.key.keysym.sym, e.key.keysym.mod)) {
                if (e.type == SDL_KEYUP) {
                    return false;
                }
                event = InputEvent{};
                event.kind = InputKind::kClose;
                return true;
            }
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
            event.text = Utf8ToUtf16(e.text.text);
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
    bool shown_ = false;
    // SDL's time (SDL_GetTicks) when the whole window was last shown anew.
    std::optional<Uint32> wholeShownAt_;
    bool maximized_ = false;
    std::uint32_t wakeEvent_ = static_cast<std::uint32_t>(-1);
    std::unique_ptr<SdlAudioSink> audio_;
    SDL_AudioDeviceID beepDevice_ = 0;
};

}  // namespace

FrontSteps BringToFrontSteps(std::uint32_t windowFlags, bool maximizedBeforeMinimized) {
    if ((windowFlags & SDL_WINDOW_MINIMIZED) == 0) {
        return {};
    }
    return {true, maximizedBeforeMinimized};
}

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
