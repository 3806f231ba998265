// Page navigation: turning forward and backward, laying the same page out again and jumping to an
// offset. Each operation works on what the reader window owns (the book, the page, the width
// table and the text settings) and on the page geometry of the moment, handed in as a
// PageContext that the window builds whenever it calls. What the window itself must do after a
// layout (repaint) it is asked through PageHooks, which the reader's services implement, so that a
// layout and a command ask for a repaint the same way.
#pragma once

#include <cstdint>
#include <string_view>

#include "layout/LineFormat.h"
#include "layout/Page.h"
#include "text/Book.h"

namespace quillo {

class PageHooks {
public:
    // Every layout ends with a complete repaint of the window (which also drops any pending
    // status-only repaint).
    virtual void Repaint() = 0;

protected:
    ~PageHooks() = default;
};

struct PageContext {
    Book& book;
    Page& page;
    LineFormat format;               // width table, line width, hyphenate/justify/smart
    std::int32_t linesPerPage = 1;   // taken as 1 when smaller: a page always shows one line
    PageHooks* hooks = nullptr;  // none: nothing is repainted
    // cp1251 text shown on the page while no book is open, laid out ragged like a book's first
    // page; empty for an empty page.
    std::string_view blankPageText = {};
};

// The bytes of book text one page is laid out from: enough for linesPerPage lines of the line
// width even if every character were the font's narrowest, so that a page is full at any size of
// screen and font, and at least the 1000 bytes of a page number; at most kMaxPageWindow, which
// keeps a page turn quick on the largest screens.
std::int32_t PageWindowBytes(const LineFormat& format, std::int32_t linesPerPage);

// Lays out the page that begins where the shown one ends (pageStart + pageLength); with pageLength
// 0 that is the page at pageStart itself. Does nothing on the last page. With no book open it lays
// out the blank page's text instead, unless the page still shows the lines of a book that was
// closed; either way it repaints. A pageStart outside the
// book (a state file written before the book shrank) is first brought into range; a page laid out
// afresh at the very end of the book shows the book's last page.
void AdvanceAndLayOut(const PageContext& context);
// Lays out the page-full of lines that ends at pageStart. Does nothing at the book's start.
void LayOutBackward(const PageContext& context);
// The same page start laid out again.
void Relayout(const PageContext& context);
// Starts the page at the word that holds target (at most 50 bytes back) and lays it out. A target
// outside [0, book size] is ignored.
void GoToOffset(const PageContext& context, std::int32_t target);

}  // namespace quillo
