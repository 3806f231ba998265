#include "platform/ui/UpDown.h"

#include <algorithm>

#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/Theme.h"

namespace quillo::platform {

void UpDown::SetBuddy(Control* buddy) {
    if (buddy_ && buddy_->Spinner() == this) buddy_->SetSpinner(nullptr);
    buddy_ = buddy;
    if (buddy_) buddy_->SetSpinner(this);
}

void UpDown::SetRange(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
    position_ = std::clamp(position_, std::min(lower_, upper_), std::max(lower_, upper_));
}

void UpDown::SetPosition(int position) {
    position_ = std::clamp(position, std::min(lower_, upper_), std::max(lower_, upper_));
    if (auto* edit = dynamic_cast<Edit*>(buddy_)) edit->SetText(BoxNumberText(position_));
    Invalidate(false);
}

void UpDown::Step(int delta) {
    if (!IsEnabled() || delta == 0) return;
    if (auto* list = dynamic_cast<ListBox*>(buddy_)) {
        if (!list->IsEnabled()) return;
        // Up goes to the entry before in a vertical spinner, right to the entry after.
        list->Step(IsHorizontal() ? delta : -delta, Wraps());
        Notify(kNotifyScrolled);
        return;
    }
    auto* edit = dynamic_cast<Edit*>(buddy_);
    if (edit && !edit->IsEnabled()) return;
    // A number typed into the edit is where the step starts from.
    if (edit) {
        if (std::optional<int> typed = ParseBoxNumber(edit->Text())) position_ = *typed;
    }
    const int low = std::min(lower_, upper_);
    const int high = std::max(lower_, upper_);
    const int direction = upper_ >= lower_ ? 1 : -1;
    long long next = static_cast<long long>(position_) + static_cast<long long>(delta) * direction;
    // A single step past an end goes on at the other when the spinner wraps; a page step stops
    // at the end, so that a page from 250 gives 255 rather than 0.
    const bool single = delta == 1 || delta == -1;
    if (next > high) {
        next = Wraps() && (single || position_ == high) ? low : high;
    } else if (next < low) {
        next = Wraps() && (single || position_ == low) ? high : low;
    }
    position_ = static_cast<int>(next);
    if (edit) edit->SetText(BoxNumberText(position_));
    Invalidate(false);
    Notify(kNotifyScrolled);
}

void UpDown::OnTap(int x, int y) {
    const Rect client = ClientRect();
    if (IsHorizontal()) {
        Step(x < client.Width() / 2 ? -1 : 1);
    } else {
        Step(y < client.Height() / 2 ? 1 : -1);
    }
    // The spinner never keeps the focus; its buddy takes it.
    if (buddy_ && buddy_->IsFocusable()) buddy_->SetFocus();
}

void UpDown::Describe(ControlModel& model) const {
    Control::Describe(model);
    model.value = BoxNumberText(position_);
}

void UpDown::Paint(Canvas& canvas) {
    const Rect client = ClientRect();
    const bool enabled = IsEnabled();
    const Color border = enabled ? theme::kBorder : theme::kDisabledBorder;
    const Color arrow = enabled ? theme::kText : theme::kGrayText;
    canvas.FillRect(client, enabled ? theme::kArrowFill : theme::kDisabledFill);
    canvas.FrameRect(client, border, 1);
    const auto triangle = [&](Rect half, int dx, int dy) {
        // A filled triangle pointing along (dx, dy), drawn row by row.
        const int cx = half.left + half.Width() / 2;
        const int cy = half.top + half.Height() / 2;
        const int size = std::clamp(std::min(half.Width(), half.Height()) / 2 - 2, 2, 6);
        for (int i = 0; i <= size; ++i) {
            if (dy != 0) {
                const int y = cy + (dy < 0 ? -size / 2 + i : size / 2 - i);
                canvas.FillRect({cx - i, y, cx + i + 1, y + 1}, arrow);
            } else {
                const int x = cx + (dx < 0 ? -size / 2 + i : size / 2 - i);
                canvas.FillRect({x, cy - i, x + 1, cy + i + 1}, arrow);
            }
        }
    };
    if (IsHorizontal()) {
        const int middle = client.Width() / 2;
        canvas.FillRect({middle, client.top + 3, middle + 1, client.bottom - 3}, border);
        triangle({client.left, client.top, middle, client.bottom}, -1, 0);
        triangle({middle, client.top, client.right, client.bottom}, 1, 0);
    } else {
        const int middle = client.Height() / 2;
        canvas.FillRect({client.left + 3, middle, client.right - 3, middle + 1}, border);
        triangle({client.left, client.top, client.right, middle}, 0, -1);
        triangle({client.left, middle, client.right, client.bottom}, 0, 1);
    }
}

}  // namespace quillo::platform
