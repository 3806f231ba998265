/*
 * Paints the bar and acts on its messages, keeping no copy of what it shows: title, clock, done
 * button and colours are worked out afresh from the window system whenever they are needed. The
 * creation message arms a timer for the turn of the minute, and each tick repaints the bar and
 * arms it again. Painting and tap handling ask the same two methods about the done button, so the
 * place drawn is the place that reacts.
 */
#include "platform/ui/TaskBar.h"

#include <cstdio>

#include "platform/ui/Dialog.h"
#include "platform/ui/Theme.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

namespace {

// The topmost dialog being run: its title is the one the bar shows (a message box over it keeps
// the dialog's title, as on the pocket computer).
Dialog* ActiveDialog(const WindowSystem* system) {
    if (!system) return nullptr;
    const auto& stack = system->Input().ModalStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (auto* dialog = dynamic_cast<Dialog*>(*it)) return dialog;
    }
    return nullptr;
}

}  // namespace

TaskBar::TaskBar() { SetText(u"Tray"); }

Color TaskBar::BackgroundColor() const {
    const WindowSystem* system = System();
    return system ? system->Shell().Bars().bar : theme::kBar;
}

std::u16string TaskBar::ShownTitle() const {
    Dialog* dialog = ActiveDialog(System());
    return dialog ? dialog->Text() : std::u16string();
}

std::u16string TaskBar::ClockText() const {
    WindowSystem* system = System();
    if (!system) return {};
    const LocalTime now = system->GetDevice().Now();
    char text[8];
    // The remainders hold an hour or minute that is not negative to two digits, so the text has
    // exactly the five characters copied below: 9 and 5 give "09:05".
    std::snprintf(text, sizeof text, "%02d:%02d", now.hour % 100, now.minute % 100);
    return std::u16string(text, text + 5);
}

bool TaskBar::ShowsDoneButton() const {
    // Only while the dialog is the active window: a message box over it has no done button.
    Dialog* dialog = ActiveDialog(System());
    WindowSystem* system = System();
    return dialog && dialog->HasDoneButton() && system && system->Input().ActiveWindow() == dialog;
}

Rect TaskBar::DoneButtonRect() const {
    const Rect client = ClientRect();
    return {client.right - 40, 3, client.right - 4, client.bottom - 3};
}

// At 12 seconds and 250 milliseconds past, 47750 remain. Exactly on the minute the result is
// 60000, not 0, so the clock does not tick again at once.
std::uint32_t MillisecondsToNextMinute(const LocalTime& now) {
    const int elapsed = now.second * 1000 + now.millisecond;
    return static_cast<std::uint32_t>(60000 - elapsed % 60000);
}

void TaskBar::ArmClock() {
    WindowSystem* system = System();
    if (!system) return;
    // The wait is measured anew from the device's clock each time, so a late tick does not push
    // the following ones back.
    SetTimer(kClockTimerId, MillisecondsToNextMinute(system->GetDevice().Now()));
}

std::optional<std::intptr_t> TaskBar::OnMessage(const Message& message) {
    switch (message.id) {
        case kMsgCreate:
            ArmClock();
            return 0;
        case kMsgTimer:
            if (message.wParam == kClockTimerId) {
                Invalidate(false);
                ArmClock();
            }
            return 0;
        case kMsgHotKey: {
            const HotKeyParam hotKey = HotKeyOf(message);
            if (hotKey.id == kLockHotKeyId && hotKey.key == kLockKey) {
                if (WindowSystem* system = System()) system->Input().Lock();
            }
            return 0;
        }
        case kMsgTap: {
            const int x = SignedLowWord(message.lParam);
            const int y = SignedHighWord(message.lParam);
            if (ShowsDoneButton() && DoneButtonRect().Contains(x, y)) {
                // Posted, not sent, so the dialog handles OK from the message loop after this tap
                // is done with.
                if (Dialog* dialog = ActiveDialog(System())) dialog->PostMessage(kMsgCommand, MakeCommandParam(kIdOk), 0);
            }
            return 0;
        }
        default:
            return std::nullopt;
    }
}

void TaskBar::Paint(Canvas& canvas) {
    WindowSystem* system = System();
    if (!system) return;
    const Rect client = ClientRect();
    const theme::BarColors& colors = system->Shell().Bars();
    canvas.FillRect(client, colors.bar);
    canvas.SetBackgroundMode(BackgroundMode::kTransparent);
    canvas.SetTextColor(colors.text);
    const Font& bold = system->Fonts().BoldSystemFont();
    const Font& font = system->Fonts().SystemFont();
    const std::u16string clock = ClockText();
    const bool done = ShowsDoneButton();
    const int clockWidth = font.Measure(clock);
    // In a bar 240 wide the clock ends at 232, or at 192 when the done button takes the space from
    // 200 on.
    const int clockRight = done ? DoneButtonRect().left - 8 : client.right - 8;
    const int textY = (client.Height() - font.Height()) / 2;
    canvas.DrawText(font, {clockRight - clockWidth, textY}, clock);
    // The title is cut with an ellipsis where it would run into the clock.
    std::u16string title = ShownTitle();
    // The title starts at 8 and stays 16 clear of the clock: with the clock starting at 192 it has
    // 168 pixels and ends by 176.
    const int room = clockRight - clockWidth - 16 - 8;
    // The ellipsis is measured along with the shortened title, so both fit together; if there is
    // no room even for that, the title empties and the ellipsis stands alone.
    if (bold.Measure(title) > room) {
        while (!title.empty() && bold.Measure(title) + bold.Measure(u"…") > room) title.pop_back();
        title += u"…";
    }
    canvas.DrawText(bold, {8, (client.Height() - bold.Height()) / 2}, title);
    if (done) {
        const Rect button = DoneButtonRect();
        canvas.FrameRect(button, colors.text, 2);
        const int w = font.Measure(u"ok");
        canvas.DrawText(font, {button.left + (button.Width() - w) / 2, textY}, u"ok");
    }
}

}  // namespace quillo::platform
