#include "reading/FindDialog.h"

#include <utility>

#include "platform/ui/Shell.h"
#include "resources/ResourceIds.h"

namespace quillo {

namespace r = resources;
using platform::Message;

FindDialog::FindDialog(WideString text, bool caseSensitive, bool reverse)
    : Dialog(r::kFindDialog), text_(std::move(text)), caseSensitive_(caseSensitive), reverse_(reverse) {}

std::span<const platform::MessageMapEntry<FindDialog>> FindDialog::MessageMap() {
    static constexpr platform::MessageMapEntry<FindDialog> kMap[] = {
        {platform::kMsgInitDialog, &FindDialog::OnInitDialog},
        {platform::kMsgCommand, &FindDialog::OnCommand},
    };
    return kMap;
}

std::span<const platform::CommandEntry<FindDialog>> FindDialog::Commands() {
    static constexpr platform::CommandEntry<FindDialog> kCommands[] = {
        {platform::kIdOk, &FindDialog::OnFind},
        {platform::kIdCancel, &FindDialog::OnCancel},
    };
    return kCommands;
}

std::optional<std::intptr_t> FindDialog::OnMessage(const Message& message) {
    return platform::DispatchMessage(*this, MessageMap(), message);
}

std::optional<std::intptr_t> FindDialog::OnInitDialog(const Message&) {
    if (!platform::InitDialog(*this, platform::kShellSizeFullScreen) || !platform::CreateMenuBar(*this, r::kFindMenuBar)) {
        EndDialog(platform::kIdCancel);
        return 0;
    }
    SetCellText(r::kFindText, text_);
    SetChecked(r::kFindCaseSensitive, caseSensitive_);
    SetChecked(r::kFindReverse, reverse_);
    FocusControl(r::kFindText);
    return 0;  // the focus is where it belongs
}

std::optional<std::intptr_t> FindDialog::OnCommand(const Message& message) {
    if (platform::DispatchCommand(*this, Commands(), platform::CommandOf(message))) return 0;
    return std::nullopt;
}

void FindDialog::OnFind() {
    text_ = ControlText(r::kFindText);
    caseSensitive_ = IsChecked(r::kFindCaseSensitive);
    reverse_ = IsChecked(r::kFindReverse);
    EndDialog(platform::kIdOk);
}

void FindDialog::OnCancel() { EndDialog(platform::kIdCancel); }

}  // namespace quillo
