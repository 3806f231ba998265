/*
 * Shows a modal box and returns the button chosen. ShowMessageBox creates the window on its own
 * stack, gives it soft keys and runs a nested event loop. Soft keys, key presses, taps and close
 * requests all reach OnMessage, which calls End to record the answer, and that lets the loop
 * finish. Layout, ButtonRect and Paint share the same constants, so a change to one of these has
 * to be matched in the others.
 */
#include "platform/ui/MessageBox.h"

#include <algorithm>

#include "platform/Keys.h"
#include "platform/ui/Label.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MenuSession.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/Theme.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

namespace {

constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 32;
constexpr int kButtonGap = 16;

}  // namespace

MessageBoxWindow::MessageBoxWindow(std::u16string_view text, std::u16string_view caption, std::uint32_t flags)
    : message_(text), caption_(caption), flags_(flags) {
    SetText(caption_);
}

int MessageBoxWindow::CaptionHeight() const { return caption_.empty() ? 0 : theme::kBarHeight + 2; }

Rect MessageBoxWindow::Layout(const Rect& workArea, const Font& font) const {
    const int width = std::min(workArea.Width() - 32, 440);
    // Must agree with the wrap width in Paint, or the line count used for the height would be
    // wrong. In a work area 480 wide the box is min(448, 440) = 440, leaving 408 for text, or 360
    // beside the icon.
    const int textWidth = width - 2 * kMargin - (HasErrorIcon() ? kIconSize + kMargin : 0);
    const int lines = static_cast<int>(WrapText(font, message_, textWidth).size());
    const int body = std::max(lines * font.Height(), HasErrorIcon() ? kIconSize : 0);
    // The three margins lie above the body, between body and buttons, and below the buttons. Two
    // lines of a 20-pixel font without caption or icon give 16 + 40 + 16 + 32 + 16 = 120.
    const int height = CaptionHeight() + kMargin + body + kMargin + kButtonHeight + kMargin;
    const int left = workArea.left + (workArea.Width() - width) / 2;
    // A box taller than the work area starts at its top edge, so the caption and first lines stay
    // visible and the excess runs off the bottom.
    const int top = workArea.top + std::max(0, (workArea.Height() - height) / 2);
    return {left, top, left + width, top + height};
}

Rect MessageBoxWindow::ButtonRect(int index) const {
    const Rect client = ClientRect();
    const int count = ButtonCount();
    const int total = count * kButtonWidth + (count - 1) * kButtonGap;
    // Centres the row of buttons as a whole. In a client 440 wide, two buttons take 216, so they
    // start at 112 and 228; a single one starts at 170.
    const int left = (client.Width() - total) / 2 + index * (kButtonWidth + kButtonGap);
    const int top = client.bottom - kMargin - kButtonHeight;
    return {left, top, left + kButtonWidth, top + kButtonHeight};
}

// Only records the answer. The window stays up until the loop in ShowMessageBox tests HasEnded and
// takes the box down.
void MessageBoxWindow::End(int result) {
    result_ = result;
    ended_ = true;
}

std::optional<std::intptr_t> MessageBoxWindow::OnMessage(const Message& message) {
    switch (message.id) {
        case kMsgCommand: {
            const int id = CommandId(message.wParam);
            if (id == kIdOk) End(kIdOk);
            // An OK-only box has nothing to cancel: whatever closes it answers OK.
            if (id == kIdCancel) End(HasCancel() ? kIdCancel : kIdOk);
            return 0;
        }
        case kMsgClose:
            End(HasCancel() ? kIdCancel : kIdOk);
            return 0;
        case kMsgKeyDown:
            switch (static_cast<int>(message.wParam)) {
                case kKeyLeft:
                case kKeyRight:
                case kKeyUp:
                case kKeyDown:
                case kKeyTab:
                    if (ButtonCount() == 2) {
                        // With two buttons each of these keys simply moves to the other one,
                        // whatever its direction: 0 becomes 1 and 1 becomes 0.
                        focusedButton_ = 1 - focusedButton_;
                        Invalidate(false);
                        if (WindowSystem* system = System()) system->Events().Tell(InterfaceChange::kValue, this);
                    }
                    return 0;
                case kKeyAction: End(focusedButton_ == 0 ? kIdOk : kIdCancel); return 0;
                case kKeyBack: End(HasCancel() ? kIdCancel : kIdOk); return 0;
                // Other keys are answered as handled too, so they do not go on to the default
                // handling.
                default: return 0;
            }
        case kMsgTap: {
            // Read as signed, so that a point left of or above the window stays negative (0xFFFF
            // is -1) and falls outside the buttons.
            const int x = SignedLowWord(message.lParam);
            const int y = SignedHighWord(message.lParam);
            for (int i = 0; i < ButtonCount(); ++i) {
                if (ButtonRect(i).Contains(x, y)) End(i == 0 ? kIdOk : kIdCancel);
            }
            return 0;
        }
        default:
            return std::nullopt;
    }
}

