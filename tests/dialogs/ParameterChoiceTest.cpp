// What OK in the Text and Status dialogs does, over a reader without a window: the settings take
// the list, and the window is asked to detect the book's code page or to turn the fonts only when
// the list asks for that. The dialogs themselves are tested with the reader (SettingsCommandsTest).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/SettingsCommands.h"
#include "tests/app/TestFiles.h"
#include "tests/testing/FakeReader.h"
#include "text/CodePage.h"

namespace quillo::testing {
namespace {

namespace p = parameter;

TEST(ParameterChoice, TheWindowIsAskedOnlyForWhatTheListChanged) {
    struct Case {
        const char* name;
        int codePage;  // the setting before
        bool book;
        std::vector<std::pair<const char16_t*, const char16_t*>> edits;
        std::vector<std::string> calls;
        int orientation;  // the setting after
        int codePageAfter;
    };
    const Case cases[] = {
        {"nothing changed", kWin, true, {}, {}, 0, kWin},
        {"justify only", kWin, true, {{p::kJustify, p::kYes}}, {}, 0, kWin},
        {"turned", kWin, true, {{p::kOrientation, u"90°"}}, {"rotate fonts"}, 1, kWin},
        {"Auto with a book", kWin, true, {{p::kCodePage, u"Auto"}}, {"detect code page"}, 0, kAuto},
        {"Auto without a book", kWin, false, {{p::kCodePage, u"Auto"}}, {}, 0, kAuto},
        {"Auto again", kAuto, true, {{p::kCodePage, u"Auto"}}, {}, 0, kAuto},
        {"a fixed one", kAuto, true, {{p::kCodePage, u"KOI8R"}}, {}, 0, kKoi8r},
        {"both", kDos, true, {{p::kCodePage, u"Auto"}, {p::kOrientation, u"270°"}},
         {"detect code page", "rotate fonts"}, 3, kAuto},
    };
    TempFolder folder;
    WriteBytes(folder.Native("book.txt"), "Some text.\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeReader reader;
        if (c.book) {
            ASSERT_TRUE(reader.Open(folder.Native("book.txt")));
        }
        reader.settings.codePage = static_cast<CodePage>(c.codePage);
        ParameterList list;
        FillParameterList(reader.settings, list);
        for (const auto& [name, value] : c.edits) list[name] = value;
        ReaderContext context = reader.Context();
        ApplyParameterChoice(context, list);
        EXPECT_EQ(reader.services.Calls(), c.calls);
        EXPECT_EQ(reader.settings.orientation, c.orientation);
        EXPECT_EQ(reader.settings.codePage, c.codePageAfter);
    }
}

}  // namespace
}  // namespace quillo::testing
