// The desktop device: an SDL2 window of the profile's size drawn with the software renderer, the
// PC keyboard mapped onto the device's keys (F1/F2 soft keys, arrows, Enter = Action, Escape =
// Back, digits, '*' and '#'), mouse clicks as stylus taps, the close button as a close request and
// an SDL audio device behind the audio sink.
//
// A printable key arrives twice, as on the pocket computer: as a key down (for keys the device has)
// and as text (kText, the characters typed), so key bindings and edit controls each see what they
// need.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Device.h"

namespace quillo::platform {

class Bitmap;

// The exit code of a program that cannot open a display.
constexpr int kNoDisplayExitCode = 3;

struct SdlDeviceOptions {
    DeviceProfile profile{};
    std::string windowTitle = "Quillo";
};

struct SdlDeviceResult {
    std::unique_ptr<Device> device;  // null on failure
    std::string error;               // why, when device is null
};

// Opens the window (video, events and audio). Fails when SDL cannot open a display; then
// `error` holds NoDisplayMessage of SDL's reason. Only one SDL device may be open at a time.
SdlDeviceResult OpenSdlDevice(const SdlDeviceOptions& options = {});

// The message to print when the desktop window cannot be opened: it gives SDL's reason and names
// the headless tool quillo-script that runs without a display.
std::string NoDisplayMessage(const std::string& sdlError);

// True when SDL, asked for no particular video driver, fell back to one that shows nothing
// ("offscreen", "dummy"): there is no display, and a window nobody can see must not pass for one.
// `requestedDriver` is SDL_VIDEODRIVER (empty when not set).
bool IsInvisibleFallbackDriver(const std::string& currentDriver, const std::string& requestedDriver);

// What bringing the window to the front asks of the desktop, from the window's SDL flags
// (SDL_WindowFlags) and whether it was maximised before it was minimised: a window that is not
// minimised is only raised, keeping its size and its maximised state; a minimised one is restored
// first, and maximised again when it was. (Restoring on X11 also takes the maximised state away,
// so it is never asked of a window that is not minimised.)
struct FrontSteps {
    bool restore = false;
    bool maximize = false;
    bool operator==(const FrontSteps&) const = default;
};
FrontSteps BringToFrontSteps(std::uint32_t windowFlags, bool maximizedBeforeMinimized);

// Reads back what the window shows (the last presented frame), for checks and screenshots of the
// desktop device. False when `device` is not an SDL device or the read fails.
bool CaptureSdlWindow(Device& device, Bitmap& out);

}  // namespace quillo::platform
