/*
 * Carries out the reader's bookmark commands on the BookState held in the context, then refreshes
 * the screen. Adding a bookmark or changing the read mark only repaints, while leaving the dialog
 * jumps to a bookmark's offset or lays the page out again.
 */
#include "reading/BookmarkCommands.h"

#include <utility>

#include "layout/Page.h"
#include "layout/PageNavigation.h"
#include "reading/BookState.h"
#include "reading/BookmarkList.h"
#include "reading/BookmarksDialog.h"
#include "reading/ReadingNavigation.h"
#include "resources/ResourceIds.h"

namespace quillo {

void AddBookmark(ReaderContext& context) {
    BookState& state = context.bookState;
    if (!HasOpenBook(state.book) || state.book.Size() == 0) return;
    const Page& page = context.page;
    state.bookmarks[page.pageStart] = ReadSnippet(state.book, page.pageStart, page.pageLength);
    context.services.Repaint();
}

void ShowAllBookmarks(ReaderContext& context) {
    BookmarksDialog dialog(context.bookState.bookmarks, kBookmarkPageDivisor);
    const int result = dialog.RunModal(&context.services.DialogOwner());
    if (result != resources::kCmdBookmarkGo && result != platform::kIdOk) {
        Relayout(context.services.Paging());
        return;
    }
    Bookmarks& bookmarks = context.bookState.bookmarks;
    // The list is taken over before the lookup, so that chosen points into the map the reader
    // keeps and not into the dialog's.
    bookmarks = std::move(dialog.List());
    const auto chosen = BookmarkAt(bookmarks, dialog.SelectedIndex());
    // An index outside the list gives end(), which must not be dereferenced; "Go" then only lays
    // the page out again.
    if (result == resources::kCmdBookmarkGo && chosen != bookmarks.end()) {
        ShowBookOffset(context, chosen->first);
    } else {
        Relayout(context.services.Paging());
    }
}

namespace {

void SetReadMark(ReaderContext& context, bool read) {
    BookState& state = context.bookState;
    if (!HasOpenBook(state.book) || state.readMark == read) return;
    state.readMark = read;
    context.services.Repaint();
}

}  // namespace

void MarkRead(ReaderContext& context) { SetReadMark(context, true); }

void MarkUnread(ReaderContext& context) { SetReadMark(context, false); }

}  // namespace quillo
