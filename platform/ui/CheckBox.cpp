/*
 * Keeps a tick state and draws it as a box beside a label. The action key and a tap both end in
 * Toggle, which reports to the dialog, while SetChecked only redraws, so a dialog can set the box
 * without hearing back.
 */
#include "platform/ui/CheckBox.h"

#include <algorithm>

#include "platform/Keys.h"
#include "platform/ui/Message.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/Theme.h"

namespace quillo::platform {

void CheckBox::SetChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    Invalidate(false);
}

bool CheckBox::WantsKey(int key) const { return key == kKeyAction; }

void CheckBox::Toggle() {
    checked_ = !checked_;
    Invalidate(false);
    // Last, so that a dialog reading IsChecked while handling this sees the new state.
    Notify(kNotifyClicked);
}

void CheckBox::OnKey(int key) {
    if (key == kKeyAction) Toggle();
}

void CheckBox::OnTap(int, int) { Toggle(); }

void CheckBox::Describe(ControlModel& model) const {
    Control::Describe(model);
    model.checked = checked_;
}

void CheckBox::Paint(Canvas& canvas) {
    const Rect client = ClientRect();
    canvas.FillRect(client, theme::kWindow);
    // Leaves a pixel above and below in low rows: a height of 20 gives a 16-pixel box at top 2, a
    // height of 14 a 12-pixel box at top 1.
    const int size = std::min(16, client.Height() - 2);
    const int top = (client.Height() - size) / 2;
    const Rect box{3, top, 3 + size, top + size};
    const bool enabled = IsEnabled();
    canvas.FillRect(box, enabled ? theme::kWindow : theme::kDisabledFill);
    canvas.FrameRect(box, enabled ? theme::kText : theme::kDisabledBorder, 2);
    if (checked_) {
        const Color tick = enabled ? theme::kText : theme::kGrayText;
        const Point points[] = {{box.left + 3, box.top + size / 2},
                                {box.left + size / 2 - 1, box.bottom - 4},
                                {box.right - 3, box.top + 3}};
        canvas.Polyline(points, 3, tick);
    }
    DrawTextCentredVertically(canvas, {box.right + 7, 0, client.right, client.bottom}, Text(), TextColor());
    if (HasFocus()) canvas.FrameRect(client, theme::kFocus, theme::kFocusWidth);
}

}  // namespace quillo::platform
