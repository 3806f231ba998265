/*
 * Draws the lock screen with its clock and watches the input for the two-key unlock gesture.
 * TakeInput consumes every event and only reports a completed gesture; removing the lock is left
 * to its caller. A timer started on creation and set again at each tick keeps the clock current,
 * and Paint reads the time text afresh on each drawing.
 */
#include "platform/ui/LockScreen.h"

#include "platform/Keys.h"
#include "platform/ui/TaskBar.h"
#include "platform/ui/Theme.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

namespace {

constexpr Color kLockBackground = Rgb(10, 14, 24);
constexpr Color kLockText = kWhite;
constexpr Color kLockHint = Rgb(150, 160, 180);
constexpr int kTitleHeight = -40;
constexpr int kClockHeight = -24;

constexpr char16_t kLockedText[] = u"Locked";
constexpr char16_t kHintText[] = u"To unlock press F1 (left soft key), then F2";

// Starts from the stock system font, so everything but height and weight stays as in the rest of
// the interface.
LogFont LockFont(int height, int weight) {
    LogFont font = StockSystemFont();
    font.height = height;
    font.weight = weight;
    return font;
}

void DrawCentred(Canvas& canvas, const Font& font, const Rect& area, int top, std::u16string_view text) {
    canvas.DrawText(font, {area.left + (area.Width() - font.Measure(text)) / 2, top}, text);
}

}  // namespace

LockScreen::LockScreen() { SetText(u"Locked"); }

Color LockScreen::BackgroundColor() const { return kLockBackground; }

LockInput LockScreen::TakeInput(const InputEvent& event) {
    switch (event.kind) {
        case InputKind::kKeyDown:
            // The two presses must follow each other directly: F1, F2 unlocks, and so does F1, F1,
            // F2, because the second F1 arms again. F1, another key, F2 does not, nor does a tap
            // in between.
            if (event.key == kKeySoftRight && unlockArmed_) {
                unlockArmed_ = false;
                return LockInput::kUnlock;
            }
            unlockArmed_ = event.key == kKeySoftLeft;
            return LockInput::kSwallowed;
        case InputKind::kTap:
            unlockArmed_ = false;
            return LockInput::kSwallowed;
        default:
            // The release of the first key and the characters the desktop types with a key come
            // between the two presses; they neither break nor make the gesture.
            return LockInput::kSwallowed;
    }
}

void LockScreen::ArmClock() {
    WindowSystem* system = System();
    // The delay is worked out anew from the device's clock each time, so a late tick does not push
    // back the ones after it.
    if (system) SetTimer(kClockTimerId, MillisecondsToNextMinute(system->GetDevice().Now()));
}

std::optional<std::intptr_t> LockScreen::OnMessage(const Message& message) {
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
        case kMsgDisplayChange:
            // The screen changed size: the lock still covers all of it.
            if (WindowSystem* system = System()) Move(system->Shell().ScreenBounds(), true);
            return 0;
        default:
            return std::nullopt;
    }
}

void LockScreen::Paint(Canvas& canvas) {
    WindowSystem* system = System();
    if (!system) return;
    const Rect client = ClientRect();
    canvas.FillRect(client, kLockBackground);
    canvas.SetBackgroundMode(BackgroundMode::kTransparent);
    const Font& title = system->Fonts().GetFont(LockFont(kTitleHeight, LogFont::kBoldWeight));
    const Font& clock = system->Fonts().GetFont(LockFont(kClockHeight, LogFont::kNormalWeight));
    const Font& hint = system->Fonts().SystemFont();
    const int gap = title.Height() / 2;
    // Centres the three lines as one block. With heights of 40, 24 and 16 the gap is 20 and the
    // block 140, so on a height of 320 the title starts at 90, the clock at 150 and the hint at
    // 214. The steps added to `top` below must match this sum.
    const int block = title.Height() + gap + clock.Height() + 2 * gap + hint.Height();
    int top = (client.Height() - block) / 2;
    canvas.SetTextColor(kLockText);
    DrawCentred(canvas, title, client, top, kLockedText);
    top += title.Height() + gap;
    // The text comes from the task bar, so both clocks read alike.
    DrawCentred(canvas, clock, client, top, system->Shell().GetTaskBar().ClockText());
    top += clock.Height() + 2 * gap;
    canvas.SetTextColor(kLockHint);
    DrawCentred(canvas, hint, client, top, kHintText);
}

}  // namespace quillo::platform