void MessageBoxWindow::Paint(Canvas& canvas) {
    WindowSystem* system = System();
    if (!system) return;
    const Rect client = ClientRect();
    const Font& font = system->Fonts().SystemFont();
    const Font& bold = system->Fonts().BoldSystemFont();
    canvas.FillRect(client, theme::kWindow);
    canvas.SetBackgroundMode(BackgroundMode::kTransparent);
    int top = 0;
    if (!caption_.empty()) {
        canvas.FillRect({0, 0, client.right, theme::kBarHeight}, theme::kBar);
        canvas.SetTextColor(theme::kBarText);
        canvas.DrawText(bold, {kMargin, (theme::kBarHeight - bold.Height()) / 2}, caption_);
        top = CaptionHeight();
    }
    int textLeft = kMargin;
    if (HasErrorIcon()) {
        // The error icon: a red disc with a white cross.
        const int cx = kMargin + kIconSize / 2;
        const int cy = top + kMargin + kIconSize / 2;
        const int r = kIconSize / 2;
        for (int dy = -r; dy < r; ++dy) {
            // Finds half the disc's width in this pixel row, measured at the row's middle (dy +
            // 0.5). With r = 16 the top row, dy = -16, stops at half = 3 because 16 + 240.25
            // exceeds 256, so it is 6 pixels wide; the middle rows reach 15.
            int half = 0;
            while ((half + 1) * (half + 1) + (dy + 0.5) * (dy + 0.5) <= r * r) ++half;
            canvas.FillRect({cx - half, cy + dy, cx + half, cy + dy + 1}, theme::kErrorRed);
        }
        canvas.Line({cx - 7, cy - 7}, {cx + 8, cy + 8}, 3, kWhite);
        canvas.Line({cx + 7, cy - 7}, {cx - 8, cy + 8}, 3, kWhite);
        textLeft += kIconSize + kMargin;
    }
    canvas.SetTextColor(theme::kText);
    int y = top + kMargin;
    // Wraps again at the width Layout used: client.right less the right margin and everything left
    // of the text.
    for (const std::u16string& line : WrapText(font, message_, client.right - kMargin - textLeft)) {
        canvas.DrawText(font, {textLeft, y}, line);
        y += font.Height();
    }
    for (int i = 0; i < ButtonCount(); ++i) {
        const Rect button = ButtonRect(i);
        const bool focused = i == focusedButton_;
        canvas.FillRect(button, focused ? theme::kSelection : theme::kWindow);
        canvas.FrameRect(button, theme::kText, 2);
        const std::u16string_view label = ButtonText(i);
        canvas.SetTextColor(focused ? theme::kSelectionText : theme::kText);
        canvas.DrawText(font, {button.left + (button.Width() - font.Measure(label)) / 2,
                               button.top + (button.Height() - font.Height()) / 2}, label);
    }
    canvas.FrameRect(client, theme::kText, 2);
}

std::u16string_view MessageBoxWindow::ButtonText(int index) const {
    // Yes/No wins when both button flags are set. Only the labels differ; the answers remain kIdOk
    // and kIdCancel.
    if (flags_ & kMessageBoxYesNo) return index == 0 ? u"Yes" : u"No";
    return index == 0 ? u"OK" : u"Cancel";
}

void MessageBoxWindow::Describe(MessageBoxModel& model) const {
    model.caption = caption_;
    model.text = message_;
    model.buttons = {std::u16string(ButtonText(0))};
    if (HasCancel()) model.buttons.emplace_back(ButtonText(1));
    model.icon = HasErrorIcon() ? "error" : "none";
    model.focusedButton = focusedButton_;
}

int ShowMessageBox(Window* owner, std::u16string_view text, std::u16string_view caption, std::uint32_t flags) {
    WindowSystem* system = owner ? owner->System() : nullptr;
    // The owner is needed here to find the window system. Without one nothing is shown, and 0 is
    // distinct from both button results.
    return system ? ShowMessageBox(*system, owner, text, caption, flags) : 0;
}

int ShowMessageBox(WindowSystem& host, Window* owner, std::u16string_view text, std::u16string_view caption,
                   std::uint32_t flags) {
    WindowSystem* system = &host;
    if (!owner) owner = system->Input().ActiveWindow();
    // A pop-up still open is cancelled before the box is created and takes the focus.
    if (MenuSession* menu = system->Menus().OpenMenu()) menu->Cancel();
    MessageBoxWindow box(text, caption, flags);
    // The box has no window yet, so Layout is given the work area and font instead of asking for
    // them itself.
    if (!system->CreateTopLevel(box, owner, box.Layout(system->Shell().WorkArea(), system->Fonts().SystemFont()))) return 0;
    // The soft keys carry the same ids as the drawn buttons, so they arrive in OnMessage as
    // kMsgCommand and end the box the same way.
    MenuBar::SoftKey ok{SoftKeyKind::kCommand, std::u16string(box.ButtonText(0)), kIdOk, 0, true};
    MenuBar::SoftKey cancel;
    if (box.HasCancel()) cancel = {SoftKeyKind::kCommand, std::u16string(box.ButtonText(1)), kIdCancel, 0, true};
    system->Shell().AttachMenuBar(box, std::make_unique<MenuBar>(0, ok, cancel, Menu{}));
    system->Input().PushModal(box);
    system->Input().SetFocus(&box);
    // The second condition ends the wait if the box's window is destroyed from elsewhere while the
    // loop runs. End may not have been called then, in which case the result is still 0.
    system->Loop().RunUntil([&box] { return box.HasEnded() || !box.IsCreated(); });
    const int result = box.Result();
    // A box that has already lost its window skips this teardown. Otherwise it leaves the modal
    // stack before the owner is activated.
    if (box.IsCreated()) {
        box.Show(false);
        system->Input().PopModal(box);
        if (owner && owner->IsCreated()) {
            // The owner can be a child window, so its top-level window is the one activated. It is
            // checked again because its window may have gone during the loop.
            system->Input().Activate(*owner->TopLevel());
        } else if (system->Input().Focus() == &box) {
            // With no owner to take over, the focus is cleared so that it does not stay on a box
            // about to be destroyed.
            system->Input().SetFocus(nullptr);
        }
        // Has to happen before returning, since box is a local object and the window system must
        // not keep a window whose object is gone.
        system->DestroyWindow(box);
    }
    return result;
}

}  // namespace quillo::platform
