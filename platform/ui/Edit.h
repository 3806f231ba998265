// Edit: a text box. One line scrolls sideways to keep its caret in view; typing inserts at the
// caret, Backspace and Delete remove, Left, Right, Home and End move the caret. Digits-only boxes
// refuse other characters with a beep. A multi-line box is for reading: it wraps words, breaks at
// CR LF, and Up and Down scroll it a line at a time (past either end they move the focus on).
// With an up-down bound to it, Left and Right step the number instead of moving the caret.
//
// Only the user's typing tells the dialog (kNotifyEditChanged); SetText changes the text quietly.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Control.h"

namespace quillo::platform {

// The number a box's text holds: blanks, an optional sign, digits and blanks. Nothing when the
// text is anything else, or the number does not fit an int.
std::optional<int> ParseBoxNumber(std::u16string_view text);
// The text a box shows for a number.
std::u16string BoxNumberText(int value);

class Edit final : public Control {
public:
    explicit Edit(std::uint32_t style = 0) : Control(ControlKind::kEdit, style) {}

    bool IsReadOnly() const { return HasStyle(kEditReadOnly) || HasStyle(kEditMultiLine); }
    bool IsMultiLine() const { return HasStyle(kEditMultiLine); }
    int Caret() const { return caret_; }
    void SetCaret(int position);
    // The first line shown (multi-line) and the number of wrapped lines.
    int TopLine() const { return topLine_; }
    int LineCount() const;
    int VisibleLines() const;
    // The pixel offset of the text's start to the left of the box (one line).
    int ScrollX() const { return scrollX_; }

    bool WantsKey(int key) const override;
    void Describe(ControlModel& model) const override;

protected:
    bool TakesFocus() const override { return true; }
    std::optional<std::intptr_t> OnMessage(const Message& message) override;
    void OnKey(int key) override;
    void OnChar(char16_t ch) override;
    void OnTap(int x, int y) override;
    void Paint(Canvas& canvas) override;

private:
    Rect Inner() const;
    std::vector<std::u16string> Lines() const;
    void EnsureCaretVisible();
    void Replace(std::u16string text, int caret);
    void DeleteBefore();
    void DeleteAt();

    int caret_ = 0;
    int scrollX_ = 0;
    int topLine_ = 0;
};

}  // namespace quillo::platform
