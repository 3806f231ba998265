#include "reading/BookmarksDialog.h"

#include <utility>

#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Shell.h"
#include "resources/ResourceIds.h"
#include "text/CodePage.h"

namespace quillo {

namespace r = resources;
using platform::ListBox;
using platform::Message;

BookmarksDialog::BookmarksDialog(Bookmarks bookmarks, std::int32_t pageDivisor)
    : Dialog(r::kBookmarksDialog), bookmarks_(std::move(bookmarks)), pageDivisor_(pageDivisor) {}

std::span<const platform::MessageMapEntry<BookmarksDialog>> BookmarksDialog::MessageMap() {
    static constexpr platform::MessageMapEntry<BookmarksDialog> kMap[] = {
        {platform::kMsgInitDialog, &BookmarksDialog::OnInitDialog},
        {platform::kMsgCommand, &BookmarksDialog::OnCommand},
    };
    return kMap;
}

std::span<const platform::CommandEntry<BookmarksDialog>> BookmarksDialog::Commands() {
    static constexpr platform::CommandEntry<BookmarksDialog> kCommands[] = {
        {r::kCmdBookmarkGo, &BookmarksDialog::OnGo},
        {platform::kIdOk, &BookmarksDialog::OnOk},
        {platform::kIdCancel, &BookmarksDialog::OnCancel},
        {r::kCmdBookmarkDelete, &BookmarksDialog::OnDelete},
        {r::kCmdBookmarkDeleteAll, &BookmarksDialog::OnDeleteAll},
    };
    return kCommands;
}

std::optional<std::intptr_t> BookmarksDialog::OnMessage(const Message& message) {
    return platform::DispatchMessage(*this, MessageMap(), message);
}

std::optional<std::intptr_t> BookmarksDialog::OnInitDialog(const Message&) {
    if (!platform::InitDialog(*this, platform::kShellSizeFullScreen) ||
        !platform::CreateMenuBar(*this, r::kBookmarksMenuBar)) {
        EndDialog(platform::kIdCancel);
        return 0;
    }
    if (auto* list = ControlAs<ListBox>(r::kBookmarksList)) {
        for (const WideString& label : BookmarkLabels(bookmarks_, pageDivisor_)) list->Add(label);
        if (list->Count() > 0) list->SetSelection(0);
    }
    if (bookmarks_.empty()) {
        EnableControl(r::kBookmarksText, false);
    } else {
        ShowSelectedText();
    }
    FocusControl(r::kBookmarksList);
    return 0;  // the focus is where it belongs
}

std::optional<std::intptr_t> BookmarksDialog::OnCommand(const Message& message) {
    const int id = platform::CommandOf(message);
    if (id == r::kBookmarksList) {
        if (platform::NotificationOf(message) == platform::kNotifySelectionChanged) ShowSelectedText();
        return 0;
    }
    if (platform::DispatchCommand(*this, Commands(), id)) return 0;
    return std::nullopt;
}

void BookmarksDialog::ShowSelectedText() {
    auto* list = ControlAs<ListBox>(r::kBookmarksList);
    const auto bookmark = BookmarkAt(bookmarks_, list ? list->Selection() : -1);
    SetCellText(r::kBookmarksText, bookmark == bookmarks_.end() ? WideString() : WorkingToWide(bookmark->second));
}

void BookmarksDialog::EmptyAll() {
    if (auto* list = ControlAs<ListBox>(r::kBookmarksList)) list->Clear();
    SetCellText(r::kBookmarksText, u"");
    EnableControl(r::kBookmarksText, false);
    bookmarks_.clear();
}

void BookmarksDialog::OnGo() {
    auto* list = ControlAs<ListBox>(r::kBookmarksList);
    const int selection = list ? list->Selection() : -1;
    if (selection < 0) return;
    selectedIndex_ = selection;
    EndDialog(r::kCmdBookmarkGo);
}

void BookmarksDialog::OnOk() { EndDialog(platform::kIdOk); }

void BookmarksDialog::OnCancel() { EndDialog(platform::kIdCancel); }

void BookmarksDialog::OnDelete() {
    auto* list = ControlAs<ListBox>(r::kBookmarksList);
    if (!list) return;
    const int selection = list->Selection();
    const auto bookmark = BookmarkAt(bookmarks_, selection);
    if (bookmark == bookmarks_.end()) return;
    if (list->Count() == 1) {
        EmptyAll();
        return;
    }
    bookmarks_.erase(bookmark);
    list->Remove(selection);
    list->SetSelection(selection < list->Count() ? selection : list->Count() - 1);
    ShowSelectedText();
}

void BookmarksDialog::OnDeleteAll() {
    const int answer = platform::ShowMessageBox(this, WorkingToWide(kDeleteAllBookmarksQuestion), u"",
                                                platform::kMessageBoxOkCancel);
    if (answer == platform::kIdOk) EmptyAll();
}

}  // namespace quillo
