// Bookmarks and the read mark through the reader window: adding a bookmark, the bookmarks dialog
// with its labels, its deletions and "Go", and the read mark, down to the state file.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gfx/Bitmap.h"
#include "tests/reading/ReadingTestSupport.h"
#include "text/CodePage.h"

namespace quillo::testing {
namespace {

namespace r = resources;
using platform::kKeyRight;
using platform::kKeySoftLeft;
using platform::kKeySoftRight;

std::string Utf8(const std::u16string& text) { return platform::ToUtf8(text); }

class BookmarkCommands : public ReadingTest {
protected:
    // Orange ribbon pixels in the status strip at the bottom of the reader window.
    int RibbonPixels() {
        const platform::Rect w = Window().ScreenRect();
        const platform::Bitmap& screen = device_.Screen();
        int n = 0;
        for (int y = w.bottom - 21; y < w.bottom; ++y) {
            for (int x = w.left; x < w.right; ++x) n += screen.Pixel(x, y) == platform::Rgb(255, 140, 0) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(BookmarkCommands, TheListNamesEachBookmarksPageCountedFromZeroWithACounterWithinAPage) {
    OpenAtStart(NumberedWords(5000), "Bookmarks=500;900;1500;1600;1700;2999;\r\n");
    Run({Command(r::kCmdAllBookmarks),
         [&] {
             ASSERT_EQ(ActiveDialogId(), r::kBookmarksDialog);
             EXPECT_EQ(ActiveDialog()->Text(), u"Bookmarks");
             EXPECT_EQ(ListItems(), (std::vector<std::u16string>{u"Page № 0", u"Page № 0 (1)", u"Page № 1",
                                                                 u"Page № 1 (1)", u"Page № 1 (2)", u"Page № 2"}));
             EXPECT_EQ(ListSelection(), 0);
             EXPECT_TRUE(BookmarkList()->HasFocus());
             // The text read from the book at the bookmark, its first (cut) word dropped.
             EXPECT_EQ(Utf8(BoxText()).substr(0, 10), "w101 w102 ");
             EXPECT_NE(Dump().find("softkeys=\"Go\"|\"Menu\""), std::string::npos);
         },
         // The list steps with Right; the box follows the selection.
         Press(kKeyRight),
         [&] {
             EXPECT_EQ(ListSelection(), 1);
             EXPECT_EQ(Utf8(BoxText()).substr(0, 10), "w181 w182 ");
         },
         Close()});
}

TEST_F(BookmarkCommands, DeleteRemovesTheSelectedEntryAndKeepsTheOtherLabels) {
    struct Case {
        std::string offsets;
        int select;
        std::vector<std::u16string> labels;
        int selection;       // after the deletion
        std::string text;    // the box's text after the deletion, its first ten bytes
        std::vector<std::int32_t> kept;
    };
    const Case cases[] = {
        // The last of three: the new last entry is selected.
        {"500;1500;2500;", 2, {u"Page № 0", u"Page № 1"}, 1, "w301 w302 ", {500, 1500}},
        // A middle one: the entry that moves into its place is selected.
        {"500;1500;2500;", 1, {u"Page № 0", u"Page № 2"}, 1, "w501 w502 ", {500, 2500}},
        // The labels are not made again: the second bookmark of page 0 keeps its counter.
        {"500;900;1500;", 0, {u"Page № 0 (1)", u"Page № 1"}, 0, "w181 w182 ", {900, 1500}},
        // The only one: an empty list and an empty, disabled box.
        {"500;", 0, {}, -1, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offsets + " deleting " + std::to_string(c.select));
        OpenAtStart(NumberedWords(5000), "Bookmarks=" + c.offsets + "\r\n");
        std::vector<Step> steps{Command(r::kCmdAllBookmarks)};
        PressTimes(steps, kKeyRight, c.select);
        steps.push_back(Menu({u"Delete"}));
        steps.push_back([&] {
            ASSERT_EQ(ActiveDialogId(), r::kBookmarksDialog);
            EXPECT_EQ(ListItems(), c.labels);
            EXPECT_EQ(ListSelection(), c.selection);
            EXPECT_EQ(Utf8(BoxText()).substr(0, 10), c.text);
            EXPECT_EQ(BoxEnabled(), !c.kept.empty());
            // Nothing reaches the book's bookmarks before the dialog ends.
            EXPECT_EQ(Window().View().bookState.bookmarks.size(), c.kept.size() + 1);
        });
        steps.push_back(Menu({u"Ok"}));
        steps.push_back([&] { EXPECT_EQ(BookmarkOffsets(), c.kept); });
        Run(steps);
    }
}

TEST_F(BookmarkCommands, DeleteAllAsksFirstAndTheDialogsEndDecidesWhetherTheListIsKept) {
    struct Case {
        int answer;     // the soft key pressed at the question: left OK, right Cancel
        const char* end;  // how the dialog ends
        std::vector<std::int32_t> after;
        std::string stored;  // the "Bookmarks" line of the state file after the exit
    };
    const Case cases[] = {
        {kKeySoftRight, "Ok", {500, 1500, 2500}, "Bookmarks=500;1500;2500;"},
        {kKeySoftLeft, "Cancel", {500, 1500, 2500}, "Bookmarks=500;1500;2500;"},
        {kKeySoftLeft, "Ok", {}, "Bookmarks=\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer == kKeySoftLeft ? "OK" : "Cancel") + " then " + c.end);
        OpenAtStart(NumberedWords(5000), "Bookmarks=500;1500;2500;\r\nPage=0\r\n");
        Run({Command(r::kCmdAllBookmarks),
             Menu({u"Delete all"}),
             [&] {
                 ASSERT_NE(ActiveMessageBox(), nullptr);
                 EXPECT_EQ(MessageText(), u"Do You wish to delete all bookmarks?");
                 EXPECT_EQ(ActiveMessageBox()->Caption(), u"");
                 EXPECT_TRUE(ActiveMessageBox()->HasCancel());
             },
             Press(c.answer),
             [&] {
                 ASSERT_EQ(ActiveDialogId(), r::kBookmarksDialog);
                 const bool deleted = c.answer == kKeySoftLeft;
                 EXPECT_EQ(ListItems().size(), deleted ? 0u : 3u);
                 EXPECT_EQ(BoxEnabled(), !deleted);
             },
             Menu({WorkingToWide(c.end)}),
             [&] { EXPECT_EQ(BookmarkOffsets(), c.after); }});
        EXPECT_NE(StateText().find(c.stored), std::string::npos) << StateText();
        // Opened again, the book has the bookmarks the state file kept.
        Run({[&] { EXPECT_EQ(BookmarkOffsets(), c.after); }});
    }
}

TEST_F(BookmarkCommands, GoWithNoEntryLeavesTheDialogOpenAndWithOneShowsItsPage) {
    OpenAtStart(NumberedWords(20000), "Bookmarks=1500;12345;\r\n");
    int paints = 0;
    Run({// Go with the second entry: the page starts at the bookmark (a word start).
         Command(r::kCmdAllBookmarks), Press(kKeyRight), Press(kKeySoftLeft),
         [&] {
             EXPECT_EQ(System().Input().ActiveWindow(), &Window());
             EXPECT_EQ(Window().View().page.pageStart, 12345);
             EXPECT_EQ(BookmarkOffsets(), (std::vector<std::int32_t>{1500, 12345}));
             // A bookmark's Go does not move the find cursor.
             EXPECT_EQ(Window().View().findCursor, 0);
         },
         // Emptied with Delete all, the list has nothing to go to: Go does nothing.
         Command(r::kCmdAllBookmarks), Menu({u"Delete all"}), Press(kKeySoftLeft), Press(kKeySoftLeft),
         [&] {
             EXPECT_EQ(ActiveDialogId(), r::kBookmarksDialog);
             paints = Window().View().fullPaints;
         },
         Close(),
         [&] {
             EXPECT_EQ(System().Input().ActiveWindow(), &Window());
             EXPECT_GT(Window().View().fullPaints, paints);
             EXPECT_EQ(BookmarkOffsets(), (std::vector<std::int32_t>{1500, 12345}));
             EXPECT_EQ(Window().View().page.pageStart, 12345);
         }});
}

TEST_F(BookmarkCommands, GoToABookmarkPastTheBooksEndKeepsThePageAndRedrawsIt) {
    // A state file written for a longer version of the book.
    OpenAtStart(NumberedWords(3000), "Bookmarks=99999;\r\nPage=1000\r\n");
    int paints = 0;
    Run({Command(r::kCmdAllBookmarks),
         [&] {
             EXPECT_EQ(Utf8(BoxText()), "No text");
             paints = Window().View().fullPaints;
         },
         Press(kKeySoftLeft),
         [&] {
             EXPECT_EQ(System().Input().ActiveWindow(), &Window());
             EXPECT_EQ(Window().View().page.pageStart, 1000);
             EXPECT_GT(Window().View().fullPaints, paints);
         }});
}

TEST_F(BookmarkCommands, WithoutABookTheDialogShowsAnEmptyList) {
    Run({Command(r::kCmdAllBookmarks),
         [&] {
             ASSERT_EQ(ActiveDialogId(), r::kBookmarksDialog);
             EXPECT_TRUE(ListItems().empty());
             EXPECT_FALSE(BoxEnabled());
         },
         Menu({u"Ok"}),
         [&] { EXPECT_TRUE(Window().View().bookState.bookmarks.empty()); }});
}

TEST_F(BookmarkCommands, AddKeepsThePageStartWithThePagesTextAndShowsTheRibbon) {
    OpenAtStart(NumberedWords(20000));
    std::int32_t start = 0;
    std::string added;
    Run({Press(kKeySoftLeft),
         [&] {
             start = Window().View().page.pageStart;
             ASSERT_GT(start, 0);
             EXPECT_EQ(RibbonPixels(), 0);
         },
         Menu({u"Book", u"Bookmarks", u"Add"}),
         Menu({u"Book", u"Bookmarks", u"Add"}),
         [&] {
             // Added twice on the same page: one bookmark, at the page start.
             ASSERT_EQ(BookmarkOffsets(), std::vector<std::int32_t>{start});
             added = Window().View().bookState.bookmarks.begin()->second;
             // The page's text with its first and last word cut: it ends before the page does.
             const std::int32_t length = Window().View().page.pageLength;
             std::string page = NumberedWords(20000).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
             page.erase(0, page.find(' ') + 1);
             page.erase(page.rfind(' '));
             EXPECT_EQ(added, page);
             EXPECT_GT(added.size(), 450u);
             EXPECT_GT(RibbonPixels(), 0);
             EXPECT_NE(Dump().find("state bookmarks=1\n  state bookmark=0 offset=" + std::to_string(start) + "\n"),
                       std::string::npos);
         },
         Press(kKeySoftLeft),
         [&] { EXPECT_EQ(RibbonPixels(), 0); }});
    EXPECT_NE(StateText().find("Bookmarks=" + std::to_string(start) + ";"), std::string::npos);
    // Opened again, the bookmark shows the 450 bytes at its offset instead of its page's text.
    Run({[&] {
        ASSERT_EQ(BookmarkOffsets(), std::vector<std::int32_t>{start});
        const NarrowString& text = Window().View().bookState.bookmarks.begin()->second;
        EXPECT_LT(text.size(), 450u);
        EXPECT_EQ(added.substr(0, text.size()), text);
    }});
}

TEST_F(BookmarkCommands, TheReadMarkIsSetAndClearedOnceAndKeptInTheStateFile) {
    OpenAtStart(NumberedWords(3000));
    const auto blue = [&] {
        const platform::Rect w = Window().ScreenRect();
        int n = 0;
        for (int y = w.bottom - 21; y < w.bottom; ++y) {
            for (int x = w.left; x < w.right; ++x) n += device_.Screen().Pixel(x, y) == platform::Rgb(40, 120, 200);
        }
        return n;
    };
    Run({[&] { EXPECT_EQ(blue(), 0); },
         Menu({u"Book", u"Mark", u"Read"}),
         [&] {
             EXPECT_TRUE(Window().View().bookState.readMark);
             EXPECT_GT(blue(), 0);
             EXPECT_NE(Dump().find("state readMark=1\n"), std::string::npos);
         },
         Menu({u"Book", u"Mark", u"Unread"}),
         [&] {
             EXPECT_FALSE(Window().View().bookState.readMark);
             EXPECT_EQ(blue(), 0);
         },
         Menu({u"Book", u"Mark", u"Read"})});
    EXPECT_NE(StateText().find("ReadMark=1"), std::string::npos);
    Run({[&] { EXPECT_TRUE(Window().View().bookState.readMark); }});
}

}  // namespace
}  // namespace quillo::testing
