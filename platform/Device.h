// The device the reader runs on: a screen with its size and dpi, input events, a clock and an audio
// sink. Two backends implement it: the SDL window on a desktop and the headless device for tests
// and automation. Nothing above the platform can tell them apart.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quillo::platform {

class Bitmap;

struct DeviceProfile {
    int width = 480;
    int height = 640;
    int dpi = 96;
};

// The screen sizes a device takes: nothing smaller than a quarter-VGA pocket computer, nothing
// larger than a screen of 8192 pixels a side.
constexpr int kMinScreenWidth = 240;
constexpr int kMinScreenHeight = 320;
constexpr int kMaxScreenSide = 8192;
constexpr bool IsScreenSizeAllowed(int width, int height) {
    return width >= kMinScreenWidth && height >= kMinScreenHeight && width <= kMaxScreenSide &&
           height <= kMaxScreenSide;
}

enum class InputKind {
    kKeyDown,  // key: a virtual-key code (platform/Keys.h)
    kKeyUp,
    kText,     // text: characters typed (UTF-16); on the desktop a printable key that is also a
               // device key (a digit) gives both its key down and its text
    kTap,      // x, y: a stylus tap (mouse click) in screen pixels
    kClose,    // the window's close button, or the end of a headless script
    kResize,   // x, y: the screen's new width and height; the screen has that size already
               // (the desktop window was resized or maximised)
    kDrop,     // text: the path of a file dropped on the window
};

struct InputEvent {
    InputKind kind = InputKind::kKeyDown;
    int key = 0;
    int x = 0;
    int y = 0;
    std::u16string text;
};

struct LocalTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Plays 16-bit mono samples. Samples are queued from any thread; the sink consumes them at the
// sample rate on the device's clock (the sound card's, or the headless virtual clock).
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual bool Open(int sampleRate) = 0;
    virtual void Queue(const std::int16_t* samples, std::size_t count) = 0;
    // Samples queued and not yet played.
    virtual std::size_t Pending() const = 0;
    // Samples played since Open (or the last Clear); the position events are timed against.
    virtual std::uint64_t Played() const = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsPaused() const = 0;
    // Drops every pending sample at once.
    virtual void Clear() = 0;
    // Asks to be called once, on the thread that plays (the sound card's, or the one that moves the
    // clock), as soon as Played() has reached `sample`, without the sink's lock held; a mark
    // already reached is called with the next samples played or the next time the clock moves.
    // Each owner has one mark: a later call moves it, an empty function removes it. A function
    // taken just before may still run once after that, so it must keep alive what it uses. False
    // for a sink that keeps no marks: the caller must then look at Played() itself.
    virtual bool SetPlayedMark(const void* owner, std::uint64_t sample, std::function<void()> reached) {
        (void)owner;
        (void)sample;
        (void)reached;
        return false;
    }
    // Speech is about to come: a sink that opens its sound device only when there is something to
    // play opens it now, while the samples are being made, so that the first of them are heard at
    // once. Safe from any thread; nothing by default.
    virtual void Prepare() {}
    // Why there is no sound device, once the sink found none and plays on unheard (the reader
    // tells the user once); empty while sound plays or may.
    virtual std::string NoDeviceNote() const { return {}; }
    // For a caller that waits until the queue has played: on a device whose clock moves only when
    // asked (the headless one) this lets ms milliseconds of playback pass and gives true; a sink
    // that plays in real time gives false, and the caller waits in real time.
    virtual bool PassTime(std::uint32_t ms) {
        (void)ms;
        return false;
    }
};

class Device {
public:
    virtual ~Device() = default;

    virtual const DeviceProfile& Profile() const = 0;
    // The framebuffer: drawn into by the window system, shown by Present.
    virtual Bitmap& Screen() = 0;
    virtual void Present() = 0;
    // Shows the screen when only the pixels from (left, top) up to (right, bottom), exclusive,
    // differ from the frame shown last; a device may copy just that part. By default the whole
    // screen is shown.
    virtual void PresentArea(int left, int top, int right, int bottom) {
        (void)left, (void)top, (void)right, (void)bottom;
        Present();
    }

    // Waits for the next input event, at most timeoutMs milliseconds (-1: no limit), or until
    // Wake is called. False when nothing arrived. The headless device never waits in real time:
    // when its queue is empty it runs its idle hook (the script's next step, which may queue input
    // or advance the virtual clock) and returns false when still nothing came.
    virtual bool WaitEvent(InputEvent& event, int timeoutMs) = 0;
    // Safe from any thread: makes a WaitEvent in progress return.
    virtual void Wake() = 0;

    // Milliseconds on the device's monotonic clock.
    virtual std::uint64_t NowMs() const = 0;
    virtual LocalTime Now() const = 0;
    // Battery charge in percent, 255 when unknown or there is no battery.
    virtual int BatteryPercent() const = 0;

    virtual AudioSink& Audio() = 0;
    virtual void Beep() = 0;
    // Asks the desktop to show the device's window in front of the others (un-minimised), as when
    // a second start hands the running reader a book. Nothing for a device without a desktop.
    virtual void BringToFront() {}

    // ---- The desktop window's own business; a device without a window keeps what it is told.
    // Asks for another screen size, as a program asks for its window's size: the screen takes it
    // at once (the desktop window is resized to it) and the answer is true. Sizes outside
    // IsScreenSizeAllowed, and a device whose size is fixed, answer false. A window manager may
    // still decide otherwise; that size then arrives as a kResize event.
    virtual bool ResizeScreen(int width, int height) = 0;
    // The window covers the whole desktop (true) or is an ordinary window again (false); the new
    // size arrives as a kResize event.
    virtual void SetDesktopFullScreen(bool fullScreen) = 0;
    // The title and the icon the desktop shows for the window (the mask is black where the
    // picture shows, white where it is transparent).
    virtual void SetTitle(const std::u16string& title) = 0;
    virtual void SetIcon(const Bitmap& picture, const Bitmap& mask) = 0;
};

}  // namespace quillo::platform
