// GoToPageDialog (resource 203, "Go to page"): a page number, typed into a box that takes digits
// only and has the focus when the dialog opens. "Ok" reads the box and ends with the number,
// brought into 1 ... highest; a box that holds no number (empty, or too large for a number)
// makes the device beep, takes the focus back and reads as 0, and the dialog still closes.
// "Cancel" changes nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/ui/Dialog.h"

namespace quillo {

// The page a typed number leads to: 1 when highest is 1, otherwise the number brought into
// 1 ... highest (a missing number counts as 0).
std::int32_t ClampPageNumber(std::optional<int> typed, std::int32_t highest);

class GoToPageDialog final : public platform::Dialog {
public:
    // The number shown when the dialog opens, and the highest page number allowed.
    GoToPageDialog(std::int32_t page, std::int32_t highest);

    // The number shown, and after OK the page chosen.
    std::int32_t Page() const { return page_; }

protected:
    bool OnOpen() override;
    void OnOk() override;

private:

    std::int32_t page_;
    std::int32_t highest_;
};

}  // namespace quillo
