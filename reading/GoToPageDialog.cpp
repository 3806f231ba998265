/*
 * Offers a page number for editing and, on OK, stores it limited to the allowed range before the
 * dialog ends.
 */
#include "reading/GoToPageDialog.h"

#include "platform/ui/Shell.h"
#include "resources/ResourceIds.h"

namespace quillo {

namespace r = resources;

std::int32_t ClampPageNumber(std::optional<int> typed, std::int32_t highest) {
    // With highest 50, a typed 70 gives 50, and 0 or no number gives 1.
    if (highest <= 1) return 1;
    const std::int32_t value = typed.value_or(0);
    if (value <= 0) return 1;
    return value > highest ? highest : value;
}

GoToPageDialog::GoToPageDialog(std::int32_t page, std::int32_t highest)
    : Dialog({r::kGoToPageDialog, r::kOkCancelMenuBar, r::kGoToPageNumber}), page_(page), highest_(highest) {}

bool GoToPageDialog::OnOpen() {
    SetControlNumber(r::kGoToPageNumber, page_);
    return true;
}

void GoToPageDialog::OnOk() {
    const std::optional<int> typed = ControlNumber(r::kGoToPageNumber);
    if (!typed) {
        platform::WarningBeep(*this);
        FocusControl(r::kGoToPageNumber);
    }
    // Also reached without a number, after the beep: page 1 is then stored.
    page_ = ClampPageNumber(typed, highest_);
    EndDialog(platform::kIdOk);
}

}  // namespace quillo
