// "Go to page" through the reader window: the number the dialog shows, the numbers it takes and
// where they lead, and the beep for a box that holds no number.
#include <gtest/gtest.h>

#include "tests/reading/ReadingTestSupport.h"

namespace quillo::testing {
namespace {

namespace r = resources;
using platform::kKeyBackspace;
using platform::kKeySoftLeft;

class GoToPage : public ReadingTest {};

TEST_F(GoToPage, TheDialogShowsTheCurrentPageCountedFromOne) {
    // 2500 bytes make three pages; the page that starts at 1200 is the second.
    OpenAtStart(NumberedWords(2500), "Page=1200\r\n");
    Run({Menu({u"Book", u"Go to page"}),
         [&] {
             ASSERT_EQ(ActiveDialogId(), r::kGoToPageDialog);
             platform::Dialog* dialog = ActiveDialog();
             EXPECT_EQ(dialog->Text(), u"Go to page");
             EXPECT_EQ(dialog->ControlText(r::kGoToPageNumber), u"2");
             EXPECT_TRUE(dialog->ControlById(r::kGoToPageNumber)->HasFocus());
             EXPECT_NE(Dump().find("softkeys=\"Ok\"|\"Menu\""), std::string::npos);
         },
         Close()});
}

TEST_F(GoToPage, TheNumberTypedIsBroughtIntoTheBooksPagesAndLeadsToThatPagesFirstByte) {
    struct Case {
        std::size_t bookSize;
        std::u16string typed;  // typed into the emptied box
        std::int32_t pageStart;
        int beeps;
    };
    const Case cases[] = {
        {50000, u"7", 6000, 0},
        {50000, u"0", 0, 0},
        {50000, u"99", 49000, 0},
        {50000, u"50", 49000, 0},
        // An empty box goes to the first page, with a beep.
        {50000, u"", 0, 1},
        // Too large for a number at all: the same.
        {50000, u"99999999999", 0, 1},
        // A book of one page always goes to it.
        {800, u"5", 0, 0},
        {800, u"0", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bookSize) + " bytes, typed \"" + platform::ToUtf8(c.typed) + "\"");
        OpenAtStart(NumberedWords(c.bookSize), c.bookSize > 1000 ? "Page=3000\r\n" : "");
        int beeps = 0;
        std::vector<Step> steps{Menu({u"Book", u"Go to page"})};
        PressTimes(steps, kKeyBackspace, 3);
        steps.push_back(Type(c.typed));
        steps.push_back([&] { beeps = device_.BeepCount(); });
        steps.push_back(Press(kKeySoftLeft));
        steps.push_back([&] {
            EXPECT_EQ(System().Input().ActiveWindow(), &Window());
            EXPECT_EQ(Window().View().page.pageStart, c.pageStart);
            EXPECT_EQ(device_.BeepCount() - beeps, c.beeps);
            // Going to a page does not move the find cursor.
            EXPECT_EQ(Window().View().findCursor, 0);
        });
        Run(steps);
    }
}

TEST_F(GoToPage, LettersAreRefusedWithABeep) {
    OpenAtStart(NumberedWords(50000));
    int beeps = 0;
    // The box opens with the page shown ("1") selected, so the digits typed replace it.
    Run({Menu({u"Book", u"Go to page"}), [&] { beeps = device_.BeepCount(); }, Type(u"1a2"),
         [&] {
             EXPECT_EQ(ActiveDialog()->ControlText(r::kGoToPageNumber), u"12");
             EXPECT_EQ(device_.BeepCount() - beeps, 1);
         },
         Press(kKeySoftLeft), [&] { EXPECT_EQ(Window().View().page.pageStart, 11000); }});
}

TEST_F(GoToPage, CancelLaysTheSamePageOutAgain) {
    OpenAtStart(NumberedWords(50000), "Page=12345\r\n");
    int paints = 0;
    Run({Menu({u"Book", u"Go to page"}), Type(u"5"), [&] { paints = Window().View().fullPaints; }, Menu({u"Cancel"}),
         [&] {
             EXPECT_EQ(System().Input().ActiveWindow(), &Window());
             EXPECT_EQ(Window().View().page.pageStart, 12345);
             EXPECT_GT(Window().View().fullPaints, paints);
         }});
}

TEST_F(GoToPage, AnEmptyBookGoesToItsOnlyPageAndIsRedrawn) {
    OpenAtStart("");
    int paints = 0;
    Run({Menu({u"Book", u"Go to page"}),
         [&] {
             EXPECT_EQ(ActiveDialog()->ControlText(r::kGoToPageNumber), u"1");
             paints = Window().View().fullPaints;
         },
         Press(kKeySoftLeft),
         [&] {
             EXPECT_EQ(Window().View().page.pageStart, 0);
             EXPECT_GT(Window().View().fullPaints, paints);
         }});
}

}  // namespace
}  // namespace quillo::testing
