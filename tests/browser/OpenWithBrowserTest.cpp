// "Open..." in the reader with its own file browser: walking the disk with keys and taps, opening
// a KOI8-R book with its code page detected, and the recent list that then holds it.
#include <gtest/gtest.h>

#include <filesystem>

#include "browser/FileBrowser.h"
#include "platform/ui/ListView.h"
#include "resources/ResourceIds.h"
#include "tests/app/ReaderTestSupport.h"

namespace quillo::testing {
namespace {

using platform::kKeyAction;
using platform::kKeyDown;
using platform::kKeyLeft;
using platform::kKeyRight;

class OpenWithBrowser : public ReaderTest {
protected:
    FileBrowser* Browser() { return dynamic_cast<FileBrowser*>(System().Input().ActiveWindow()); }
    // A key pressed from inside a step.
    void Key(int key) { device_.PushKey(key); }
};

TEST_F(OpenWithBrowser, WalksToAKoi8BookOpensItAndTheRecentListHoldsIt) {
    const std::string first = CopySample("english.txt");
    std::filesystem::create_directories(HomeFile("books"));
    const std::string koi8 = HomeFile("books/russian-koi8r.txt");
    std::filesystem::copy_file(SamplePath("russian-koi8r.txt"), koi8);
    WriteConfig({"File=" + first, "MRU=" + first + ";", "CodePage=Auto"});
    std::string page;
    Run({Menu({u"File", u"Open..."}),
         [&] {
             // The browser starts at the open book, its row selected.
             ASSERT_NE(Browser(), nullptr);
             EXPECT_EQ(Browser()->CurrentFolder(), HomePath("") );
             const platform::ListView& list = *Browser()->List();
             EXPECT_EQ(list.CellText(list.Selection(), 1), u"english.txt");
             Key(kKeyLeft);   // to the ".." row
             Key(kKeyDown);   // books
             Key(kKeyRight);  // into it
         },
         [&] {
             ASSERT_NE(Browser(), nullptr);
             EXPECT_EQ(Browser()->CurrentFolder(), HomePath("books/"));
             // A tap on the book's row selects it; "Select" opens it.
             const platform::ListView& list = *Browser()->List();
             const platform::Rect rect = list.ScreenRect();
             device_.PushTap(rect.left + 60, rect.top + 2 + list.RowHeight() + list.RowHeight() / 2);
         },
         [&] {
             const platform::ListView& list = *Browser()->List();
             EXPECT_EQ(list.CellText(list.Selection(), 1), u"russian-koi8r.txt");
             Key(platform::kKeySoftLeft);
         },
         [&] {
             EXPECT_EQ(System().Input().ActiveWindow(), &Window());
             EXPECT_EQ(Window().Text(), u"russian-koi8r.txt");
             EXPECT_EQ(Window().View().settings.recentFiles, (std::vector<WideString>{Wide(koi8), Wide(first)}));
             page = Dump();
         }});
    // The page shows the story's title read as KOI8-R.
    EXPECT_NE(page.find("\xD0\xA1\xD0\xB5\xD0\xB2\xD0\xB5\xD1\x80\xD0\xBD\xD1\x8B\xD0\xB9 \xD0\xBC\xD0\xB0\xD1\x8F\xD0\xBA"),
              std::string::npos)
        << page;
    EXPECT_NE(ConfigText().find("MRU=" + koi8 + ";" + first + ";"), std::string::npos) << ConfigText();
}

TEST_F(OpenWithBrowser, CancelChangesNothing) {
    const std::string first = CopySample("english.txt");
    CopySample("russian-cp1251.txt");
    WriteConfig({"File=" + first, "MRU=" + first + ";"});
    Run({Menu({u"File", u"Open..."}),
         [&] {
             ASSERT_NE(Browser(), nullptr);
             Key(kKeyDown);
             Key(platform::kKeyBack);
         },
         [&] {
             EXPECT_EQ(System().Input().ActiveWindow(), &Window());
             EXPECT_EQ(Window().Text(), u"english.txt");
             EXPECT_EQ(Window().View().settings.recentFiles, std::vector<WideString>{Wide(first)});
             EXPECT_TRUE(HasOpenBook(Window().View().bookState.book));
         }});
}

TEST_F(OpenWithBrowser, TheOpenBookCannotBeDeleted) {
    const std::string first = CopySample("english.txt");
    WriteConfig({"File=" + first, "MRU=" + first + ";"});
    std::string box;
    Run({Menu({u"File", u"Open..."}),
         [&] { EXPECT_TRUE(System().Automation().ChooseMenuPath({u"Delete"})); },
         Press(kKeyAction),  // yes, delete it
         [&] { box = Dump(); },
         Press(kKeyAction),
         Press(platform::kKeyBack)});
    EXPECT_NE(box.find("text=\"Can't delete file! It is possibly opened by Quillo or another app.\""), std::string::npos)
        << box;
    EXPECT_TRUE(std::filesystem::exists(first));
}

TEST_F(OpenWithBrowser, TheKeysTheReaderBindsWorkInTheBrowserAndComeBackAfterIt) {
    const std::string first = CopySample("english.txt");
    const std::string second = CopySample("russian-cp1251.txt");
    // Down and Right turn pages, Left goes back, Action opens a file: the reader holds them all.
    WriteConfig({"File=" + first, "MRU=" + first + ";",
                 "Buttons=None,None,None,None,None,None,None,None,None,None,None,None,None,Next page,Previous page,"
                 "Next page,Open file"});
    Run({Press(kKeyAction),
         [&] {
             ASSERT_NE(Browser(), nullptr);
             EXPECT_EQ(System().Input().HotKeyHolder(0, kKeyAction), Browser());
             EXPECT_EQ(System().Input().HotKeyHolder(0, kKeyDown), nullptr);
             // english.txt is selected; the other book is the last row (after quillo.cfg).
             Key(kKeyDown);
             Key(platform::kKeyEnd);
             Key(kKeyAction);
         },
         [&] {
             EXPECT_EQ(System().Input().ActiveWindow(), &Window());
             EXPECT_EQ(Window().View().settings.recentFiles.front(), Wide(second));
             EXPECT_EQ(System().Input().HotKeyHolder(0, kKeyAction), &Window());
             EXPECT_EQ(System().Input().HotKeyHolder(0, kKeyDown), &Window());
             Key(kKeyAction);
         },
         [&] {
             ASSERT_NE(Browser(), nullptr);
             EXPECT_EQ(Browser()->List()->CellText(Browser()->List()->Selection(), 1), u"russian-cp1251.txt");
             Key(platform::kKeyBack);
         },
         [&] { EXPECT_EQ(System().Input().ActiveWindow(), &Window()); }});
}

}  // namespace
}  // namespace quillo::testing
