// The reading commands alone, over a reader without a window: what Find next shows and says, the
// bookmark and read-mark commands, and going to a book offset. The dialogs and the whole path
// through the window are tested with the reader (FindCommandsTest, BookmarkCommandsTest).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reading/BookmarkCommands.h"
#include "reading/FindCommands.h"
#include "reading/ReadingNavigation.h"
#include "tests/app/TestFiles.h"
#include "tests/testing/BookTexts.h"
#include "tests/testing/FakeReader.h"

namespace quillo::testing {
namespace {

using Calls = std::vector<std::string>;

class ReadingCommands : public ::testing::Test {
protected:
    // The book written and opened at its first page, with the calls of opening it forgotten.
    void Open(const std::string& bytes) {
        WriteBytes(folder_.Native("book.txt"), bytes);
        ASSERT_TRUE(reader_.Open(folder_.Native("book.txt")));
    }
    ReaderContext Context() { return reader_.Context(); }
    std::pair<std::int32_t, std::int32_t> Highlight() const {
        const Page& page = reader_.page;
        if (!page.HasHighlight()) return {-1, -1};
        return {page.pageStart + page.highlightStart, page.pageStart + page.highlightEnd};
    }
    bool PageHolds(std::int32_t start, std::int32_t end) const {
        const Page& page = reader_.page;
        return page.pageStart <= start && end <= page.pageStart + page.pageLength;
    }

