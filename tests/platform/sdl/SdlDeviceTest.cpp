// The desktop device on SDL's dummy drivers: the window opens without a display, presented frames
// reach the window, SDL input becomes device input, and the audio sink plays on SDL's clock.
#include "platform/sdl/SdlDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/Keys.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/sdl/SdlKeyMap.h"

namespace quillo::platform {
namespace {

struct KeyCase {
    SDL_Keycode sdl;
    Uint16 modifiers;
    int device;  // 0: the device has no such key
};

TEST(SdlKeyMapTest, PcKeysStandForTheDeviceKeys) {
    const KeyCase cases[] = {
        {SDLK_F1, 0, kKeySoftLeft},     {SDLK_F2, 0, kKeySoftRight},  {SDLK_LEFT, 0, kKeyLeft},
        {SDLK_UP, 0, kKeyUp},           {SDLK_RIGHT, 0, kKeyRight},   {SDLK_DOWN, 0, kKeyDown},
        {SDLK_RETURN, 0, kKeyAction},   {SDLK_KP_ENTER, 0, kKeyAction}, {SDLK_ESCAPE, 0, kKeyBack},
        {SDLK_0, 0, 48},                {SDLK_5, 0, 53},              {SDLK_9, 0, 57},
        {SDLK_KP_7, 0, 55},             {SDLK_ASTERISK, 0, kKeyStar}, {SDLK_KP_MULTIPLY, 0, kKeyStar},
        {SDLK_8, KMOD_LSHIFT, kKeyStar}, {SDLK_HASH, 0, kKeyHash},    {SDLK_3, KMOD_RSHIFT, kKeyHash},
        {SDLK_8, 0, 56},                {SDLK_BACKSPACE, 0, kKeyBackspace}, {SDLK_DELETE, 0, kKeyDelete},
        {SDLK_PAGEDOWN, 0, kKeyPageDown}, {SDLK_PAGEUP, 0, kKeyPageUp}, {SDLK_SPACE, 0, kKeySpace},
        {SDLK_F11, 0, kKeyF11},
        {SDLK_s, KMOD_LCTRL | KMOD_LALT, kKeyCtrlAltS}, {SDLK_w, KMOD_RCTRL | KMOD_RALT, kKeyCtrlAltW},
        {SDLK_r, KMOD_LCTRL | KMOD_RALT, kKeyCtrlAltR}, {SDLK_s, KMOD_LCTRL, 0}, {SDLK_r, KMOD_LALT, 0},
        {SDLK_a, 0, 0},                 {SDLK_F3, 0, 0},              {SDLK_F12, 0, 0},
        // An edit box's desktop keys: selecting with Shift, and Ctrl+A.
        {SDLK_LEFT, KMOD_LSHIFT, kKeyShiftLeft}, {SDLK_RIGHT, KMOD_RSHIFT, kKeyShiftRight},
        {SDLK_HOME, KMOD_LSHIFT, kKeyShiftHome}, {SDLK_END, KMOD_LSHIFT, kKeyShiftEnd},
        {SDLK_HOME, 0, kKeyHome},       {SDLK_END, 0, kKeyEnd},       {SDLK_a, KMOD_LCTRL, kKeyCtrlA},
        {SDLK_LEFT, KMOD_RCTRL, kKeyCtrlLeft},
    };
    for (const KeyCase& c : cases) {
        const std::optional<int> key = DeviceKeyFor(c.sdl, c.modifiers);
        if (c.device == 0) {
            EXPECT_FALSE(key.has_value()) << SDL_GetKeyName(c.sdl);
        } else {
            EXPECT_EQ(key.value_or(-1), c.device) << SDL_GetKeyName(c.sdl);
        }
    }
    EXPECT_EQ(kKeyStar, 119);
    EXPECT_EQ(kKeyHash, 120);
}

TEST(SdlFrontTest, BringingTheWindowToTheFrontKeepsItsSizeAndMaximisedState) {
    struct Case {
        const char* name;
        Uint32 flags;
        bool maximizedBefore;
        FrontSteps steps;
    };
    const Case cases[] = {
        {"a maximised window is only raised", SDL_WINDOW_SHOWN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_RESIZABLE, true, {}},
        {"an ordinary window is only raised", SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE, false, {}},
        {"a full-screen window is only raised", SDL_WINDOW_SHOWN | SDL_WINDOW_FULLSCREEN_DESKTOP, false, {}},
        {"a minimised window comes back", SDL_WINDOW_SHOWN | SDL_WINDOW_MINIMIZED, false, {true, false}},
        {"a minimised maximised one comes back maximised", SDL_WINDOW_SHOWN | SDL_WINDOW_MINIMIZED, true, {true, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BringToFrontSteps(c.flags, c.maximizedBefore), c.steps) << c.name;
    }
}

TEST(SdlKeyMapTest, TheWheelTurnsIntoPageDownAndPageUp) {
    EXPECT_EQ(DeviceKeyForWheel(-1, false), kKeyPageDown);
    EXPECT_EQ(DeviceKeyForWheel(-3, false), kKeyPageDown);
    EXPECT_EQ(DeviceKeyForWheel(1, false), kKeyPageUp);
    // With the directions swapped by the system, a turn that SDL reports as up moved down.
    EXPECT_EQ(DeviceKeyForWheel(1, true), kKeyPageDown);
    EXPECT_EQ(DeviceKeyForWheel(-1, true), kKeyPageUp);
    EXPECT_FALSE(DeviceKeyForWheel(0, false).has_value());  // a sideways turn
}

class SdlDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        SdlDeviceResult opened = OpenSdlDevice();
        ASSERT_NE(opened.device, nullptr) << opened.error;
        device_ = std::move(opened.device);
    }

    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

