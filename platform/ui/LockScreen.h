// LockScreen: what the shell shows while the device is locked. It covers the whole screen, task
// bar and soft keys included, with the word "Locked", the time and how to unlock, and the window
// system hands it every key and tap instead of routing them, so that a device carried in a pocket
// cannot page, speak or open anything by accident. Whatever runs underneath goes on: timers tick,
// speech turns its pages, the windows below still paint; only the screen does not show them.
//
// It follows the screen when the screen changes size.
//
// The unlock gesture is the left soft key (F1) followed directly by the right soft key (F2). Any
// other key, or a tap, in between starts the gesture again; key releases and typed characters do
// not count.
#pragma once

#include <string>

#include "platform/Device.h"
#include "platform/ui/Window.h"

namespace quillo::platform {

enum class LockInput : std::uint8_t { kSwallowed, kUnlock };

class LockScreen final : public Window {
public:
    static constexpr int kClockTimerId = 1;

    LockScreen();

    std::u16string_view ClassName() const override { return u"Lock"; }
    Color BackgroundColor() const override;

    // One input event while the device is locked: swallowed, or the end of the unlock gesture.
    LockInput TakeInput(const InputEvent& event);

protected:
    std::optional<std::intptr_t> OnMessage(const Message& message) override;
    void Paint(Canvas& canvas) override;

private:
    void ArmClock();

    bool unlockArmed_ = false;
};

}  // namespace quillo::platform
