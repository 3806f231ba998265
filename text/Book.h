// The open book: its path, its file kept open read-only, and its size as measured at opening.
// The book is never loaded whole; every operation reads a short window of bytes at a byte offset
// and converts it to cp1251, so byte i of a window always stands for file offset start + i.
#pragma once

#include <cstdint>

#include "support/Strings.h"
#include "support/TextFile.h"

namespace quillo {

struct Book {
    WideString bookPath;  // empty when no book is open
    TextFile file;        // opened "rb"
    std::int32_t Size() const { return file.Size(); }
};

bool HasOpenBook(const Book& book);

// Reads up to length bytes at offset (fewer at the end of the file) and converts them to cp1251.
NarrowString ReadTextWindow(Book& book, std::int64_t offset, std::int64_t length);
// Joins hard-wrapped lines into paragraphs, turns CR into space and 0x1E into '-', in place.
void NormalizeLineBreaks(NarrowString& window);
// The preview text of a book region, ready for a multi-line edit field ("No text" when empty).
NarrowString ReadSnippet(Book& book, std::int64_t offset, std::int64_t length);

extern const char kNoText[];  // "No text"

}  // namespace quillo
