#include "reading/GoToPageDialog.h"

#include "platform/ui/Shell.h"
#include "resources/ResourceIds.h"

namespace quillo {

namespace r = resources;
using platform::Message;

std::int32_t ClampPageNumber(std::optional<int> typed, std::int32_t highest) {
    if (highest <= 1) return 1;
    const std::int32_t value = typed.value_or(0);
    if (value <= 0) return 1;
    return value > highest ? highest : value;
}

GoToPageDialog::GoToPageDialog(std::int32_t page, std::int32_t highest)
    : Dialog(r::kGoToPageDialog), page_(page), highest_(highest) {}

std::span<const platform::MessageMapEntry<GoToPageDialog>> GoToPageDialog::MessageMap() {
    static constexpr platform::MessageMapEntry<GoToPageDialog> kMap[] = {
        {platform::kMsgInitDialog, &GoToPageDialog::OnInitDialog},
        {platform::kMsgCommand, &GoToPageDialog::OnCommand},
    };
    return kMap;
}

std::span<const platform::CommandEntry<GoToPageDialog>> GoToPageDialog::Commands() {
    static constexpr platform::CommandEntry<GoToPageDialog> kCommands[] = {
        {platform::kIdOk, &GoToPageDialog::OnOk},
        {platform::kIdCancel, &GoToPageDialog::OnCancel},
    };
    return kCommands;
}

std::optional<std::intptr_t> GoToPageDialog::OnMessage(const Message& message) {
    return platform::DispatchMessage(*this, MessageMap(), message);
}

std::optional<std::intptr_t> GoToPageDialog::OnInitDialog(const Message&) {
    if (!platform::InitDialog(*this, platform::kShellSizeFullScreen) ||
        !platform::CreateMenuBar(*this, r::kOkCancelMenuBar)) {
        EndDialog(platform::kIdCancel);
        return 0;
    }
    SetControlNumber(r::kGoToPageNumber, page_);
    FocusControl(r::kGoToPageNumber);
    return 0;  // the focus is where it belongs
}

std::optional<std::intptr_t> GoToPageDialog::OnCommand(const Message& message) {
    if (platform::DispatchCommand(*this, Commands(), platform::CommandOf(message))) return 0;
    return std::nullopt;
}

void GoToPageDialog::OnOk() {
    const std::optional<int> typed = ControlNumber(r::kGoToPageNumber);
    if (!typed) {
        platform::WarningBeep();
        FocusControl(r::kGoToPageNumber);
    }
    page_ = ClampPageNumber(typed, highest_);
    EndDialog(platform::kIdOk);
}

void GoToPageDialog::OnCancel() { EndDialog(platform::kIdCancel); }

}  // namespace quillo
