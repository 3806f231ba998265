// BookmarksDialog (resource 183, "Bookmarks"): the book's bookmarks, edited on a copy the caller
// hands in and reads back. A one-line list with a spinner names each bookmark by its numbered
// page (BookmarkList.h); the read-only box under it shows the selected bookmark's text. "Go" ends
// the dialog with the selected entry's index (and does nothing while none is selected); the right
// key's menu holds "Ok", "Cancel", "Delete" (the selected bookmark) and "Delete all" (after a
// question). The labels are made once, when the dialog opens: deleting one does not renumber the
// others.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ui/Dialog.h"
#include "platform/ui/MessageMap.h"
#include "reading/BookmarkList.h"
#include "reading/BookState.h"

namespace quillo {

inline constexpr char kDeleteAllBookmarksQuestion[] = "Do You wish to delete all bookmarks?";

class BookmarksDialog final : public platform::Dialog {
public:
    explicit BookmarksDialog(Bookmarks bookmarks, std::int32_t pageDivisor = kBookmarkPageDivisor);

    // The list as the dialog leaves it.
    const Bookmarks& List() const { return bookmarks_; }
    Bookmarks& List() { return bookmarks_; }
    // The index of the entry chosen with "Go", in ascending order; -1 otherwise.
    int SelectedIndex() const { return selectedIndex_; }

protected:
    bool OnOpen() override;
    void OnCommand(int id, int code) override;

private:
    static std::span<const platform::CommandEntry<BookmarksDialog>> Commands();

    void OnGo();
    void OnDelete();
    void OnDeleteAll();

    // The selected bookmark's text in the box.
    void ShowSelectedText();
    // No bookmarks left: an empty list and an empty, disabled text box.
    void EmptyAll();

    Bookmarks bookmarks_;
    std::int32_t pageDivisor_;
    int selectedIndex_ = -1;
};

}  // namespace quillo