    // The next event the reader would see; SDL's own window events are passed over.
    InputEvent Next() {
        InputEvent e;
        EXPECT_TRUE(device_->WaitEvent(e, 1000));
        return e;
    }

    std::unique_ptr<Device> device_;
};

TEST_F(SdlDeviceTest, TheWindowHasTheProfileSize) {
    EXPECT_EQ(device_->Profile().width, 480);
    EXPECT_EQ(device_->Profile().height, 640);
    EXPECT_EQ(device_->Screen().Width(), 480);
    EXPECT_EQ(device_->Screen().Height(), 640);
}

TEST_F(SdlDeviceTest, PresentedFramesReachTheWindow) {
    Canvas canvas(device_->Screen());
    canvas.FillRect({0, 0, 480, 640}, Rgb(250, 240, 230));
    canvas.FillRect({10, 20, 30, 40}, Rgb(200, 0, 100));
    device_->Present();
    Bitmap shown;
    ASSERT_TRUE(CaptureSdlWindow(*device_, shown));
    EXPECT_TRUE(shown == device_->Screen());
    EXPECT_EQ(shown.Pixel(15, 25), Rgb(200, 0, 100));
}

TEST_F(SdlDeviceTest, KeysTextTapsAndCloseBecomeDeviceInput) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F2;
    Push(key);
    key.key.keysym.sym = SDLK_a;  // not a device key: passed over
    Push(key);
    key.type = SDL_KEYUP;
    key.key.keysym.sym = SDLK_F2;
    Push(key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "Жу5");
    Push(text);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 120;
    click.button.y = 630;
    Push(click);
    click.button.button = SDL_BUTTON_RIGHT;  // only the left button is the stylus
    Push(click);
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_q;
    key.key.keysym.mod = KMOD_LCTRL;  // Ctrl+Q closes as the window's close button does
    Push(key);
    key.type = SDL_KEYUP;
    Push(key);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);

    InputEvent e = Next();
    EXPECT_EQ(e.kind, InputKind::kKeyDown);
    EXPECT_EQ(e.key, kKeySoftRight);
    e = Next();
    EXPECT_EQ(e.kind, InputKind::kKeyUp);
    EXPECT_EQ(e.key, kKeySoftRight);
    e = Next();
    EXPECT_EQ(e.kind, InputKind::kText);
    EXPECT_EQ(e.text, u"Жу5");
    e = Next();
    EXPECT_EQ(e.kind, InputKind::kTap);
    EXPECT_EQ(e.x, 120);
    EXPECT_EQ(e.y, 630);
    e = Next();
    EXPECT_EQ(e.kind, InputKind::kClose);
    e = Next();
    EXPECT_EQ(e.kind, InputKind::kClose);
}

