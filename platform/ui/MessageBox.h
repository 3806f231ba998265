// Message boxes: a framed box in the middle of the screen with an optional caption, the error
// icon or none, the text wrapped to the box, and an OK button, OK and Cancel, or Yes and No (which
// answer as OK and Cancel do). The soft keys are
// OK (left) and Cancel (right); Action presses the button with the focus, Left and Right move it,
// Back cancels (an OK-only box answers OK). The box is modal over its owner, which loses the focus
// while the box is shown and gets it back when the box closes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/Window.h"

namespace quillo::platform {

struct MessageBoxModel;

enum : std::uint32_t {
    kMessageBoxOk = 0x00,
    kMessageBoxOkCancel = 0x01,
    kMessageBoxYesNo = 0x04,
    kMessageBoxIconError = 0x10,
};

// Shows the box over the owner and gives kIdOk or kIdCancel; 0 when the owner is not a created
// window.
int ShowMessageBox(Window* owner, std::u16string_view text, std::u16string_view caption, std::uint32_t flags);
// The same on a window system, over the owner or, without one, over the active window.
int ShowMessageBox(WindowSystem& system, Window* owner, std::u16string_view text, std::u16string_view caption,
                   std::uint32_t flags);

class MessageBoxWindow final : public Window {
public:
    MessageBoxWindow(std::u16string_view text, std::u16string_view caption, std::uint32_t flags);

    WindowKind Kind() const override { return WindowKind::kMessageBox; }
    std::u16string_view ClassName() const override { return u"MessageBox"; }
    bool IsFocusable() const override { return true; }

    const std::u16string& Caption() const { return caption_; }
    const std::u16string& Body() const { return message_; }
    bool HasCancel() const { return (flags_ & (kMessageBoxOkCancel | kMessageBoxYesNo)) != 0; }
    // The text of button 0 (OK, Yes) or 1 (Cancel, No).
    std::u16string_view ButtonText(int index) const;
    bool HasErrorIcon() const { return (flags_ & kMessageBoxIconError) != 0; }
    int FocusedButton() const { return focusedButton_; }
    bool HasEnded() const { return ended_; }
    int Result() const { return result_; }
    void End(int result);
    void Describe(MessageBoxModel& model) const;

    // The box's size for a screen with its text in the font, and the rectangles inside it.
    Rect Layout(const Rect& workArea, const Font& font) const;
    Rect ButtonRect(int index) const;

protected:
    std::optional<std::intptr_t> OnMessage(const Message& message) override;
    void Paint(Canvas& canvas) override;

private:
    int CaptionHeight() const;
    int ButtonCount() const { return HasCancel() ? 2 : 1; }

    std::u16string message_;
    std::u16string caption_;
    std::uint32_t flags_;
    int focusedButton_ = 0;
    bool ended_ = false;
    int result_ = 0;
};

}  // namespace quillo::platform
