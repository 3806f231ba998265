#include "layout/PageNavigation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/layout/LayoutTestSupport.h"

namespace quillo {
namespace {

using test::Cp;
using test::TempBook;

// Paragraphs "line NNN.\n" of ten bytes each: every one is a line of its own, so page boundaries
// are easy to predict.
NarrowString NumberedLines(int count) {
    NarrowString text;
    for (int i = 1; i <= count && i < 1000; ++i) {
        const std::string number = std::to_string(i);
        text += "line " + std::string(3 - number.size(), '0') + number + ".\n";
    }
    return text;
}

class Navigation : public testing::Test {
protected:
    void Open(const NarrowString& bytes) { temp_ = std::make_unique<TempBook>(bytes); }
    Book& TheBook() { return temp_ ? temp_->book : noBook_; }
    PageContext Context() {
        return {TheBook(), page, {widths, lineWidth, settings}, linesPerPage, &hooks, blankPageText};
    }
    std::vector<NarrowString> Shown() const {
        std::vector<NarrowString> texts;
        const std::size_t n = std::min<std::size_t>(std::max(1, linesPerPage), page.layout.lines.size());
        for (std::size_t i = 0; i < n; ++i) texts.push_back(page.layout.lines[i].text);
        return texts;
    }

    Page page;
    CharWidthTable widths = CharWidthTable::Uniform(1);
    std::int32_t lineWidth = 12;
    std::int32_t linesPerPage = 3;
    LayoutSettings settings;
    std::string blankPageText;
    std::vector<std::string> events;
    struct Hooks final : PageHooks {
        explicit Hooks(std::vector<std::string>& events) : events(events) {}
        void Repaint() override { events.push_back("repaint"); }
        std::vector<std::string>& events;
    } hooks{events};

private:
    Book noBook_;
    std::unique_ptr<TempBook> temp_;
};

TEST_F(Navigation, PageNumbersCountThousandByteUnits) {
    const struct {
        std::int32_t size;
        std::int32_t pageStart;
        std::int32_t shownPage;  // PageIndex + 1, as the status bar shows it
        std::int32_t count;
    } cases[] = {
        {2500, 0, 1, 3}, {2500, 999, 1, 3}, {2500, 1000, 2, 3}, {2500, 1999, 2, 3}, {2500, 2000, 3, 3},
        {2500, 2499, 3, 3}, {3000, 2999, 3, 3}, {3000, 0, 1, 3}, {3001, 3000, 4, 4}, {1, 0, 1, 1}, {0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        Open(NarrowString(static_cast<std::size_t>(c.size), 'x'));
        page.pageStart = c.pageStart;
        EXPECT_EQ(PageIndex(TheBook(), page) + 1, c.shownPage) << c.size << " at " << c.pageStart;
        EXPECT_EQ(PageCount(TheBook()), c.count) << c.size;
    }
}

TEST_F(Navigation, WithoutABookThereIsNoPageIndexNorCount) {
    EXPECT_EQ(PageIndex(TheBook(), page), -1);
    EXPECT_EQ(PageCount(TheBook()), 0);
    EXPECT_FALSE(IsAtStart(TheBook(), page));
    EXPECT_FALSE(IsAtEnd(TheBook(), page));
}

TEST_F(Navigation, StartAndEndOfTheBook) {
    const struct {
        std::int32_t size, pageStart, pageLength;
        bool atStart, atEnd;
    } cases[] = {
        {10, 0, 0, true, false}, {10, 0, 10, true, true}, {10, 5, 5, false, true},
        {10, 5, 2, false, false}, {0, 0, 0, false, true},  // an empty book has no start to be at
    };
    for (const auto& c : cases) {
        Open(NarrowString(static_cast<std::size_t>(c.size), 'x'));
        page.pageStart = c.pageStart;
        page.pageLength = c.pageLength;
        EXPECT_EQ(IsAtStart(TheBook(), page), c.atStart) << c.size << " " << c.pageStart << "+" << c.pageLength;
        EXPECT_EQ(IsAtEnd(TheBook(), page), c.atEnd) << c.size << " " << c.pageStart << "+" << c.pageLength;
    }
}

TEST_F(Navigation, PagingForwardCoversTheBookPageByPage) {
    Open(NumberedLines(12));
    AdvanceAndLayOut(Context());
    EXPECT_EQ(page.pageStart, 0);
    EXPECT_EQ(page.pageLength, 30);
    EXPECT_EQ(Shown(), (std::vector<NarrowString>{"line 001.", "line 002.", "line 003."}));
    // Only the page's lines are laid out, and two more: one that may stand in for a line without a
    // byte of its own, and one that shows the page is not the end of the window.
    EXPECT_EQ(page.layout.lines.size(), 5u);

    const std::int32_t expectedStarts[] = {30, 60, 90};
    for (const std::int32_t start : expectedStarts) {
        AdvanceAndLayOut(Context());
        EXPECT_EQ(page.pageStart, start);
        EXPECT_EQ(page.pageLength, 30);
        EXPECT_EQ(page.layout.lines[0].offsets[0], 0);  // offsets are relative to pageStart
    }
    EXPECT_EQ(Shown(), (std::vector<NarrowString>{"line 010.", "line 011.", "line 012."}));
    EXPECT_TRUE(IsAtEnd(TheBook(), page));

    // Next page on the last page changes nothing and does not repaint.
    events.clear();
    const LayoutResult before = page.layout;
    AdvanceAndLayOut(Context());
    EXPECT_EQ(page.pageStart, 90);
    EXPECT_EQ(page.layout, before);
    EXPECT_TRUE(events.empty());
}

TEST_F(Navigation, ATurnRepaintsOnceAndATurnThatCannotMoveDoesNot) {
    Open(NumberedLines(12));
    AdvanceAndLayOut(Context());
    events.clear();
    AdvanceAndLayOut(Context());
    EXPECT_EQ(page.pageStart, 30);
    EXPECT_EQ(events, std::vector<std::string>{"repaint"});
    events.clear();
    LayOutBackward(Context());
    EXPECT_EQ(page.pageStart, 0);
    EXPECT_EQ(events, std::vector<std::string>{"repaint"});
    // At the start a backward turn does nothing.
    events.clear();
    LayOutBackward(Context());
    EXPECT_EQ(page.pageStart, 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(Navigation, PagingBackwardTakesThePageFullThatEndsAtThePageStart) {
    Open(NumberedLines(12));
    page.pageStart = 60;
    AdvanceAndLayOut(Context());
    LayOutBackward(Context());
    EXPECT_EQ(page.pageStart, 30);
    EXPECT_EQ(page.pageLength, 30);
    EXPECT_EQ(Shown(), (std::vector<NarrowString>{"line 004.", "line 005.", "line 006."}));
    ASSERT_EQ(page.layout.lines.size(), 3u);  // the lines before the page are dropped
    EXPECT_EQ(page.layout.lines[0].offsets[0], 0);
    EXPECT_EQ(page.layout.lines[2].offsets.back(), 28);
    EXPECT_EQ(page.layout.lineEnds, (std::vector<std::int32_t>{10, 20, 30}));
    AdvanceAndLayOut(Context());
    EXPECT_EQ(page.pageStart, 60);
}

TEST_F(Navigation, PagingBackwardNearTheStartLandsOnTheFirstPageLaidOutForward) {
    Open(Cp("Первая строка.\nВторая.\nТретья.\nЧетвёртая.\n"));
    settings.smartText = true;
    lineWidth = 20;
    page.pageStart = 23;  // "Третья."
    AdvanceAndLayOut(Context());
    LayOutBackward(Context());
    EXPECT_EQ(page.pageStart, 0);
    EXPECT_EQ(Shown(), test::Cps({"   Первая строка.", "   Вторая.", "   Третья."}));
}

TEST_F(Navigation, APageTakesAsManyBytesAsItNeeds) {
    // A small font on a large screen: a thousand lines of ten bytes make one page, far more than
    // 1000 bytes; the page holds them all and the next one begins after them.
    Open(NumberedLines(999) + NumberedLines(999));
    linesPerPage = 1000;
    AdvanceAndLayOut(Context());
    EXPECT_EQ(page.pageLength, 10000);
    EXPECT_EQ(Shown().back(), "line 001.");  // the second run of numbers begins at line 1000
    AdvanceAndLayOut(Context());
    EXPECT_EQ(page.pageStart, 10000);
    EXPECT_EQ(Shown().front(), "line 002.");
    LayOutBackward(Context());
    EXPECT_EQ(page.pageStart, 0);
    EXPECT_EQ(page.pageLength, 10000);
}

TEST_F(Navigation, PagingBackwardOverAWindowThatFillsLessThanAPageDoesNotJumpToTheStart) {
    // More lines than the largest window holds: a page shows the window's lines and the next page
    // starts after it, and turning back lands on the window before, not on the book's start.
    NarrowString text;
    while (text.size() < 150000) text += "ab\n";
    Open(text);
    linesPerPage = 20000;
    page.pageStart = 60000;
    AdvanceAndLayOut(Context());
    EXPECT_EQ(page.pageLength, kMaxPageWindow);
    LayOutBackward(Context());
    EXPECT_EQ(page.pageStart, 60000 - kMaxPageWindow);
    EXPECT_EQ(page.pageLength, kMaxPageWindow);
    AdvanceAndLayOut(Context());
    EXPECT_EQ(page.pageStart, 60000);
}

TEST_F(Navigation, TheWindowCoversAPageOfTheNarrowestCharacters) {
    // A line of 12 pixels holds 12 one-pixel characters, or 3 of four pixels; the window is made
    // for the narrowest, with the byte a line always takes and its line feed, and never less than
    // a page number's 1000 bytes, nor more than the largest window.
    const struct {
        std::int32_t lineWidth;
        std::int32_t linesPerPage;
        std::int32_t narrowest;
        std::int32_t bytes;
    } cases[] = {
        {12, 3, 1, 1000},
        {12, 100, 1, 1400},
        {12, 100, 4, 1000},
        {400, 100, 4, 10200},
        {1900, 70, 4, 33390 > kMaxPageWindow ? kMaxPageWindow : 33390},
        {-5, 1000, 1, 2000},
    };
    for (const auto& c : cases) {
        CharWidthTable table = CharWidthTable::Uniform(c.narrowest * 3);
        table.SetWidth('i', c.narrowest);
        EXPECT_EQ(PageWindowBytes({table, c.lineWidth, settings}, c.linesPerPage), c.bytes) << c.lineWidth;
    }
}

TEST_F(Navigation, ACutLastLineIsRaggedAndAFullOneJustified) {
    // "aa bb cc dd ff ee" in lines of 8 pixels, laid out forward: "aa bb cc" | "dd ff" | "ee", the
    // second line ending at "ee" (offset 15) because "ee" does not fit after it. Turning back to a
    // page of one line from a page at "ee" shows "dd ff" justified, as going forward did; from a
    // page at "ff" (offset 12, where a find may start a page) the line "dd" was cut short by the
    // page and stays ragged, as does the end of a paragraph. (A line feed that does not end a
    // sentence joins two lines of a paragraph.)
    settings.justify = true;
    lineWidth = 8;
    linesPerPage = 1;
    const struct {
        const char* book;
        std::int32_t pageStart;
        const char* previous;
        std::int32_t spread;  // of the previous page's one line
    } cases[] = {
        {"aa bb cc dd ff ee", 15, "dd ff", 3},
        {"aa bb cc dd ff ee", 12, "dd", 0},
        {"aa bb cc dd ff.\nee", 16, "dd ff.", 0},  // a line feed after a sentence ends the paragraph
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.book);
        Open(c.book);
        page.pageStart = c.pageStart;
        page.pageLength = 0;
        AdvanceAndLayOut(Context());
        LayOutBackward(Context());
        ASSERT_EQ(Shown(), std::vector<NarrowString>{c.previous});
        EXPECT_EQ(page.layout.lines[0].spread, c.spread);
    }
    // Going forward, the line is justified the same way, and the book's last line is ragged.
    Open("aa bb cc dd ff ee");
    page.pageStart = 8;
    page.pageLength = 0;
    AdvanceAndLayOut(Context());
    EXPECT_EQ(page.layout.lines[0].spread, 3);
    AdvanceAndLayOut(Context());
    EXPECT_EQ(Shown(), std::vector<NarrowString>{"ee"});
    EXPECT_EQ(page.layout.lines[0].spread, 0);
    // A window cut short of a full page ends ragged too.
    linesPerPage = 3;
    page.pageStart = 0;
    page.pageLength = 0;
    AdvanceAndLayOut(Context());
    EXPECT_EQ(page.layout.lines.back().spread, 0);
}

TEST_F(Navigation, ThePreviousPageEndsWithAHyphenWhenTheBoundarySplitsAWordAfterAVowel) {
    const struct {
        const char* before;  // the text before the page start
        const char* after;   // the page
        const char* lastLine;
    } cases[] = {
        {"abc.\nмы моло", "ко.", "мы моло-"},
        {"abc.\nмы молок", "о.", "мы молок"},   // after a consonant: no split assumed
        {"abc.\nмы моло", " ко.", "мы моло"},   // the page starts with a blank
        {"abc.\nмы моло", "1.", "мы моло"},     // the page starts with no letter
        {"abc.\nwe ta", "ke.", "we ta-"},       // the boundary test knows Latin letters too
    };
    linesPerPage = 1;
    for (const auto& c : cases) {
        const NarrowString before = Cp(c.before);
        Open(before + Cp(c.after));
        page.pageStart = static_cast<std::int32_t>(before.size());
        page.pageLength = 0;
        LayOutBackward(Context());
        EXPECT_EQ(page.pageStart, 5) << c.before << "|" << c.after;
        EXPECT_EQ(Shown(), std::vector<NarrowString>{Cp(c.lastLine)}) << c.before << "|" << c.after;
    }
}

TEST_F(Navigation, TheHyphenTestReadsTheNextByteInTheBooksCodePage) {
    // "мы моло|ко." in KOI8-R: the page starts with the KOI8-R byte of "к".
    const NarrowString cp1251 = Cp("abc.\nмы молоко.");
    NarrowString koi8;
    for (const char c : cp1251) {
        for (int b = 0; b < 256; ++b) {
            if (EncodeWorking(DecodeByte(kKoi8r, static_cast<std::uint8_t>(b))) == static_cast<std::uint8_t>(c)) {
                koi8.push_back(static_cast<char>(b));
                break;
            }
        }
    }
    ASSERT_EQ(koi8.size(), cp1251.size());
    Open(koi8);
    SetSourceCodePage(TheBook(), kKoi8r);
    linesPerPage = 1;
    page.pageStart = 12;
    LayOutBackward(Context());
    EXPECT_EQ(Shown(), std::vector<NarrowString>{Cp("мы моло-")});
}

TEST_F(Navigation, AFirstPageStartsAParagraphWhenALineFeedPrecedesItsBlanks) {
    settings.smartText = true;
    lineWidth = 20;
    linesPerPage = 1;
    const NarrowString blanks(60, ' ');
    const struct {
        NarrowString book;
        std::int32_t pageStart;
        NarrowString firstLine;
    } cases[] = {
        {"xx.\n \t yy zz", 0, "   xx."},
        {"xx.\n \t yy zz", 7, "   yy zz"},        // a line feed, then blanks
        {"xx.\n \t yy zz", 10, "zz"},            // inside a paragraph
        {"xx.\r\n\r\nyy zz", 7, "   yy zz"},      // carriage returns count as blanks
        {blanks + "yy", 60, "   yy"},             // 50 blanks and nothing else
    };
    for (const auto& c : cases) {
        Open(c.book);
        page.pageStart = c.pageStart;
        Relayout(Context());
        EXPECT_EQ(Shown(), std::vector<NarrowString>{c.firstLine}) << c.pageStart;
    }
}

TEST_F(Navigation, GoToOffsetStartsThePageAtTheWordThatHoldsTheTarget) {
    const NarrowString xs(100, 'x');
    const struct {
        const char* name;
        NarrowString book;
        std::int32_t target;
        std::int32_t pageStart;  // -1: ignored, the page stays at 3
    } cases[] = {
        {"middle of a word", "hello world again", 8, 6},
        {"directly after a blank", "hello world again", 6, 6},
        {"after a line feed", "hello\nworld", 8, 6},
        {"at the book's end", "hello world again", 17, 12},
        {"beyond the book's end", "hello world again", 18, -1},
        {"negative", "hello world again", -1, -1},
        {"50 bytes without a blank", "ab " + xs, 80, 30},
        {"a blank just beyond the 50 bytes", "ab " + xs, 53, 3},
        {"within the first 50 bytes without a blank", xs, 20, 0},
        {"no blank at all", xs, 60, 10},
        {"an empty book", "", 0, -1},
    };
    for (const auto& c : cases) {
        Open(c.book);
        page.pageStart = 3;
        page.pageLength = 0;
        events.clear();
        GoToOffset(Context(), c.target);
        if (c.pageStart < 0) {
            EXPECT_EQ(page.pageStart, 3) << c.name;
            EXPECT_TRUE(events.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(page.pageStart, c.pageStart) << c.name;
        EXPECT_EQ(events, std::vector<std::string>{"repaint"}) << c.name;
        ASSERT_FALSE(page.layout.lines.empty()) << c.name;
        EXPECT_EQ(page.layout.lines[0].text[0], c.book[static_cast<std::size_t>(c.pageStart)]) << c.name;
    }
}

TEST_F(Navigation, WithoutABookNothingIsReadAndOnlyTheForwardLayoutRepaints) {
    page.layout.lines.push_back({"stale", {0, 1, 2, 3, 4}});
    page.layout.lineEnds.push_back(5);
    AdvanceAndLayOut(Context());
    EXPECT_EQ(events, std::vector<std::string>{"repaint"});
    EXPECT_EQ(page.layout.lines.size(), 1u);  // the last page laid out stays on screen
    events.clear();
    LayOutBackward(Context());
    GoToOffset(Context(), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(Navigation, WithoutABookThePageShowsTheBlankPageTextUntilABookIsLaidOut) {
    blankPageText = "Welcome to the reader\nNo book is open.";
    lineWidth = 12;
    linesPerPage = 5;
    settings = {true, true, true};  // the blank page is laid out plainly all the same
    AdvanceAndLayOut(Context());
    EXPECT_TRUE(page.blankPage);
    EXPECT_EQ(Shown(), (std::vector<NarrowString>{"Welcome to", "the reader", "No book is", "open."}));
    // Laid out again for another size, as after a resize.
    lineWidth = 30;
    Relayout(Context());
    EXPECT_EQ(Shown(), (std::vector<NarrowString>{"Welcome to the reader", "No book is open."}));
    // A book replaces it; closed, its last page stays until the next book.
    settings = {};
    Open(NumberedLines(3));
    AdvanceAndLayOut(Context());
    EXPECT_FALSE(page.blankPage);
    EXPECT_EQ(Shown().front(), "line 001.");
    Book closed;
    const PageContext noBook{closed, page, {widths, lineWidth, settings}, linesPerPage, &hooks, blankPageText};
    AdvanceAndLayOut(noBook);
    EXPECT_EQ(Shown().front(), "line 001.");
}

TEST_F(Navigation, AnEmptyBookShowsAnEmptyPageNotTheLinesOfTheLastOne) {
    Open("");
    page.layout.lines.push_back({"stale", {0, 1, 2, 3, 4}});
    page.layout.lineEnds.push_back(5);
    page.highlightStart = 0;
    page.highlightEnd = 2;
    AdvanceAndLayOut(Context());
    EXPECT_TRUE(page.layout.lines.empty());
    EXPECT_FALSE(page.HasHighlight());
    EXPECT_EQ(page.pageStart, 0);
    EXPECT_EQ(events, std::vector<std::string>{"repaint"});
    LayOutBackward(Context());
    EXPECT_EQ(page.pageStart, 0);
}

TEST_F(Navigation, AStoredPageStartOutsideTheBookIsBroughtIntoRange) {
    Open(NumberedLines(12));
    const struct {
        std::int32_t stored;
        std::int32_t pageStart;
        const char* firstLine;
    } cases[] = {
        {5000, 90, "line 010."},  // the book shrank: its last page
        {120, 90, "line 010."},   // exactly at the end: the last page too
        {-40, 0, "line 001."},
    };
    for (const auto& c : cases) {
        page.pageStart = c.stored;
        page.pageLength = 0;
        AdvanceAndLayOut(Context());
        EXPECT_EQ(page.pageStart, c.pageStart) << c.stored;
        ASSERT_FALSE(page.layout.lines.empty()) << c.stored;
        EXPECT_EQ(page.layout.lines[0].text, c.firstLine) << c.stored;
        EXPECT_GT(page.pageLength, 0);
    }
    page.pageStart = 5000;
    page.pageLength = 0;
    LayOutBackward(Context());
    EXPECT_EQ(page.pageStart, 90);  // the page-full that ends at the book's end
}

TEST_F(Navigation, GoingToTheEndOfABookThatEndsInABlankShowsItsLastPage) {
    Open("abc def ");
    page.layout.lines.push_back({"stale", {0, 1, 2, 3, 4}});
    GoToOffset(Context(), 8);
    EXPECT_EQ(page.pageStart, 0);
    EXPECT_EQ(Shown(), std::vector<NarrowString>{"abc def"});
}

TEST_F(Navigation, APageWithoutRoomForOneLineShowsOne) {
    Open(NumberedLines(12));
    linesPerPage = 0;
    AdvanceAndLayOut(Context());
    EXPECT_EQ(page.pageLength, 10);
    AdvanceAndLayOut(Context());
    EXPECT_EQ(page.pageStart, 10);
    LayOutBackward(Context());
    EXPECT_EQ(page.pageStart, 0);
}

TEST_F(Navigation, OneLinePagesMoveOnPastASmartIndentWithoutRoomForItsWord) {
    // The first line of the paragraph holds only the indent and covers no byte.
    Open("abcdefghij klmno");
    settings.smartText = true;
    lineWidth = 5;
    linesPerPage = 1;
    AdvanceAndLayOut(Context());
    EXPECT_EQ(Shown(), std::vector<NarrowString>{"abcde"});
    std::vector<std::int32_t> starts{page.pageStart};
    for (int turn = 0; turn < 20 && !IsAtEnd(TheBook(), page); ++turn) {
        AdvanceAndLayOut(Context());
        starts.push_back(page.pageStart);
    }
    EXPECT_EQ(starts, (std::vector<std::int32_t>{0, 5, 10, 11}));
    EXPECT_TRUE(IsAtEnd(TheBook(), page));
}

TEST_F(Navigation, EveryLayoutClearsTheHighlightAndRelayoutKeepsThePageStart) {
    Open(NumberedLines(12));
    page.pageStart = 30;
    AdvanceAndLayOut(Context());
    page.highlightStart = 2;
    page.highlightEnd = 5;
    Relayout(Context());
    EXPECT_EQ(page.pageStart, 30);
    EXPECT_FALSE(page.HasHighlight());
    page.highlightStart = 2;
    page.highlightEnd = 5;
    LayOutBackward(Context());
    EXPECT_FALSE(page.HasHighlight());
}

// Every shown character that is not a space or a hyphen is the book byte its offset names.
void ExpectLinesShowTheBook(const Page& page, std::int32_t linesPerPage, const NarrowString& book) {
    const std::size_t shown = std::min<std::size_t>(static_cast<std::size_t>(linesPerPage), page.layout.lines.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const LayoutLine& line = page.layout.lines[i];
        for (std::size_t j = 0; j < line.text.size(); ++j) {
            ASSERT_GE(line.offsets[j], 0) << "page " << page.pageStart << " line " << i;
            ASSERT_LT(line.offsets[j], page.pageLength) << "page " << page.pageStart << " line " << i;
            const char c = line.text[j];
            if (c == ' ' || c == '-') continue;
            ASSERT_EQ(c, book[static_cast<std::size_t>(page.pageStart + line.offsets[j])])
                << "page " << page.pageStart << " line " << i;
        }
    }
}

TEST_F(Navigation, PagesForwardTileTheBookAndPagesBackwardShowWhatPrecedes) {
    NarrowString prose;
    for (int i = 0; i < 40; ++i) {
        prose += Cp("     Старый паромщик неторопливо готовил лодку, проверяя вёсла и верёвки. "
                    "Здравствуйте, сказал путник, подходя к самому берегу.\r\n");
    }
    Open(prose);
    settings = {true, true, true};
    widths = CharWidthTable::Uniform(7);
    lineWidth = 200;
    linesPerPage = 7;
    AdvanceAndLayOut(Context());
    int pages = 1;
    while (!IsAtEnd(TheBook(), page)) {
        ExpectLinesShowTheBook(page, linesPerPage, prose);
        const std::int32_t expectedNext = page.pageStart + page.pageLength;
        ASSERT_GT(page.pageLength, 0);
        AdvanceAndLayOut(Context());
        ASSERT_EQ(page.pageStart, expectedNext);
        ASSERT_LT(++pages, 1000);
    }
    EXPECT_GT(pages, 20);
    while (!IsAtStart(TheBook(), page)) {
        const std::int32_t here = page.pageStart;
        LayOutBackward(Context());
        ASSERT_LT(page.pageStart, here);
        if (page.pageStart > 0) {
            EXPECT_EQ(page.pageStart + page.pageLength, here);
        }
        ExpectLinesShowTheBook(page, linesPerPage, prose);
        ASSERT_GT(--pages, -1000);
    }
}

}  // namespace
}  // namespace quillo

namespace quillo {
namespace {

NarrowString ReadSampleBook(const char* name) {
    NarrowString text;
    if (std::FILE* in = std::fopen((std::string(QUILLO_SOURCE_DIR) + "/samples/" + name).c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
        std::fclose(in);
    }
    return text;
}

// Over hard-wrapped prose, whose line feeds join the lines of a paragraph, in a window large for
// its page: every page turned back to from the next is the page that was shown going forward.
TEST_F(Navigation, PagingBackFromTheNextPageReturnsToTheSamePage) {
    NarrowString text;
    const NarrowString stories = ReadSampleBook("russian-cp1251.txt") + "\r\n" + ReadSampleBook("english.txt") + "\r\n";
    while (text.size() < 60000) text += stories;
    Open(text);
    widths = CharWidthTable::Uniform(7);
    for (int b = 0xC0; b <= 0xFF; ++b) widths.SetWidth(static_cast<std::uint8_t>(b), 6 + b % 4);
    widths.SetWidth(' ', 3);
    widths.SetWidth('i', 3);
    widths.SetWidth('.', 3);
    settings = {true, true, true};
    for (const std::int32_t width : {200, 446, 1500}) {
        SCOPED_TRACE(width);
        lineWidth = width;
        linesPerPage = 35;
        page = {};
        AdvanceAndLayOut(Context());
        std::vector<std::pair<std::int32_t, std::int32_t>> pages;
        while (!IsAtEnd(TheBook(), page)) {
            pages.emplace_back(page.pageStart, page.pageLength);
            AdvanceAndLayOut(Context());
        }
        ASSERT_GT(pages.size(), 10u);
        for (std::size_t i = pages.size() - 1; i > 0; --i) {
            page.pageStart = pages[i].first;
            page.pageLength = 0;
            AdvanceAndLayOut(Context());
            LayOutBackward(Context());
            ASSERT_EQ(std::make_pair(page.pageStart, page.pageLength), pages[i - 1]) << "back from " << pages[i].first;
        }
    }
}

}  // namespace
}  // namespace quillo