// A file dropped on the window from a file manager becomes a drop of its path; SDL's copy of the
// name is the device's to free.
TEST_F(SdlDeviceTest, ADroppedFileBecomesADropOfItsPath) {
    const char name[] = "/books/Маяк.epub";
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    drop.drop.file = static_cast<char*>(SDL_malloc(sizeof name));
    std::memcpy(drop.drop.file, name, sizeof name);
    Push(drop);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    InputEvent e = Next();
    EXPECT_EQ(e.kind, InputKind::kDrop);
    EXPECT_EQ(e.text, u"/books/Маяк.epub");
    EXPECT_EQ(Next().kind, InputKind::kClose);
}

TEST_F(SdlDeviceTest, AResizedWindowResizesTheScreenAndTellsTheProgram) {
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = 800;
    resized.window.data2 = 1000;
    Push(resized);
    InputEvent e = Next();
    EXPECT_EQ(e.kind, InputKind::kResize);
    EXPECT_EQ(e.x, 800);
    EXPECT_EQ(e.y, 1000);
    EXPECT_EQ(device_->Profile().width, 800);
    EXPECT_EQ(device_->Screen().Height(), 1000);
    // Below the smallest screen the screen stays at the smallest.
    resized.window.data1 = 100;
    resized.window.data2 = 100;
    Push(resized);
    e = Next();
    EXPECT_EQ(e.kind, InputKind::kResize);
    EXPECT_EQ(device_->Screen().Width(), kMinScreenWidth);
    EXPECT_EQ(device_->Screen().Height(), kMinScreenHeight);
    // The program's own request takes effect at once.
    EXPECT_TRUE(device_->ResizeScreen(600, 700));
    EXPECT_EQ(device_->Screen().Width(), 600);
    EXPECT_FALSE(device_->ResizeScreen(0, 0));
    EXPECT_FALSE(device_->ResizeScreen(99999, 5));
    EXPECT_EQ(device_->Screen().Height(), 700);
}

TEST_F(SdlDeviceTest, AnExposedWindowShowsTheLastFrameAgainAndTheWheelTurnsPages) {
    Canvas(device_->Screen()).FillRect({0, 0, 480, 640}, Rgb(10, 200, 30));
    device_->Present();
    SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(1));
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, 0);  // what a window manager leaves after an unmap
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    Push(exposed);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    Push(wheel);
    const InputEvent e = Next();  // the expose is no input
    EXPECT_EQ(e.kind, InputKind::kKeyDown);
    EXPECT_EQ(e.key, kKeyPageDown);
    Bitmap shown;
    ASSERT_TRUE(CaptureSdlWindow(*device_, shown));
    EXPECT_EQ(shown.Pixel(100, 100), Rgb(10, 200, 30));
}

TEST_F(SdlDeviceTest, AWindowLostBeforeItsLastWholeFrameIsNotShownAgain) {
    // After a resize the X server's expose comes in behind the frame of the new size, which
    // already covers what it lost: showing the frame again would only keep the window changing.
    // A loss after the frame is shown again. SDL stamps an event with the time it took it in.
    struct Case {
        const char* name;
        bool lostBeforeTheFrame;
        Color shown;
    };
    // The first frame also shows the window, and SDL says so in events of its own, which bring
    // the frame back as a loss after it would; the loss before the frame comes second.
    const Case cases[] = {
        {"lost after the frame", false, Rgb(10, 200, 30)},
        {"lost before the frame", true, Rgb(0, 0, 0)},
    };
    for (const Case& c : cases) {
        const Uint32 beforeTheFrame = SDL_GetTicks();
        SDL_Delay(2);
        Canvas(device_->Screen()).FillRect({0, 0, 480, 640}, Rgb(10, 200, 30));
        device_->Present();
        SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(1));
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, 0);  // stands for what the window lost, here or not
        SDL_Event exposed{};
        exposed.type = SDL_WINDOWEVENT;
        exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
        if (c.lostBeforeTheFrame) {
            exposed.window.timestamp = beforeTheFrame;
            ASSERT_EQ(SDL_PeepEvents(&exposed, 1, SDL_ADDEVENT, 0, 0), 1);  // keeps the stamp
        } else {
            SDL_Delay(2);
            Push(exposed);  // stamped now
        }
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.y = -1;
        Push(wheel);
        EXPECT_EQ(Next().key, kKeyPageDown) << c.name;
        Bitmap shown;
        ASSERT_TRUE(CaptureSdlWindow(*device_, shown));
        EXPECT_EQ(shown.Pixel(100, 100), c.shown) << c.name;
    }
}

