/*
 * Checks the trip between Settings and a list of named texts: FillParameterList writes the
 * settings out as texts, and ApplyParameterList reads texts back into the settings and a book.
 * What apply returns tells the caller whether the orientation changed and whether the book's code
 * page has to be detected. Texts that match nothing are treated differently from name to name, so
 * several tests walk a table of before, text and after. The fixture supplies the book that apply
 * may give a code page.
 */
#include "settings/ParameterList.h"

#include <optional>

#include <gtest/gtest.h>

#include "tests/text/TempDir.h"
#include "text/CodePage.h"

namespace quillo {
namespace {

class ParameterListTest : public ::testing::Test {
protected:
    // A book that is open (a small file) or not; each test case gets a fresh one.
    Book& TheBook(bool open) {
        // Drops the file and code page left by the case before, as a table loop calls this once
        // per row.
        book = Book{};
        if (open) {
            book.bookPath = dir.Write("book.txt", "text");
            // EXPECT and not ASSERT: ASSERT returns without a value, which a function returning a
            // reference cannot do.
            EXPECT_TRUE(book.file.Open(book.bookPath, u"rb"));
        }
        return book;
    }

    testing::TempDir dir;
    Book book;
};

TEST_F(ParameterListTest, FillsTheElevenNamesFromTheSettings) {
    Settings settings;
    settings.justify = false;
    settings.showTime = false;
    settings.orientation = 2;
    settings.pagesMode = 0;
    settings.codePage = kKoi8r;
    // The stale entry is missing from the expected list, which shows that filling replaces the old
    // contents.
    ParameterList list = {{u"Stale", u"x"}};
    // No pixel count is passed for the automatic margins, so Margins comes out as 0.
    FillParameterList(settings, list);
    const ParameterList expected = {
        {u"Justify", u"No"},      {u"Hyphenate", u"Yes"}, {u"Smart", u"Yes"},   {u"Orientation", u"180°"},
        {u"Pane", u"Yes"},        {u"Time", u"No"},       {u"Pages", u"No"},    {u"Battery", u"Yes"},
        {u"Progress", u"Yes"},    {u"Code page", u"KOI8R"}, {u"Margins", u"0"}};
    EXPECT_EQ(list, expected);
}

TEST_F(ParameterListTest, LeavesOutOrientationAndPagesOutsideTheirRange) {
    Settings settings;
    settings.orientation = 7;
    settings.pagesMode = 3;
    settings.codePage = kUnknownCodePage;
    ParameterList list;
    FillParameterList(settings, list);
    EXPECT_EQ(list.count(u"Orientation"), 0u);
    EXPECT_EQ(list.count(u"Pages"), 0u);
    EXPECT_EQ(list.at(u"Code page"), u"UnknownCodePage");
    EXPECT_EQ(list.size(), 9u);
}

TEST_F(ParameterListTest, FillThenApplyChangesNothing) {
    Settings settings;
    settings.hyphenate = false;
    settings.orientation = 1;
    settings.pagesMode = 2;
    settings.codePage = kIso;
    ParameterList list;
    FillParameterList(settings, list);
    // Apply works on a copy, so the original stays for comparison. Both calls leave out the margin
    // pixels, so the filled text matches what apply compares with and the margins stay automatic.
    Settings applied = settings;
    const ParameterListEffects effects = ApplyParameterList(list, applied, TheBook(true));
    EXPECT_EQ(applied, settings);
    EXPECT_FALSE(effects.orientationChanged);
    EXPECT_FALSE(effects.detectBookCodePage);
}

// "Margins" shows the pixels the page has; only a change written into it changes the settings.
TEST_F(ParameterListTest, MarginsStayAutomaticUntilAnotherNumberIsWritten) {
    // Two rows traced with 14 automatic pixels: automatic margins show 14, so typing 14 is no
    // change and they stay automatic; fixed margins show 20, so typing 14 is a change and fixes
    // them at 14. Empty text is the way back to automatic.
    const struct {
        const char* what;
        std::int32_t margins;           // in the settings before
        std::optional<std::u16string> written;  // nothing: the list as it was filled
        std::int32_t after;
    } cases[] = {
        {"automatic, untouched", kAutomaticMargins, std::nullopt, kAutomaticMargins},
        {"automatic, the same number typed", kAutomaticMargins, u"14", kAutomaticMargins},
        {"automatic, another number", kAutomaticMargins, u"20", 20},
        {"fixed, untouched", 20, std::nullopt, 20},
        {"fixed, emptied", 20, u"", kAutomaticMargins},
        {"fixed, the automatic number", 20, u"14", 14},
        {"fixed, zero", 20, u"0", 0},
        {"fixed, not a number", 20, u"wide", 20},
        {"fixed, too large", 20, u"5000", 20},
    };
    for (const auto& c : cases) {
        Settings settings;
        settings.margins = c.margins;
        ParameterList list;
        FillParameterList(settings, list, 14);
        EXPECT_EQ(list.at(u"Margins"), c.margins < 0 ? u"14" : u"20") << c.what;
        if (c.written) list[u"Margins"] = *c.written;
        ApplyParameterList(list, settings, TheBook(false), 14);
        EXPECT_EQ(settings.margins, c.after) << c.what;
    }
    // A list without the name leaves the margins alone.
    Settings settings;
    settings.margins = 20;
    // A missing name differs from an empty text here: the empty text would make the margins
    // automatic.
    ApplyParameterList({{u"Code page", u"Win"}}, settings, TheBook(false), 14);
    EXPECT_EQ(settings.margins, 20);
}

TEST_F(ParameterListTest, FlagsAreYesExactly) {
    Settings settings;
    // These flags are on in fresh settings, so each false below was written by apply. A difference
    // of case and the trailing space in the Time text both count as not Yes.
    ParameterList list = {{u"Justify", u"yes"}, {u"Hyphenate", u"Yes"}, {u"Smart", u"YES"}, {u"Pane", u"No"},
                          {u"Time", u"Yes "}, {u"Code page", u"Win"}};
    ApplyParameterList(list, settings, TheBook(false));
    EXPECT_FALSE(settings.justify);
    EXPECT_TRUE(settings.hyphenate);
    EXPECT_FALSE(settings.smartText);
    EXPECT_FALSE(settings.showPane);
    EXPECT_FALSE(settings.showTime);
    EXPECT_FALSE(settings.showBattery);   // missing: the empty text
    EXPECT_FALSE(settings.showProgress);
}

TEST_F(ParameterListTest, OrientationAndPagesTakeOnlyTheirTexts) {
    struct Case {
        const char16_t* orientation;
        const char16_t* pages;
        std::int32_t expectedOrientation;
        std::int32_t expectedPages;
        bool changed;
    };
    // Orientation starts at 3 and pagesMode at its default 1, so the last two rows show both kept:
    // 90 lacks the degree sign and digits has the wrong case.
    const Case cases[] = {
        {u"0°", u"No", 0, 0, true},
        {u"90°", u"Digits", 1, 1, true},
        {u"180°", u"Percent", 2, 2, true},
        {u"270°", u"Percent", 3, 2, false},  // already 270 degrees
        {u"45%", u"Bogus", 3, 1, false},
        {u"90", u"digits", 3, 1, false},
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.orientation = 3;
        ParameterList list = {{u"Orientation", c.orientation}, {u"Pages", c.pages}, {u"Code page", u"Win"}};
        const ParameterListEffects effects = ApplyParameterList(list, settings, TheBook(false));
        EXPECT_EQ(settings.orientation, c.expectedOrientation);
        EXPECT_EQ(settings.pagesMode, c.expectedPages);
        EXPECT_EQ(effects.orientationChanged, c.changed);
    }
}

TEST_F(ParameterListTest, CodePageChanges) {
    struct Case {
        CodePage before;
        const char16_t* text;
        bool hasOpenBook;
        CodePage after;
        bool detect;
        CodePage current;
    };
    // Detection is asked for when the text is Auto, the setting was something else and a book is
    // open. The book's own code page follows a fixed choice even when no file is open; with Auto
    // or a miscased name it stays at the kWin of a fresh book.
    const Case cases[] = {
        {kWin, u"Auto", true, kAuto, true, kWin},
        {kDos, u"Auto", true, kAuto, true, kWin},
        {kWin, u"Auto", false, kAuto, false, kWin},
        {kAuto, u"Auto", true, kAuto, false, kWin},
        {kUnknownCodePage, u"Auto", true, kAuto, true, kWin},
        {kAuto, u"DOS", true, kDos, false, kDos},
        {kWin, u"KOI8R", false, kKoi8r, false, kKoi8r},
        {kWin, u"koi8r", false, kUnknownCodePage, false, kWin},
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.codePage = c.before;
        ParameterList list = {{u"Code page", c.text}};
        Book& target = TheBook(c.hasOpenBook);
        const ParameterListEffects effects = ApplyParameterList(list, settings, target);
        EXPECT_EQ(settings.codePage, c.after);
        EXPECT_EQ(effects.detectBookCodePage, c.detect);
        EXPECT_EQ(SourceCodePage(target), c.current);
    }
}

}  // namespace
}  // namespace quillo
