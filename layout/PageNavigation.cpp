#include "layout/PageNavigation.h"

#include <algorithm>

#include "layout/Justification.h"
#include "layout/LineBreaker.h"
#include "text/CharClasses.h"

namespace quillo {
namespace {

void Repaint(const PageContext& context) {
    if (context.hooks) context.hooks->Repaint();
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

// Whether the text after `before` (the normalised bytes that lead up to a position) begins a
// paragraph: the last byte of them that is not a space, tab or carriage return is a line feed; the
// book's start and a stretch of blanks alone count as a paragraph start too. The bytes are read and
// normalised with the window after them, so a line feed that joins two lines of a paragraph there
// does not start one, just as in the window before.
bool EndsParagraph(std::string_view before) {
    for (std::size_t i = before.size(); i-- > 0;) {
        const char c = before[i];
        if (c == ' ' || c == '\t' || c == '\r') continue;
        return c == '\n';
    }
    return true;
}

// Reads the window into the page's own buffers and gives its normalised text, which stays valid
// until the next read.
std::string_view ReadLayoutWindow(Book& book, Page& page, std::int32_t offset, std::int32_t length) {
    Page::Scratch& scratch = page.scratch;
    ReadTextWindow(book, offset, length, scratch.bytes);
    // Assigned from a pointer, which reuses the string's storage (from iterators it makes a new one).
    scratch.text.assign(reinterpret_cast<const char*>(scratch.bytes.data()), scratch.bytes.size());
    NormalizeLineBreaks(scratch.text);
    return scratch.text;
}

void StartLayout(Page& page) {
    page.scratch.pool.Recycle(page.layout);
    page.ClearHighlight();
    page.pageLength = 0;
    page.blankPage = false;
}

// The text of the page without a book, laid out afresh for the screen and font of the moment;
// ragged, without hyphens and with its own indents, whatever the book's settings are.
void LayOutBlankPage(const PageContext& context) {
    Page& page = context.page;
    if (context.blankPageText.empty() || (!page.layout.lines.empty() && !page.blankPage)) return;
    const LineFormat format{context.format.widths, context.format.lineWidth, LayoutSettings{}};
    LayOutWindow(context.blankPageText, true, false, format,
                 static_cast<std::size_t>(std::max<std::int32_t>(1, context.linesPerPage)), page.layout,
                 page.scratch.pool);
    page.ClearHighlight();
    page.blankPage = true;
}

// The bytes read after the start of the next page when laying out backwards: the word there tells
// whether the previous page's last line was full.
constexpr std::int32_t kContinuationBytes = 64;

// Whether the last line of a backward window, which ends only because the window ends at the
// page start, is a full line of its paragraph: laid out forward from where it begins, with the
// text after the window (text holds both, window ending at windowSize), it would end there or
// before. Then it is justified like every full line; a paragraph that ends with it, or room for
// the next word, leaves it ragged.
bool LastLineIsFull(const LayoutResult& layout, std::string_view text, std::size_t windowSize,
                    const LineFormat& format, Page::Scratch& scratch) {
    if (layout.lines.empty() || text.size() <= windowSize) return false;
    const std::size_t c = layout.lines.size();
    const auto lineStart = static_cast<std::size_t>(c >= 2 ? layout.lineEnds[c - 2] : 0);
    if (lineStart >= windowSize) return false;
    const bool startsParagraph = lineStart > 0 && text[lineStart - 1] == '\n';
    LayoutResult& line = scratch.probe;
    LayOutWindow(text.substr(lineStart), startsParagraph, false, format, 1, line, scratch.pool);
    return !line.lineEnds.empty() && static_cast<std::size_t>(line.lineEnds[0]) <= windowSize - lineStart;
}

}  // namespace

std::int32_t PageWindowBytes(const LineFormat& format, std::int32_t linesPerPage) {
    // No line holds more bytes than the line width over the narrowest character, plus the one a
    // line always takes and its line feed. Characters without width (none in a real font's
    // printable range) are left out, or the bound would be none.
    std::int32_t narrowest = 0;
    for (int b = 0x20; b < CharWidthTable::kEntries; ++b) {
        const std::int32_t w = format.widths.Width(static_cast<std::uint8_t>(b));
        if (w > 0 && (narrowest == 0 || w < narrowest)) narrowest = w;
    }
    if (narrowest == 0) return kPageWindow;
    const std::int64_t perLine = std::max<std::int64_t>(0, format.lineWidth) / narrowest + 2;
    const std::int64_t bytes = perLine * std::max<std::int32_t>(1, linesPerPage);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(bytes, kPageWindow, kMaxPageWindow));
}

void AdvanceAndLayOut(const PageContext& context) {
    Book& book = context.book;
    Page& page = context.page;
    if (!HasOpenBook(book)) {
        LayOutBlankPage(context);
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
    // A window large enough for the whole page, whatever the size of the screen and the font, so
    // that the page ends at its bottom line unless the book ends first. Only the page's lines are
    // laid out, and one more for a smart indent that gives way (below), and one to know the page
    // is not the window's last line.
    const std::int32_t linesPerPage = std::max<std::int32_t>(1, context.linesPerPage);
    const std::int32_t n = std::min(book.Size() - page.pageStart, PageWindowBytes(context.format, linesPerPage));
    // The 50 bytes before the page come in the same read: they tell whether the page begins a
    // paragraph, and give the line breaks at the page's start the context they had in the window
    // of the page before.
    const std::int32_t behind = std::min(page.pageStart, kLookBehindWindow);
    const std::string_view text = ReadLayoutWindow(book, page, page.pageStart - behind, behind + n);
    const std::string_view window = text.substr(static_cast<std::size_t>(std::min<std::int64_t>(behind, text.size())));
    const bool startsParagraph = EndsParagraph(text.substr(0, text.size() - window.size()));
    LayOutWindow(window, startsParagraph, false, context.format, static_cast<std::size_t>(linesPerPage) + 2,
                 page.layout, page.scratch.pool);

    std::size_t shown = ShownLines(context);
    if (shown > 0) {
        // Only a smart indent with no room for the first word after it makes a line that covers
        // no byte. On a one-line page it would be shown again at every turn, so it gives way to
        // the line that holds the word.
        LayoutResult& layout = page.layout;
        while (layout.lineEnds[shown - 1] == 0 && layout.lines.size() > shown) {
            page.scratch.pool.Recycle(std::move(layout.lines.front()));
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
    // The window before the page, as large as a forward page's, and a few bytes after it in the
    // same read: they are normalised with it, as a forward window holding both would be, and tell
    // whether the window's last line was full.
    const std::int32_t windowBytes = PageWindowBytes(context.format, context.linesPerPage);
    const std::int32_t windowStart = std::max(0, page.pageStart - windowBytes);
    const std::int32_t after = std::min(book.Size() - page.pageStart, kContinuationBytes);
    const std::string_view text = ReadLayoutWindow(book, page, windowStart, page.pageStart - windowStart + after);
    const std::string_view window = text.substr(0, static_cast<std::size_t>(page.pageStart - windowStart));
    const std::string_view continuation = text.substr(window.size());

    // A letter at the page start right after a vowel is taken to split a word there.
    const bool hyphenAtWindowEnd = !continuation.empty() && !window.empty() &&
                                   IsLetter(static_cast<std::uint8_t>(continuation[0])) &&
                                   IsVowel(static_cast<std::uint8_t>(window.back()));
    LayoutResult& layout = page.scratch.backward;
    LayOutWindow(window, false, hyphenAtWindowEnd, context.format, 0, layout, page.scratch.pool);
    if (context.format.settings.justify && !window.empty() && window.back() != '\n' &&
        LastLineIsFull(layout, text, window.size(), context.format, page.scratch)) {
        JustifyLine(layout.lines.back(), context.format.widths, context.format.lineWidth);
    }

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
    for (std::ptrdiff_t i = 0; i < dropped; ++i) page.scratch.pool.Recycle(std::move(layout.lines[static_cast<std::size_t>(i)]));
    layout.lines.erase(layout.lines.begin(), layout.lines.begin() + dropped);
    layout.lineEnds.erase(layout.lineEnds.begin(), layout.lineEnds.begin() + dropped);
    // Offsets and line ends alike become relative to the new pageStart, as after a forward layout.
    for (LayoutLine& line : layout.lines) {
        for (std::int16_t& offset : line.offsets) offset = static_cast<std::int16_t>(offset - shift);
    }
    for (std::int32_t& end : layout.lineEnds) end -= shift;
    // The page keeps the lines; the empty layout it had keeps its storage for the next turn back.
    std::swap(page.layout, layout);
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
