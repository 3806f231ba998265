#include "layout/PageNavigation.h"

#include <algorithm>

#include "layout/LineBreaker.h"
#include "text/CharClasses.h"

namespace quillo {
namespace {

void Repaint(const PageContext& context) {
    if (context.hooks && context.hooks->repaint) context.hooks->repaint();
}

std::size_t ShownLines(const PageContext& context) {
    return std::min<std::size_t>(static_cast<std::size_t>(std::max<std::int32_t>(1, context.linesPerPage)),
                                 context.page.layout.lines.size());
}

// Brings a position that does not lie in the book, such as one read from a state file written
// before the book shrank, into range, so that no window is read at a negative offset or length.
void BringIntoRange(const Book& book, Page& page) {
    const std::int32_t size = book.Size();
    if (page.pageStart < 0 || page.pageStart > size) {
        page.pageStart = std::clamp<std::int32_t>(page.pageStart, 0, size);
        page.pageLength = 0;
    }
    page.pageLength = std::clamp<std::int32_t>(page.pageLength, 0, size - page.pageStart);
}

// Whether the byte at offset begins a paragraph: the last byte before it that is not a space, tab
// or carriage return, among the 50 before it, is a line feed; the book's start and a stretch of
// blanks alone count as a paragraph start too.
bool StartsParagraphAt(Book& book, std::int32_t offset) {
    if (offset <= 0) return true;
    const std::int32_t n = std::min(offset, kLookBehindWindow);
    const NarrowString before = ReadTextWindow(book, offset - n, n);
    for (std::size_t i = before.size(); i-- > 0;) {
        const char c = before[i];
        if (c == ' ' || c == '\t' || c == '\r') continue;
        return c == '\n';
    }
    return true;
}

NarrowString ReadLayoutWindow(Book& book, std::int32_t offset, std::int32_t length) {
    NarrowString window = ReadTextWindow(book, offset, length);
    NormalizeLineBreaks(window);
    return window;
}

void StartLayout(Page& page) {
    page.layout.Clear();
    page.ClearHighlight();
    page.pageLength = 0;
}

}  // namespace

void AdvanceAndLayOut(const PageContext& context) {
    Book& book = context.book;
    Page& page = context.page;
    if (!HasOpenBook(book)) {
        Repaint(context);
        return;
    }
    BringIntoRange(book, page);
    if (IsAtEnd(book, page)) {
        if (page.pageLength > 0) return;  // the last page is shown; there is no next one
        // A page laid out afresh at the very end would show nothing, or the lines of whatever
        // was laid out before: an empty book shows an empty page, any other the book's last page.
        if (book.Size() == 0) {
            StartLayout(page);
            Repaint(context);
        } else {
            LayOutBackward(context);
        }
        return;
    }

    page.pageStart += page.pageLength;
    StartLayout(page);
    const std::int32_t n = std::min(book.Size() - page.pageStart, kPageWindow);
    const NarrowString window = ReadLayoutWindow(book, page.pageStart, n);
    const bool startsParagraph = StartsParagraphAt(book, page.pageStart);
    page.layout = LayOutWindow(window, startsParagraph, false, context.format);

    std::size_t shown = ShownLines(context);
    if (shown > 0) {
        // Only a smart indent with no room for the first word after it makes a line that covers
        // no byte. On a one-line page it would be shown again at every turn, so it gives way to
        // the line that holds the word.
        LayoutResult& layout = page.layout;
        while (layout.lineEnds[shown - 1] == 0 && layout.lines.size() > shown) {
            layout.lines.erase(layout.lines.begin());
            layout.lineEnds.erase(layout.lineEnds.begin());
        }
        page.pageLength = layout.lineEnds[shown - 1];
    }
    Repaint(context);
}

void LayOutBackward(const PageContext& context) {
    Book& book = context.book;
    Page& page = context.page;
    if (!HasOpenBook(book)) return;
    BringIntoRange(book, page);
    if (IsAtStart(book, page)) return;

    StartLayout(page);
    const std::int32_t windowStart = std::max(0, page.pageStart - kPageWindow);
    const NarrowString window = ReadLayoutWindow(book, windowStart, page.pageStart - windowStart);

    // A letter at the page start right after a vowel is taken to split a word there.
    bool hyphenAtWindowEnd = false;
    if (page.pageStart < book.Size() && !window.empty()) {
        const NarrowString next = ReadTextWindow(book, page.pageStart, 1);
        hyphenAtWindowEnd = next.size() == 1 && IsLetter(static_cast<std::uint8_t>(next[0])) &&
                            IsVowel(static_cast<std::uint8_t>(window.back()));
    }
    LayoutResult layout = LayOutWindow(window, false, hyphenAtWindowEnd, context.format);

    const std::size_t f = static_cast<std::size_t>(std::max<std::int32_t>(1, context.linesPerPage));
    const std::size_t c = layout.lines.size();
    if (c <= f) {
        // The whole window fits on one page. Laid out forward from the window's start it is
        // exactly that page: the book's first page when the window begins the book, and
        // otherwise a page of 1000 bytes that are too few to fill it (a small font on a large
        // screen), which must not jump to the book's start.
        page.pageStart = windowStart;
        page.pageLength = 0;
        AdvanceAndLayOut(context);
        return;
    }

    page.pageLength = layout.lineEnds[c - 1] - layout.lineEnds[c - f - 1];
    page.pageStart -= page.pageLength;
    const std::int32_t shift = page.pageStart - windowStart;
    const auto dropped = static_cast<std::ptrdiff_t>(c - f);
    layout.lines.erase(layout.lines.begin(), layout.lines.begin() + dropped);
    layout.lineEnds.erase(layout.lineEnds.begin(), layout.lineEnds.begin() + dropped);
    // Offsets and line ends alike become relative to the new pageStart, as after a forward layout.
    for (LayoutLine& line : layout.lines) {
        for (std::int16_t& offset : line.offsets) offset = static_cast<std::int16_t>(offset - shift);
    }
    for (std::int32_t& end : layout.lineEnds) end -= shift;
    page.layout = std::move(layout);
    Repaint(context);
}

void Relayout(const PageContext& context) {
    context.page.pageLength = 0;
    AdvanceAndLayOut(context);
}

void GoToOffset(const PageContext& context, std::int32_t target) {
    Book& book = context.book;
    if (!HasOpenBook(book) || book.Size() == 0 || target < 0 || target > book.Size()) return;
    const std::int32_t from = std::max(0, target - kLookBehindWindow);
    const NarrowString before = ReadTextWindow(book, from, target - from);
    std::int32_t start = from;
    for (std::size_t j = before.size(); j-- > 0;) {
        const char c = before[j];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            start = from + static_cast<std::int32_t>(j) + 1;
            break;
        }
    }
    context.page.pageStart = start;
    Relayout(context);
}

}  // namespace quillo
