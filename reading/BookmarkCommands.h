// The bookmark and read-mark commands of the reader window. A bookmark keeps the start of the page
// that was shown when it was added, with a piece of that page's text; the read mark belongs to the
// whole book. Both live in the BookState and reach the state file when the book is closed.
#pragma once

#include "command/ReaderContext.h"

namespace quillo {

// "Add": bookmarks the page on screen with its text (first and last word cut), replacing the text
// of a bookmark already at that page start; repaints, so the status bar shows the bookmark. Does
// nothing without a book, or with an empty one.
void AddBookmark(ReaderContext& context);

// "All": the bookmarks dialog on a copy of the bookmarks, which "Go" and "Ok" keep and "Cancel"
// drops. "Go" shows the chosen bookmark's page; every other end lays the page out again. Works
// with no book open, over an empty list.
void ShowAllBookmarks(ReaderContext& context);

// "Read" and "Unread": set or clear the book's read mark and repaint; nothing without a book or
// when the mark already is as asked.
void MarkRead(ReaderContext& context);
void MarkUnread(ReaderContext& context);

}  // namespace quillo
