// BookState: the open book together with what the reader remembers about it, the bookmarks and
// the read mark, and the three operations that move that state between memory and the book's
// state file. The state file lies beside the book, named after it with ".trc" appended, in the
// ConfigFile format; it also keeps where reading resumes ("Page"). Keys the reader does not know
// are kept when the file is written back.
//
// A book in a folder the user cannot write (a shared library, a read-only medium) keeps its state
// in the user's state folder instead ($XDG_STATE_HOME/quillo/books), under a name made from the
// book's full path. That copy is read first while it exists; the first save that can be written
// beside the book again moves the state back there and removes the copy, so nothing is lost
// either way.
//
// The position of the page on screen belongs to the page, not to this record; the operations take
// it from their caller.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "store/ConfigFile.h"
#include "support/Strings.h"
#include "text/Book.h"

namespace quillo {

// Bookmarks by book byte offset, ascending; one per offset. The text is a preview of the book at
// the bookmark, in the working encoding, lines separated by CR LF.
using Bookmarks = std::map<std::int32_t, NarrowString>;

struct BookState {
    Book book;
    Bookmarks bookmarks;
    bool readMark = false;
};

// Shows a message to the user (a message box with an empty caption and an OK button).
using ShowMessage = std::function<void(const NarrowString& text)>;

inline constexpr char kCantSaveBookStateMessage[] = "Can't save file specific settings";
// The length of book text read for the preview of a bookmark restored from the state file.
inline constexpr std::int64_t kBookmarkSnippetLength = 450;
// The longest line the configuration reader takes.
inline constexpr std::size_t kStateLineLimit = kConfigLineLimit;

// The state file of a book: its full path with ".trc" appended.
WideString StateFilePath(const WideString& bookPath);

// The name of a book's state file in the user's state folder: the book's file name (cut to a
// hundred bytes), a dot, sixteen hex digits of a hash of its full path and ".trc". Two books of
// the same name in different folders get different names; the same path always the same one.
WideString FallbackStateFileName(const WideString& bookPath);
// That file's full path in the given folder ("" when the folder is empty).
WideString FallbackStateFilePath(const WideString& folder, const WideString& bookPath);

// Fills pageStart, the bookmarks (texts read from the book) and the read mark from the open
// book's state file (the copy in the state folder when there is one); a missing file gives offset 0, no bookmarks and an unread book. Does nothing
// when no book is open. Expects a state that ClearBookState has emptied. A stored page beyond the
// book (one that shrank since) opens at the book's end, and a negative one at its start; a
// negative bookmark offset, which the reader never writes, is dropped. Every offset the reader
// then computes with stays inside the book.
void LoadBookState(BookState& state, std::int32_t& pageStart);

// Writes pageStart, the bookmarks and the read mark into the open book's state file, keeping its
// other entries. A state file that is a symbolic link is read through, but the save replaces the
// link itself by a regular file: whoever can write to the book's folder can plant a link there,
// and the file it points to must not be rewritten. When the file cannot be written beside
// the book, the state goes to the copy in the user's state folder; only when neither can be
// written does it show kCantSaveBookStateMessage, and both files stay as they were. Does nothing when no book is open. True when the file was written.
bool SaveBookState(const BookState& state, std::int32_t pageStart, const ShowMessage& showMessage);

// Closes the book and forgets its state: no path, no bookmarks, not read, page at 0.
void ClearBookState(BookState& state, std::int32_t& pageStart, std::int32_t& pageLength);

// The "Bookmarks" value: each offset followed by ';', ascending. A line longer than the reader
// takes whole would come back cut, with a wrong last offset, so the value holds only as many
// bookmarks, from the first, as fit into one line of the state file.
NarrowString FormatBookmarkOffsets(const Bookmarks& bookmarks);

}  // namespace quillo
