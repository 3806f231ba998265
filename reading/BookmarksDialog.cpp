/*
 * Keeps the rows of a list control and the bookmark collection in step, so that a row number is
 * enough to show, delete or report an entry. Opening fills the list from the collection, and a
 * change of selection refreshes the text box. Menu commands go through a table to their handlers,
 * and the deleting ones change the list and the collection together.
 */
#include "reading/BookmarksDialog.h"

#include <utility>

#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "resources/ResourceIds.h"
#include "text/CodePage.h"

namespace quillo {

namespace r = resources;
using platform::ListBox;

BookmarksDialog::BookmarksDialog(Bookmarks bookmarks, std::int32_t pageDivisor)
    : Dialog({r::kBookmarksDialog, r::kBookmarksMenuBar, r::kBookmarksList}),
      bookmarks_(std::move(bookmarks)),
      pageDivisor_(pageDivisor) {}

std::span<const platform::CommandEntry<BookmarksDialog>> BookmarksDialog::Commands() {
    // Static, because the returned span only points at the table and must outlive the call.
    static constexpr platform::CommandEntry<BookmarksDialog> kCommands[] = {
        {r::kCmdBookmarkGo, &BookmarksDialog::OnGo},
        {r::kCmdBookmarkDelete, &BookmarksDialog::OnDelete},
        {r::kCmdBookmarkDeleteAll, &BookmarksDialog::OnDeleteAll},
    };
    return kCommands;
}

bool BookmarksDialog::OnOpen() {
    if (auto* list = ControlAs<ListBox>(r::kBookmarksList)) {
        for (const WideString& label : BookmarkLabels(bookmarks_, pageDivisor_)) list->Add(label);
        // Selected before ShowSelectedText runs below, which asks the list for its selection.
        if (list->Count() > 0) list->SetSelection(0);
    }
    if (bookmarks_.empty()) {
        EnableControl(r::kBookmarksText, false);
    } else {
        ShowSelectedText();
    }
    return true;
}

void BookmarksDialog::OnCommand(int id, int code) {
    // The list's own notifications stop here; other ids are looked up in the command table.
    if (id == r::kBookmarksList) {
        if (code == platform::kNotifySelectionChanged) ShowSelectedText();
        return;
    }
    platform::DispatchCommand(*this, Commands(), id);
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
    // Stored before the dialog ends, so the caller finds it; it stays -1 on other ways out.
    selectedIndex_ = selection;
    EndDialog(r::kCmdBookmarkGo);
}

void BookmarksDialog::OnDelete() {
    auto* list = ControlAs<ListBox>(r::kBookmarksList);
    if (!list) return;
    const int selection = list->Selection();
    const auto bookmark = BookmarkAt(bookmarks_, selection);
    if (bookmark == bookmarks_.end()) return;
    // The last entry takes this path because the text box must also be disabled.
    if (list->Count() == 1) {
        EmptyAll();
        return;
    }
    bookmarks_.erase(bookmark);
    list->Remove(selection);
    // The next entry has moved up into the freed row, so the row number is kept. Deleting row 2 of
    // rows 0 to 2 leaves a count of 2, and row 1 is selected.
    list->SetSelection(selection < list->Count() ? selection : list->Count() - 1);
    ShowSelectedText();
}

void BookmarksDialog::OnDeleteAll() {
    const int answer = platform::ShowMessageBox(this, WorkingToWide(kDeleteAllBookmarksQuestion), u"",
                                                platform::kMessageBoxOkCancel);
    if (answer == platform::kIdOk) EmptyAll();
}

}  // namespace quillo
