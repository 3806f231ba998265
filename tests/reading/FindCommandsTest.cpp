// Find through the reader window: the find dialog, the first step from the page on screen, the
// steps of "Next" from the cursor, the page that shows each hit with its highlight, and the
// messages when nothing is found.
#include <gtest/gtest.h>

#include <utility>

#include "settings/Settings.h"
#include "tests/layout/LayoutTestSupport.h"
#include "tests/reading/ReadingTestSupport.h"

namespace quillo::testing {
namespace {

namespace r = resources;
using platform::kKeyAction;
using platform::kKeyDown;
using platform::kKeySoftLeft;
using test::Cp;

// A book of numbered words with other words of four bytes put in place of some of them.
std::string WordsWith(std::size_t size, const std::vector<std::pair<std::size_t, std::string>>& words) {
    std::string text = NumberedWords(size);
    for (const auto& [offset, word] : words) text.replace(offset, word.size(), word);
    return text;
}

class FindCommands : public ReadingTest {
protected:
    // The find dialog, the text typed into its (empty) box, the check boxes toggled as asked, and
    // "Find".
    void FindSteps(std::vector<Step>& steps, const std::u16string& text, bool caseSensitive = false, bool reverse = false) {
        steps.push_back(Menu({u"Book", u"Find", u"Start"}));
        steps.push_back([this] { ASSERT_EQ(ActiveDialogId(), r::kFindDialog); });
        if (!text.empty()) steps.push_back(Type(text));
        steps.push_back(Press(kKeyDown));
        if (caseSensitive) steps.push_back(Press(kKeyAction));
        steps.push_back(Press(kKeyDown));
        if (reverse) steps.push_back(Press(kKeyAction));
        steps.push_back(Press(kKeySoftLeft));
    }
    // The find match as book offsets, [start, end).
    std::pair<std::int32_t, std::int32_t> Highlight() {
        const Page& page = Window().View().page;
        if (!page.HasHighlight()) return {-1, -1};
        return {page.pageStart + page.highlightStart, page.pageStart + page.highlightEnd};
    }
    // The shown page holds the book bytes [start, end).
    bool PageHolds(std::int32_t start, std::int32_t end) {
        const Page& page = Window().View().page;
        return page.pageStart <= start && end <= page.pageStart + page.pageLength;
    }
    const Settings& Stored() { return Window().View().settings; }
};

TEST_F(FindCommands, TheDialogOpensWithTheStoredTextAndOptionsAndTheFocusInTheBox) {
    OpenAtStart(NumberedWords(3000), {}, {"Find=mark\x01" "1\x01" "0"});
    Run({Menu({u"Book", u"Find", u"Start"}),
         [&] {
             ASSERT_EQ(ActiveDialogId(), r::kFindDialog);
             platform::Dialog* dialog = ActiveDialog();
             EXPECT_EQ(dialog->Text(), u"Find text");
             EXPECT_EQ(dialog->ControlText(r::kFindText), u"mark");
             EXPECT_TRUE(dialog->ControlById(r::kFindText)->HasFocus());
             EXPECT_FALSE(dialog->IsChecked(r::kFindCaseSensitive));
             EXPECT_TRUE(dialog->IsChecked(r::kFindReverse));
             EXPECT_NE(Dump().find("softkeys=\"Find\"|\"Menu\""), std::string::npos);
         },
         Type(u"s"),
         // Cancel searches nothing and keeps the stored text.
         Menu({u"Cancel"}),
         [&] {
             EXPECT_EQ(System().Input().ActiveWindow(), &Window());
             EXPECT_EQ(Stored().findText, "mark");
             EXPECT_EQ(Highlight().first, -1);
         }});
}

TEST_F(FindCommands, AWordOnThePageShownIsHighlightedThereAndNextStepsThroughTheBook) {
    OpenAtStart(WordsWith(20000, {{300, "mark"}, {5000, "mark"}, {9000, "mark"}}));
    std::vector<Step> steps;
    FindSteps(steps, u"mark");
    steps.push_back([&] {
        EXPECT_EQ(System().Input().ActiveWindow(), &Window());
        EXPECT_EQ(Window().View().page.pageStart, 0);
        EXPECT_EQ(Highlight(), std::make_pair(300, 304));
        EXPECT_EQ(Window().View().findCursor, 301);
        EXPECT_NE(Dump().find("state highlightStart=300\n  state highlightEnd=304\n"), std::string::npos);
    });
    for (const std::int32_t hit : {5000, 9000}) {
        steps.push_back(Menu({u"Book", u"Find", u"Next"}));
        steps.push_back([&, hit] {
            EXPECT_EQ(Highlight(), std::make_pair(hit, hit + 4));
            EXPECT_TRUE(PageHolds(hit, hit + 4));
            // The page begins a little before the hit, at a word's start.
            EXPECT_LE(Window().View().page.pageStart, hit - 20);
            EXPECT_EQ(Window().View().findCursor, hit + 1);
        });
    }
    steps.push_back(Menu({u"Book", u"Find", u"Next"}));
    steps.push_back([&] {
        EXPECT_EQ(MessageText(), u"Search string \"mark\" not found.");
        EXPECT_EQ(ActiveMessageBox()->Caption(), u"");
        EXPECT_FALSE(ActiveMessageBox()->HasCancel());
        EXPECT_FALSE(ActiveMessageBox()->HasErrorIcon());
    });
    steps.push_back(Press(kKeySoftLeft));
    steps.push_back([&] {
        // Nothing found: the page and its highlight stay.
        EXPECT_EQ(Highlight(), std::make_pair(9000, 9004));
        EXPECT_EQ(Window().View().findCursor, 20000);
    });
    Run(steps);
    EXPECT_NE(ConfigText().find("Find=mark\x01" "0\x01" "0"), std::string::npos);
}

TEST_F(FindCommands, NextGoesOnFromThePageTurnedTo) {
    OpenAtStart(WordsWith(20000, {{300, "mark"}, {600, "mark"}, {9000, "mark"}}));
    std::vector<Step> steps;
    FindSteps(steps, u"mark");
    steps.push_back(Press(kKeySoftLeft));
    steps.push_back(Press(kKeySoftLeft));
    steps.push_back([&] {
        EXPECT_GT(Window().View().page.pageStart, 600);
        EXPECT_EQ(Window().View().findCursor, Window().View().page.pageStart);
        EXPECT_EQ(Highlight().first, -1);
    });
    steps.push_back(Menu({u"Book", u"Find", u"Next"}));
    steps.push_back([&] { EXPECT_EQ(Highlight(), std::make_pair(9000, 9004)); });
    Run(steps);
}

TEST_F(FindCommands, BackwardSearchesSkipThePageShownAndStopAtTheBooksStart) {
    struct Case {
        std::vector<std::pair<std::size_t, std::string>> words;
        std::string state;
        std::pair<std::int32_t, std::int32_t> hit;  // -1 -1: the not-found message at once
        bool nextFinds;
    };
    const Case cases[] = {
        // From the first page there is nothing before it, though the word is on the page.
        {{{300, "mark"}}, "", {-1, -1}, false},
        // A hit in the first 20 bytes brings the first page back.
        {{{5, "mark"}, {10300, "mark"}}, "Page=10000\r\n", {5, 9}, false},
        // After a hit at the book's first byte there is nothing further back.
        {{{0, "mark"}}, "Page=10000\r\n", {0, 4}, false},
        {{{0, "mark"}, {4000, "mark"}}, "Page=10000\r\n", {4000, 4004}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state + std::to_string(c.hit.first));
        OpenAtStart(WordsWith(20000, c.words), c.state);
        std::vector<Step> steps;
        FindSteps(steps, u"mark", false, true);
        if (c.hit.first < 0) {
            steps.push_back([&] {
                EXPECT_EQ(MessageText(), u"Search string \"mark\" not found.");
                EXPECT_EQ(Window().View().page.pageStart, 0);
            });
            steps.push_back(Press(kKeySoftLeft));
        } else {
            steps.push_back([&] {
                EXPECT_EQ(Highlight(), c.hit);
                EXPECT_TRUE(PageHolds(c.hit.first, c.hit.second));
                if (c.hit.first < 20) {
                    EXPECT_EQ(Window().View().page.pageStart, 0);
                }
            });
            steps.push_back(Menu({u"Book", u"Find", u"Next"}));
            steps.push_back([&] {
                EXPECT_EQ(ActiveMessageBox() == nullptr, c.nextFinds);
                if (c.nextFinds) {
                    EXPECT_EQ(Highlight(), std::make_pair(0, 4));
                }
            });
        }
        Run(steps);
    }
}

TEST_F(FindCommands, CapitalsCountOnlyWhenAskedAndTheTextIsStoredInSmallLettersOtherwise) {
    struct Case {
        std::u16string typed;
        bool caseSensitive;
        std::int32_t hit;  // -1: not found
        NarrowString stored;
    };
    const Case cases[] = {
        {u"ЁЖИК", false, 700, Cp("ёжик")},
        {u"ЁЖИК", true, -1, Cp("ЁЖИК")},
        {u"Ёжик", true, 700, Cp("Ёжик")},
        {u"ёжик", true, -1, Cp("ёжик")},
        {u"MARK", false, 1200, "mark"},
        {u"MARK", true, -1, "MARK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.typed) + (c.caseSensitive ? " case-sensitive" : ""));
        OpenAtStart(WordsWith(3000, {{700, Cp("Ёжик")}, {1200, "Mark"}}));
        std::vector<Step> steps;
        FindSteps(steps, c.typed, c.caseSensitive);
        steps.push_back([&] {
            EXPECT_EQ(Stored().findText, c.stored);
            EXPECT_EQ(Stored().findCaseSensitive, c.caseSensitive);
            if (c.hit < 0) {
                // The message shows the text as it was typed.
                EXPECT_EQ(MessageText(), u"Search string \"" + c.typed + u"\" not found.");
            } else {
                EXPECT_EQ(Highlight(), std::make_pair(c.hit, c.hit + 4));
            }
        });
        Run(steps);
    }
}

TEST_F(FindCommands, TheMessagesNameTheTextAsTypedAfterStartAndNext) {
    OpenAtStart(NumberedWords(3000));
    std::vector<Step> steps;
    FindSteps(steps, u"");
    steps.push_back([&] { EXPECT_EQ(MessageText(), u"Search string \"\" not found."); });
    steps.push_back(Press(kKeySoftLeft));
    steps.push_back(Menu({u"Book", u"Find", u"Next"}));
    steps.push_back([&] { EXPECT_EQ(MessageText(), u"Empty search string can't be found"); });
    steps.push_back(Press(kKeySoftLeft));
    FindSteps(steps, u"ZZZ");
    steps.push_back([&] { EXPECT_EQ(MessageText(), u"Search string \"ZZZ\" not found."); });
    steps.push_back(Press(kKeySoftLeft));
    steps.push_back(Menu({u"Book", u"Find", u"Next"}));
    steps.push_back([&] { EXPECT_EQ(MessageText(), u"Search string \"ZZZ\" not found."); });
    steps.push_back(Press(kKeySoftLeft));
    // The dialog opens on the text as typed too, selected, so typing replaces it.
    steps.push_back(Menu({u"Book", u"Find", u"Start"}));
    steps.push_back([&] {
        EXPECT_EQ(ActiveDialog()->ControlText(r::kFindText), u"ZZZ");
        Type(u"Qq")();
    });
    steps.push_back(Press(kKeySoftLeft));
    steps.push_back([&] { EXPECT_EQ(MessageText(), u"Search string \"Qq\" not found."); });
    steps.push_back(Press(kKeySoftLeft));
    Run(steps);
}

TEST_F(FindCommands, NextBeforeAnySearchLooksFromTheBooksFirstByte) {
    // The stored text of the last run; the book reopens on a later page.
    OpenAtStart(WordsWith(20000, {{0, "mark"}, {15000, "mark"}}), "Page=10000\r\n", {"Find=mark\x01" "0\x01" "0"});
    Run({Menu({u"Book", u"Find", u"Next"}),
         [&] {
             EXPECT_EQ(Highlight(), std::make_pair(0, 4));
             EXPECT_EQ(Window().View().page.pageStart, 0);
         }});
}

}  // namespace
}  // namespace quillo::testing