    TempFolder folder_;
    FakeReader reader_;
};

TEST_F(ReadingCommands, FindNextHighlightsAHitOnThePageInPlaceAndTurnsToOneBeyondIt) {
    std::string book = NumberedWords(20000);
    book.replace(100, 4, "mark");
    book.replace(15000, 4, "mark");
    Open(book);
    reader_.settings.findText = "mark";
    ASSERT_GT(reader_.page.pageLength, 104);

    ReaderContext context = Context();
    FindNext(context);
    EXPECT_EQ(Highlight(), std::make_pair(100, 104));
    EXPECT_EQ(reader_.page.pageStart, 0);
    EXPECT_EQ(reader_.findCursor, 101);
    EXPECT_EQ(reader_.services.Take(), Calls{"repaint"});

    // The next hit is off the page: the page starts at the word 20 bytes before it.
    FindNext(context);
    EXPECT_EQ(Highlight(), std::make_pair(15000, 15004));
    EXPECT_EQ(reader_.page.pageStart, 14980);
    EXPECT_EQ(reader_.services.Take(), (Calls{"repaint", "repaint"}));
}

TEST_F(ReadingCommands, FindNextSaysWhatItDidNotFindAndLeavesThePage) {
    struct Case {
        const char* stored;
        const char* typed;  // as the user typed it in this run; "" after a restart
        const char* message;
    };
    const Case cases[] = {
        {"", "", "message Empty search string can't be found"},
        {"zzz", "", "message Search string \"zzz\" not found."},
        {"zzz", "ZzZ", "message Search string \"ZzZ\" not found."},
        // A typed text that is not the stored search any more is not shown for it.
        {"zzz", "Mark", "message Search string \"zzz\" not found."},
    };
    Open(NumberedWords(3000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        reader_.settings.findText = c.stored;
        reader_.settings.findTypedText = c.typed;
        reader_.findCursor = 0;
        ReaderContext context = Context();
        FindNext(context);
        EXPECT_EQ(reader_.services.Take(), Calls{c.message});
        EXPECT_EQ(reader_.page.pageStart, 0);
        EXPECT_FALSE(reader_.page.HasHighlight());
    }
}

TEST_F(ReadingCommands, FindNextGoesOnFromTheCursorAndBackwardsStopsAtTheBooksStart) {
    std::string book = NumberedWords(20000);
    book.replace(500, 4, "mark");
    book.replace(9000, 4, "mark");
    Open(book);
    reader_.settings.findText = "mark";
    reader_.findCursor = 5000;
    ReaderContext context = Context();
    FindNext(context);
    EXPECT_EQ(Highlight(), std::make_pair(9000, 9004));

    reader_.settings.findReverse = true;
    reader_.findCursor = 8000;
    FindNext(context);
    EXPECT_EQ(Highlight(), std::make_pair(500, 504));
    EXPECT_TRUE(PageHolds(500, 504));
    reader_.services.Take();
    FindNext(context);
    EXPECT_EQ(reader_.services.Take(), Calls{"message Search string \"mark\" not found."});
}

TEST_F(ReadingCommands, OnAVeryShortPageTheHitStartsThePage) {
    // Two lines of four characters: too little to reach from 20 bytes before the hit to its end.
    reader_.services.lineWidth = 4;
    reader_.services.linesPerPage = 2;
    std::string text;
    while (text.size() < 600) text += "xy ";
    text.replace(300, 2, "ab");
    Open(text);
    ASSERT_LT(reader_.page.pageLength, 20);
    reader_.settings.findText = "ab";
    ReaderContext context = Context();
    FindNext(context);
    EXPECT_EQ(reader_.page.pageStart, 300);
    EXPECT_EQ(Highlight(), std::make_pair(300, 302));
    EXPECT_TRUE(PageHolds(300, 302));
}

TEST_F(ReadingCommands, AddBookmarkKeepsThePageStartWithThePagesTextOnce) {
    Open(NumberedWords(20000));
    ReaderContext context = Context();
    AdvanceAndLayOut(reader_.services.Paging());
    const std::int32_t start = reader_.page.pageStart;
    ASSERT_GT(start, 0);
    reader_.services.Take();
    AddBookmark(context);
    AddBookmark(context);
    ASSERT_EQ(reader_.bookState.bookmarks.size(), 1u);
    EXPECT_EQ(reader_.bookState.bookmarks.begin()->first, start);
    // The page's text with its first and last word cut.
    std::string page = NumberedWords(20000).substr(static_cast<std::size_t>(start),
                                                   static_cast<std::size_t>(reader_.page.pageLength));
    page.erase(0, page.find(' ') + 1);
    page.erase(page.rfind(' '));
    EXPECT_EQ(reader_.bookState.bookmarks.begin()->second, page);
    EXPECT_EQ(reader_.services.Take(), (Calls{"repaint", "repaint"}));
}

TEST_F(ReadingCommands, AddBookmarkDoesNothingWithoutABookOrOnAnEmptyOne) {
    for (const bool withBook : {false, true}) {
        SCOPED_TRACE(withBook ? "empty book" : "no book");
        if (withBook) Open("");
        ReaderContext context = Context();
        AddBookmark(context);
        EXPECT_TRUE(reader_.bookState.bookmarks.empty());
        EXPECT_TRUE(reader_.services.Calls().empty());
    }
}

TEST_F(ReadingCommands, TheReadMarkChangesAndRepaintsOnlyWhenItIsNotAsAsked) {
    ReaderContext context = Context();
    MarkRead(context);
    EXPECT_FALSE(reader_.bookState.readMark);  // no book
    Open(NumberedWords(3000));
    struct Step {
        void (*command)(ReaderContext&);
        bool mark;
        Calls calls;
    };
    const Step steps[] = {
        {&MarkRead, true, {"repaint"}},
        {&MarkRead, true, {}},
        {&MarkUnread, false, {"repaint"}},
        {&MarkUnread, false, {}},
    };
    for (const Step& step : steps) {
        step.command(context);
        EXPECT_EQ(reader_.bookState.readMark, step.mark);
        EXPECT_EQ(reader_.services.Take(), step.calls);
    }
}

TEST_F(ReadingCommands, AnOffsetTheBookDoesNotHoldRedrawsTheSamePage) {
    Open(NumberedWords(3000));
    ReaderContext context = Context();
    const std::int32_t cases[] = {-1, 3001, 99999};
    for (const std::int32_t offset : cases) {
        ShowBookOffset(context, offset);
        EXPECT_EQ(reader_.page.pageStart, 0) << offset;
        EXPECT_EQ(reader_.services.Take(), Calls{"repaint"}) << offset;
    }
    ShowBookOffset(context, 1502);
    EXPECT_EQ(reader_.page.pageStart, 1500);
    EXPECT_EQ(reader_.findCursor, 0);  // going to an offset leaves the find cursor
}

}  // namespace
}  // namespace quillo::testing
