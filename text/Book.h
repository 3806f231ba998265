// The open book: its path, its file kept open read-only, and its size as measured at opening.
// The book is never loaded whole; every operation reads a short window of bytes at a byte offset
// and converts it to cp1251, so byte i of a window always stands for file offset start + i.
#pragma once

#include <cstdint>
#include <vector>

#include "support/Strings.h"
#include "support/TextFile.h"
#include "text/CodePage.h"

namespace quillo {

struct Book {
    WideString bookPath;  // empty when no book is open
    TextFile file;        // opened "rb"
    // The code page the book's bytes are read in. It outlives the file: closing one book and
    // opening the next keeps the conversion in force until it is set again.
    CodePage sourceCodePage = kWin;
    std::int32_t Size() const { return file.Size(); }
};

// Makes the conversion for Win, DOS, KOI8R or ISO the book's; any other value changes nothing.
void SetSourceCodePage(Book& book, int codePage);
// The code page whose conversion the book is read with (kWin when its bytes are read unchanged).
inline CodePage SourceCodePage(const Book& book) { return book.sourceCodePage; }

// True when bookPath is set and the file is open; every operation below treats any other state as
// having no book.
bool HasOpenBook(const Book& book);

// Reads up to length bytes at offset (fewer at the end of the file) and converts them to cp1251.
// The end of the file is the size measured at opening. NUL bytes stay. No book, a negative offset
// or length, or an offset at or past the end give an empty window.
NarrowString ReadTextWindow(Book& book, std::int64_t offset, std::int64_t length);
// The same window read into the caller's buffer, whose storage is kept from one call to the next,
// so that a loop over many windows (a search through the whole book) allocates nothing after its
// first read. Gives the number of bytes in the window.
std::size_t ReadTextWindow(Book& book, std::int64_t offset, std::int64_t length, std::vector<std::uint8_t>& window);
// Joins hard-wrapped lines into paragraphs, turns CR into space and 0x1E into '-', in place.
void NormalizeLineBreaks(NarrowString& window);
// The preview text of a book region, ready for a multi-line edit field ("No text" when empty).
NarrowString ReadSnippet(Book& book, std::int64_t offset, std::int64_t length);

extern const char kNoText[];  // "No text"

// How many bytes from the start of a book detection looks at.
constexpr std::int32_t kDetectionSampleSize = 1000;

// The book's part of the reader window's automatic code page step: rewinds the book, detects its
// code page from its first bytes, makes the decided code page current, rewinds again, and
// returns the decision so that the window only shows its warning. No book: nothing changes and
// the result is Win without a warning.
DetectionDecision DetectBookCodePage(Book& book);

}  // namespace quillo
