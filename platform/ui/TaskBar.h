// TaskBar: the shell's bar at the top of the screen, 26 pixels high, of class "Tray" and titled
// "Tray" so that a program can find it to hide and show it. It shows the active dialog's title on
// the left and the clock on the right, and, when the dialog asked for one, a done button that
// sends OK to it. The shell's own lock hot key (id 365, key 0xC6) sent to it locks the device: the
// window system covers the screen with its lock screen until the unlock gesture (LockScreen.h).
#pragma once

#include <string>

#include "platform/Device.h"
#include "platform/ui/Window.h"

namespace quillo::platform {

class TaskBar final : public Window {
public:
    static constexpr int kLockHotKeyId = 365;
    static constexpr int kLockKey = 0xC6;
    static constexpr int kClockTimerId = 1;

    TaskBar();

    WindowKind Kind() const override { return WindowKind::kTaskBar; }
    std::u16string_view ClassName() const override { return u"Tray"; }
    Color BackgroundColor() const override;

    // What the bar shows now.
    std::u16string ShownTitle() const;
    std::u16string ClockText() const;
    bool ShowsDoneButton() const;
    Rect DoneButtonRect() const;

protected:
    std::optional<std::intptr_t> OnMessage(const Message& message) override;
    void Paint(Canvas& canvas) override;

private:
    void ArmClock();
};

// How long until the turn of the next minute, for a clock that must never show a stale minute.
std::uint32_t MillisecondsToNextMinute(const LocalTime& now);

}  // namespace quillo::platform
