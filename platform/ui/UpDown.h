// UpDown: a spinner bound to the control before it in the template (its buddy). With a list as
// its buddy it steps the list's selection; with an edit it keeps a number in a range and writes
// it into the edit. The range may be given high-to-low: then the arrow that would raise the
// number lowers it. With kUpDownWrap stepping past one end goes on at the other, otherwise it
// stops there. A vertical spinner's up arrow steps up (a list: to the entry before); a horizontal
// one's right arrow steps up (a list: to the entry after).
//
// After a step the dialog hears kNotifyScrolled from the up-down, with the buddy already updated.
#pragma once

#include "platform/ui/Control.h"

namespace quillo::platform {

class UpDown final : public Control {
public:
    explicit UpDown(std::uint32_t style = 0) : Control(ControlKind::kUpDown, style) {}

    void SetBuddy(Control* buddy);
    Control* Buddy() const { return buddy_; }

    void SetRange(int lower, int upper);
    int Lower() const { return lower_; }
    int Upper() const { return upper_; }
    // The number, clamped to the range; an edit buddy shows it.
    void SetPosition(int position);
    int Position() const { return position_; }
    bool Wraps() const { return HasStyle(kUpDownWrap); }
    bool IsHorizontal() const { return HasStyle(kUpDownHorizontal); }

    // One step: +1 is the up (or right) arrow, -1 the down (or left) arrow; a larger delta is a
    // page (Page Up, Page Down in the edit), which stops at the end of the range, and wraps only
    // from the end itself.
    void Step(int delta);

    void Describe(ControlModel& model) const override;

protected:
    void OnTap(int x, int y) override;
    void Paint(Canvas& canvas) override;

private:
    int lower_ = 0;
    int upper_ = 100;
    int position_ = 0;
    Control* buddy_ = nullptr;
};

}  // namespace quillo::platform
