// BookOpening: a book the user chooses (Open..., a recent entry, `quillo BOOK`, the hand-over from
// a second start, a file dropped on the window) that the reader cannot show as it is, but can
// convert (an EPUB book, an FB2 file zipped or not, HTML, UTF-8 or UTF-16 text), is opened in one
// step: the reader asks once, naming the kind ("This is an EPUB book. Convert it to text and open
// that?"). Yes converts it into the book's name plus ".txt" beside it, or into the data folder
// ($XDG_DATA_HOME/quillo/books/) when that folder cannot be written, and opens the text; a text
// already there and newer than its book is opened without converting again. No opens the book as
// it is, exactly as before.
#pragma once

#include <optional>

#include "support/Strings.h"

namespace quillo {

struct ReaderContext;

// Asks and opens. Callers stop speech first, as for OpenBook.
void OpenChosenBook(ReaderContext& context, const WideString& path);

// The question for a kind phrase ("an EPUB book").
WideString ConvertQuestion(const char* kindPhrase);

// Where the converted text of a book goes when the book's own folder cannot be written:
// $XDG_DATA_HOME/quillo/books (by default ~/.local/share/quillo/books), in a folder of its own for
// the book's folder, so that two books of one name never share a text. Empty when there is no
// home to put it in.
WideString DataFolderTextPath(const WideString& bookPath);

}  // namespace quillo
