// The shown page: where it starts in the book, how many book bytes it covers, the lines of its
// last layout and the find match drawn in inverse colours. The reader never paginates a whole
// book; it keeps this one position and lays out a short window of text from there. Page numbers
// shown to the user are positions in units of 1000 bytes, not counts of laid-out pages.
#pragma once

#include <cstdint>
#include <vector>

#include "layout/LayoutResult.h"
#include "text/Book.h"

namespace quillo {

constexpr std::int32_t kPageWindow = 1000;    // bytes of one page number, and the least a page is laid out from
constexpr std::int32_t kMaxPageWindow = 32000; // the most a page is laid out from (offsets are 16-bit)
constexpr std::int32_t kLookBehindWindow = 50; // bytes read before a position to find its context

struct Page {
    std::int32_t pageStart = 0;   // byte offset in the book file of the page's first byte
    std::int32_t pageLength = 0;  // book bytes the shown page covers; 0 before it is laid out
    // Every line of the last laid-out window; only the first linesPerPage of them are the page.
    // Offsets and line ends are relative to pageStart.
    LayoutResult layout;
    // The find match, relative to pageStart, start inclusive and end exclusive; -1 for none.
    std::int32_t highlightStart = -1;
    std::int32_t highlightEnd = -1;
    // The layout holds the page shown while no book is open (PageContext::blankPageText), not
    // lines of a book.
    bool blankPage = false;
    // What laying the page out keeps from one page to the next for its storage alone: the text
    // window as read and as laid out, lines given back, and the layouts a backward turn works in.
    // A page turn thus needs no heap once these have grown to what a page needs.
    struct Scratch {
        std::vector<std::uint8_t> bytes;
        NarrowString text;
        LinePool pool;
        LayoutResult backward;
        LayoutResult probe;
    } scratch;

    bool HasHighlight() const { return highlightStart >= 0 && highlightEnd >= 0; }
    void ClearHighlight() {
        highlightStart = -1;
        highlightEnd = -1;
    }
};

// pageStart / 1000; -1 when no book is open.
std::int32_t PageIndex(const Book& book, const Page& page);
// The book size / 1000, plus 1 for a remainder; 0 when no book is open.
std::int32_t PageCount(const Book& book);
// A book is open, pageStart is 0 and lies inside the book.
bool IsAtStart(const Book& book, const Page& page);
// A book is open and the page reaches the book's end.
bool IsAtEnd(const Book& book, const Page& page);

}  // namespace quillo