TEST_F(SdlDeviceTest, WaitingEndsAtTheTimeoutOrOnWake) {
    InputEvent e;
    while (device_->WaitEvent(e, 0)) {
    }
    const std::uint64_t before = device_->NowMs();
    EXPECT_FALSE(device_->WaitEvent(e, 30));
    EXPECT_GE(device_->NowMs() - before, 25u);
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        device_->Wake();
    });
    EXPECT_FALSE(device_->WaitEvent(e, -1));  // returns because of the wake
    waker.join();
}

TEST_F(SdlDeviceTest, OnlyOneWindowAtATime) {
    SdlDeviceResult second = OpenSdlDevice();
    EXPECT_EQ(second.device, nullptr);
    EXPECT_FALSE(second.error.empty());
}

TEST_F(SdlDeviceTest, TheAudioSinkPlaysInRealTimeAndPauses) {
    AudioSink& sink = device_->Audio();
    ASSERT_TRUE(sink.Open(22050));
    const std::vector<std::int16_t> tenth(2205, 0);
    sink.Queue(tenth.data(), tenth.size());
    // The dummy driver drains at the sound card's pace: a tenth of a second, allowed plenty.
    for (int i = 0; i < 300 && sink.Played() < tenth.size(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(sink.Played(), tenth.size());
    EXPECT_EQ(sink.Pending(), 0u);
    sink.SetPaused(true);
    sink.Queue(tenth.data(), tenth.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(sink.Pending(), tenth.size());
    EXPECT_EQ(sink.Played(), tenth.size());
    sink.Clear();
    EXPECT_EQ(sink.Pending(), 0u);
    EXPECT_EQ(sink.Played(), 0u);
    device_->Beep();  // must not disturb the sink
    EXPECT_EQ(sink.Pending(), 0u);
}

TEST(SdlNoDisplayTest, FailsWithAMessageNamingTheHeadlessTool) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    SdlDeviceResult result = OpenSdlDevice();
    if (old) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    EXPECT_EQ(result.device, nullptr);
    EXPECT_NE(result.error.find("cannot open a window"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("quillo-script"), std::string::npos) << result.error;
    EXPECT_NE(kNoDisplayExitCode, 0);
    // A failed attempt leaves nothing behind: the next one can open the window.
    SdlDeviceResult retry = OpenSdlDevice();
    EXPECT_NE(retry.device, nullptr) << retry.error;
}

TEST(SdlNoDisplayTest, AnInvisibleDriverSDLFellBackToIsNoDisplay) {
    struct Case {
        const char* current;
        const char* requested;
        bool invisible;
    };
    for (const Case c : {Case{"x11", "", false}, Case{"wayland", "", false}, Case{"offscreen", "", true},
                         Case{"dummy", "", true}, Case{"dummy", "dummy", false}, Case{"offscreen", "offscreen", false},
                         Case{"KMSDRM", "", false}}) {
        EXPECT_EQ(IsInvisibleFallbackDriver(c.current, c.requested), c.invisible) << c.current << "/" << c.requested;
    }
}

TEST(SdlNoDisplayTest, WithoutAnyDisplayTheWindowIsRefused) {
    if (std::filesystem::exists("/dev/dri")) {
        GTEST_SKIP() << "this machine has a graphics device SDL could open without a display server";
    }
    struct Saved {
        const char* name;
        std::string value;
        bool had;
    };
    std::vector<Saved> saved;
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? v : "", v != nullptr});
        unsetenv(name);
    }
    SdlDeviceResult result = OpenSdlDevice();
    for (const Saved& s : saved) {
        if (s.had) {
            setenv(s.name, s.value.c_str(), 1);
        }
    }
    EXPECT_EQ(result.device, nullptr);
    EXPECT_NE(result.error.find("quillo-script"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace quillo::platform
