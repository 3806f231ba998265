// Edit: a text box. One line scrolls sideways to keep its caret in view; typing inserts at the
// caret, Backspace and Delete remove, Left, Right, Home and End move the caret. A box that takes
// the focus selects its whole text, so that what is typed then replaces it, as a desktop's dialogs
// do; Shift with Left, Right, Home or End moves the caret and keeps the other end of the
// selection, Ctrl+A selects everything, and typing, Backspace and Delete replace or remove the
// selected text. A tap puts the caret at the nearest character boundary; a second tap at the same
// place soon after selects the word there. Digits-only boxes refuse other characters with a beep. A multi-line box is for reading: it wraps words, breaks at
// CR LF, and Up and Down scroll it a line at a time (past either end they move the focus on).
// With an up-down bound to it, Left and Right step the number instead of moving the caret.
//
// Only the user's typing tells the dialog (kNotifyEditChanged); SetText changes the text quietly.
#pragma once

#include <algorithm>
#include <cstdint>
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
    // Puts the caret there and selects nothing.
    void SetCaret(int position);
    // The selected text's start and end (start == end: nothing is selected).
    int SelectionStart() const { return std::min(anchor_, caret_); }
    int SelectionEnd() const { return std::max(anchor_, caret_); }
    bool HasSelection() const { return anchor_ != caret_; }
    // Selects from `anchor` to `caret`, which is where the caret stays.
    void Select(int anchor, int caret);
    void SelectAll() { Select(0, static_cast<int>(Text().size())); }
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
    // Removes the selected text; false when nothing was selected.
    bool DeleteSelection();
    void DeleteBefore();
    void DeleteAt();
    // The character boundary nearest to x pixels from the box's left edge.
    int BoundaryAt(int x) const;
    void SelectWordAt(int position);

    int caret_ = 0;
    // The end of the selection that stays while the caret moves; equal to caret_ for none.
    int anchor_ = 0;
    // The last tap, for telling a double tap.
    std::uint64_t lastTapMs_ = 0;
    int lastTapBoundary_ = -1;
    int scrollX_ = 0;
    int topLine_ = 0;
};

}  // namespace quillo::platform
