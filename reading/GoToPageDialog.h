// GoToPageDialog (resource 203, "Go to page"): a page number, typed into a box that takes digits
// only and has the focus when the dialog opens. "Ok" reads the box and ends with the number,
// brought into 1 ... highest; a box that holds no number (empty, or too large for a number)
// makes the device beep, takes the focus back and reads as 0, and the dialog still closes.
// "Cancel" changes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/ui/Dialog.h"
#include "platform/ui/MessageMap.h"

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
    std::optional<std::intptr_t> OnMessage(const platform::Message& message) override;

private:
    static std::span<const platform::MessageMapEntry<GoToPageDialog>> MessageMap();
    static std::span<const platform::CommandEntry<GoToPageDialog>> Commands();

    std::optional<std::intptr_t> OnInitDialog(const platform::Message&);
    std::optional<std::intptr_t> OnCommand(const platform::Message& message);
    void OnOk();
    void OnCancel();

    std::int32_t page_;
    std::int32_t highest_;
};

}  // namespace quillo
