// Opening books: through the file browser's result and the recent-file entries, the window
// title, the recent-file list and its menu items, a file that cannot be opened, and the code page
// detection with its two warnings.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/RecentFiles.h"
#include "platform/system/NativePath.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuBar.h"
#include "resources/ResourceIds.h"
#include "tests/app/ReaderTestSupport.h"
#include "text/CodePage.h"

namespace quillo::testing {
namespace {

namespace r = resources;
using platform::kKeyAction;
using platform::kKeySoftRight;

class OpenBook : public ReaderTest {
protected:
    // The "File" pop-up of the reader's menu.
    platform::Menu& FileMenu() {
        platform::Menu* root = Window().View().menuBar->GetMenu().SubMenu(0);
        return *root->SubMenu(r::kFilePopupPosition);
    }
    std::vector<std::u16string> FileMenuTexts() {
        std::vector<std::u16string> texts;
        platform::Menu& file = FileMenu();
        for (int i = 0; i < file.ItemCount(); ++i) texts.push_back(file.ItemAt(i)->text);
        return texts;
    }
    // Makes the browser give this path the next time "Open..." runs.
    void BrowseTo(ReaderWindow& window, const std::string& path) {
        window.SetFileBrowser([this, path](const WideString& initial) {
            initialPaths_.push_back(initial);
            return std::optional<WideString>(Wide(path));
        });
    }
    std::string MruValue(const std::vector<std::string>& paths) {
        std::string value = "MRU=";
        for (const std::string& p : paths) value += p + ";";
        return value;
    }
    std::vector<WideString> initialPaths_;
};

TEST_F(OpenBook, OpeningABookSetsTheTitleMovesItToTheFrontAndShowsItsSavedPage) {
    const std::string first = CopySample("english.txt");
    const std::string second = CopySample("russian-cp1251.txt");
    WriteBytes(second + ".trc", "Bookmarks=7;\r\nPage=1000\r\nReadMark=1\r\n");
    WriteConfig({"File=" + first, MruValue({first})});
    Run({Press(platform::kKeySoftLeft),
         [&] { BrowseTo(Window(), second); },
         Menu({u"File", u"Open..."}),
         [&] {
             EXPECT_EQ(Window().Text(), u"russian-cp1251.txt");
             EXPECT_EQ(Window().View().settings.recentFiles, (std::vector<WideString>{Wide(second), Wide(first)}));
             EXPECT_EQ(Window().View().page.pageStart, 1000);
             EXPECT_TRUE(Window().View().bookState.readMark);
             EXPECT_EQ(Window().View().bookState.bookmarks.size(), 1u);
             ASSERT_EQ(initialPaths_.size(), 1u);
             EXPECT_EQ(initialPaths_[0], Wide(first));
         }});
    // The first book's position was saved when the second was opened.
    EXPECT_NE(ReadBytes(first + ".trc").find("Page="), std::string::npos);
    EXPECT_EQ(ReadBytes(first + ".trc").find("Page=0"), std::string::npos);
    EXPECT_NE(ConfigText().find("File=" + second), std::string::npos);
    EXPECT_NE(ConfigText().find(MruValue({second, first})), std::string::npos);
}

TEST_F(OpenBook, TheBrowserStartsAtTheOpenBookWhenTheFirstRecentFileIsGone) {
    const std::string open = CopySample("russian-cp1251.txt");
    WriteConfig({"File=" + open, MruValue({HomeFile("gone.txt")})});
    Run({[&] { BrowseTo(Window(), CopySample("english.txt")); }, Command(r::kCmdOpen),
         [&] {
             ASSERT_EQ(initialPaths_.size(), 1u);
             EXPECT_EQ(initialPaths_[0], Wide(open));
             EXPECT_EQ(Window().Text(), u"english.txt");
         }});
}

TEST_F(OpenBook, AFileThatCannotBeOpenedLeavesTheOpenBookOpenAtItsPage) {
    const std::string first = CopySample("english.txt");
    WriteConfig({"File=" + first, MruValue({first})});
    std::string box;
    std::int32_t pageStart = -1;
    std::u16string status;
    Run({Press(platform::kKeySoftLeft),
         [&] {
             pageStart = Window().View().page.pageStart;
             status = Window().CurrentStatusText();
             BrowseTo(Window(), HomeFile("missing.txt"));
         },
         Command(r::kCmdOpen),
         [&] { box = Dump(); },
         Press(kKeyAction),
         [&] {
             EXPECT_EQ(Window().Text(), u"english.txt");
             EXPECT_EQ(Window().View().settings.recentFiles, std::vector<WideString>{Wide(first)});
             ASSERT_TRUE(HasOpenBook(Window().View().bookState.book));
             EXPECT_EQ(Window().View().bookState.book.bookPath, Wide(first));
             EXPECT_GT(pageStart, 0);
             EXPECT_EQ(Window().View().page.pageStart, pageStart);
             EXPECT_GT(Window().View().page.pageLength, 0);
             EXPECT_EQ(Window().CurrentStatusText(), status);
         },
         // Reading goes on in the same book.
         Press(platform::kKeySoftLeft),
         [&] { EXPECT_GT(Window().View().page.pageStart, pageStart); }});
    EXPECT_NE(box.find("messagebox caption=\"\" text=\"ERROR: can't open file!\" buttons=\"OK\" icon=error"),
              std::string::npos)
        << box;
    // The book stayed open to the end: its state was saved at exit, and "File" names it.
    EXPECT_NE(ReadBytes(first + ".trc").find("Page="), std::string::npos);
    EXPECT_EQ(ReadBytes(first + ".trc").find("Page=0"), std::string::npos);
    EXPECT_NE(ConfigText().find("File=" + first), std::string::npos);
}

TEST_F(OpenBook, AnEleventhBookDropsTheOldest) {
    std::vector<std::string> books;
    for (int i = 0; i < 11; ++i) books.push_back(WriteBook("book" + std::to_string(i) + ".txt", "Text number " + std::to_string(i)));
    const std::vector<std::string> ten(books.begin(), books.begin() + 10);
    WriteConfig({"File=" + books[0], MruValue(ten)});
    Run({[&] { BrowseTo(Window(), books[10]); }, Command(r::kCmdOpen), [&] {
             const std::vector<WideString>& recent = Window().View().settings.recentFiles;
             ASSERT_EQ(recent.size(), kRecentFileLimit);
             EXPECT_EQ(recent.front(), Wide(books[10]));
             EXPECT_EQ(recent.back(), Wide(books[8]));
         }});
}

TEST_F(OpenBook, ARecentEntryOpensItsBookAndOneWhoseFileIsGoneOnlyStopsSpeech) {
    const std::string a = CopySample("english.txt");
    const std::string b = CopySample("russian-cp1251.txt");
    WriteConfig({"File=" + a, MruValue({a, HomeFile("gone.txt"), b})});
    std::shared_ptr<CountingSpeechEngine::Counts> counts;
    Run({[&] {
             Window().Send(platform::kMsgCommand, platform::MakeCommandParam(r::kCmdRecentFirst + 1));
             EXPECT_EQ(counts->stops, 1);
             EXPECT_EQ(Window().Text(), u"english.txt");
             EXPECT_EQ(Window().View().settings.recentFiles.size(), 3u);
         },
         [&] {
             Window().Send(platform::kMsgCommand, platform::MakeCommandParam(r::kCmdRecentFirst + 2));
             EXPECT_EQ(Window().Text(), u"russian-cp1251.txt");
             EXPECT_EQ(Window().View().settings.recentFiles,
                       (std::vector<WideString>{Wide(b), Wide(a), Wide(HomeFile("gone.txt"))}));
         },
         // The first entry is the open book: nothing happens at all.
         [&] {
             const int stops = counts->stops;
             const int paints = Window().View().fullPaints;
             Window().Send(platform::kMsgCommand, platform::MakeCommandParam(r::kCmdRecentFirst));
             EXPECT_EQ(counts->stops, stops);
             EXPECT_EQ(Window().View().fullPaints, paints);
             EXPECT_EQ(Window().Text(), u"russian-cp1251.txt");
         }},
        [&](ReaderWindow& window) { counts = AttachCountingEngine(window); });
}

TEST_F(OpenBook, OpeningTheOpenBookAgainReloadsItsSavedState) {
    const std::string a = CopySample("russian-cp1251.txt");
    WriteConfig({"File=" + a, MruValue({a})});
    std::int32_t turned = 0;
    Run({Press(platform::kKeySoftLeft),
         [&] {
             turned = Window().View().page.pageStart;
             BrowseTo(Window(), a);
         },
         Command(r::kCmdOpen), [&] {
             EXPECT_EQ(Window().View().page.pageStart, turned);
             EXPECT_EQ(Window().View().settings.recentFiles, std::vector<WideString>{Wide(a)});
         }});
}

TEST_F(OpenBook, TheRecentItemsAreRebuiltOnceEachTimeTheMenuIsEntered) {
    const std::string a = CopySample("english.txt");
    const std::string b = CopySample("russian-cp1251.txt");
    // The same path twice, and one differing only in letter case: three items until a book is
    // opened. A path of only separators and blanks shows as "???", and names are trimmed.
    WriteConfig({"File=" + a, "MRU=" + a + ";" + a + ";" + HomeFile("ENGLISH.txt") + ";/ / ;" + b + " ;"});
    Run({[&] { EXPECT_TRUE(Window().View().recentMenuStale); },
         Press(kKeySoftRight),
         [&] {
             EXPECT_FALSE(Window().View().recentMenuStale);
             EXPECT_EQ(FileMenuTexts(), (std::vector<std::u16string>{u"Open...", u"", u"english.txt", u"english.txt",
                                                                     u"ENGLISH.txt", u"???", u"russian-cp1251.txt"}));
             EXPECT_EQ(FileMenu().ItemAt(6)->id, r::kCmdRecentFirst + 4);
         },
         Press(platform::kKeyBack),
         [&] {
             EXPECT_TRUE(Window().View().recentMenuStale);
             BrowseTo(Window(), a);
         },
         Command(r::kCmdOpen),
         Press(kKeySoftRight),
         [&] {
             EXPECT_EQ(FileMenuTexts(), (std::vector<std::u16string>{u"Open...", u"", u"english.txt", u"ENGLISH.txt",
                                                                     u"???", u"russian-cp1251.txt"}));
         },
         Press(platform::kKeyBack)});
}

TEST_F(OpenBook, WithAnEmptyListTheFileMenuHoldsOnlyOpenAndTheSeparator) {
    Run({Press(kKeySoftRight),
         [&] { EXPECT_EQ(FileMenuTexts(), (std::vector<std::u16string>{u"Open...", u""})); },
         Press(platform::kKeyBack)});
}

TEST_F(OpenBook, ARecentItemChosenFromTheMenuOpensItsBook) {
    const std::string a = CopySample("english.txt");
    const std::string b = CopySample("russian-koi8r.txt");
    WriteConfig({"File=" + a, MruValue({a, b}), "CodePage=KOI8R"});
    Run({Menu({u"File", u"russian-koi8r.txt"}), [&] {
             EXPECT_EQ(Window().Text(), u"russian-koi8r.txt");
             ASSERT_FALSE(Window().View().page.layout.lines.empty());
             // Shown in its own code page: the title line of the story.
             EXPECT_NE(Dump().find("Северный маяк"), std::string::npos);
         }});
}

TEST_F(OpenBook, AFixedCodePageReadsEveryBookInIt) {
    const std::string dos = CopySample("russian-cp866.txt");
    const std::string koi = CopySample("russian-koi8r.txt");
    WriteConfig({"File=" + dos, MruValue({dos}), "CodePage=DOS"});
    Run({[&] {
             EXPECT_EQ(SourceCodePage(Window().View().bookState.book), kDos);
             EXPECT_NE(Dump().find("text=\"   Северный маяк"), std::string::npos);
             BrowseTo(Window(), koi);
         },
         // Not detected: the KOI8-R book is read as DOS, as the user asked.
         Command(r::kCmdOpen), [&] {
             EXPECT_EQ(SourceCodePage(Window().View().bookState.book), kDos);
             EXPECT_EQ(Dump().find("text=\"   Северный маяк"), std::string::npos);
         }});
}

TEST_F(OpenBook, AutomaticCodePagesAreDetectedAtStartAndOnOpen) {
    const std::string dos = CopySample("russian-cp866.txt");
    const std::string iso = CopySample("russian-iso8859-5.txt");
    WriteConfig({"File=" + dos, MruValue({dos}), "CodePage=Auto"});
    Run({[&] {
             EXPECT_EQ(SourceCodePage(Window().View().bookState.book), kDos);
             EXPECT_NE(Dump().find("text=\"   Северный маяк"), std::string::npos);
             EXPECT_EQ(System().Input().ActiveWindow(), &Window());
             BrowseTo(Window(), iso);
         },
         Command(r::kCmdOpen), [&] {
             EXPECT_EQ(SourceCodePage(Window().View().bookState.book), kIso);
             EXPECT_EQ(Window().View().settings.codePage, kAuto);
             EXPECT_NE(Dump().find("text=\"   Северный маяк"), std::string::npos);
         }});
    EXPECT_NE(ConfigText().find("CodePage=Auto"), std::string::npos);
}

TEST_F(OpenBook, AUtf8BookIsWarnedAboutAndShownAsCp1251) {
    const std::string utf8 = CopySample("russian-utf8.txt");
    WriteConfig({"File=" + utf8, "CodePage=Auto"});
    std::string atStart;
    Run({[&] { atStart = Dump(); }, Press(kKeyAction), [&] {
             EXPECT_EQ(SourceCodePage(Window().View().bookState.book), kWin);
             EXPECT_GT(Window().View().page.pageLength, 0);
         }});
    EXPECT_NE(atStart.find("messagebox caption=\"\" text=\"UTF-8 text detected! Make a UTF8 -> TXT conversion from "
                           "Menu -> Convert!\" buttons=\"OK\" icon=none"),
              std::string::npos)
        << atStart;
    // The start-up's busy mark does not cover the box while it waits for the user.
    EXPECT_EQ(atStart.find("wait 1"), std::string::npos);
}

TEST_F(OpenBook, ABookWhoseCodePageCannotBeDecidedIsWarnedAbout) {
    // The byte 0xA8 is "Ё" in cp1251 and "и" in cp866, and no Russian letter in KOI8-R, in
    // ISO-8859-5 or as UTF-8: the two readings tie.
    const std::string book = WriteBook("tie.txt", std::string(20, '\xA8'));
    WriteConfig({"MRU=" + book + ";", "CodePage=Auto"});
    std::string box;
    Run({[&] { BrowseTo(Window(), book); }, Command(r::kCmdOpen), [&] { box = Dump(); }, Press(kKeyAction),
         [&] { EXPECT_EQ(SourceCodePage(Window().View().bookState.book), kWin); }});
    EXPECT_NE(box.find("text=\"Unable to detect code page! Select code page manually!\" buttons=\"OK\" icon=none"),
              std::string::npos)
        << box;
}

TEST_F(OpenBook, NamesThatAreNotUtf8OrCp1251AreOpenedByTheirBytesAndComeBackAfterARestart) {
    const std::string first = CopySample("english.txt");
    // Latin-1 bytes that are no UTF-8, and a UTF-8 name that cp1251 cannot carry, with the ';'
    // that separates the recent files and a blank at its end.
    const std::string latin = CopySample("russian-cp1251.txt", "n\xFF.txt");
    const std::string accented = CopySample("english.txt", "caf\xC3\xA9;x.txt ");
    WriteConfig({"File=" + first, MruValue({first})});
    std::int32_t latinPage = -1;
    std::string screen;
    Run({[&] { BrowseTo(Window(), latin); }, Command(r::kCmdOpen),
         [&] {
             ASSERT_TRUE(HasOpenBook(Window().View().bookState.book));
             EXPECT_EQ(platform::ToNativePath(Window().View().bookState.book.bookPath), latin);
             screen = Dump();
         },
         Press(platform::kKeySoftLeft),
         [&] {
             latinPage = Window().View().page.pageStart;
             BrowseTo(Window(), accented);
         },
         Command(r::kCmdOpen),
         [&] {
             EXPECT_EQ(Window().Text(), u"caf\u00E9;x.txt");  // the title is trimmed, as always
             EXPECT_EQ(Window().View().settings.recentFiles,
                       (std::vector<WideString>{Wide(accented), Wide(latin), Wide(first)}));
         }});
    // Shown with a replacement character, never as bytes that are not UTF-8.
    EXPECT_NE(screen.find("n\xEF\xBF\xBD.txt"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("n\xFF"), std::string::npos);
    // Each book's state file is beside it under the book's own bytes.
    EXPECT_NE(ReadBytes(latin + ".trc").find("Page=" + std::to_string(latinPage)), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(accented + ".trc"));
    // The configuration keeps them as file URIs of their bytes, the old name as it always was.
    const std::string home = HomeFile("");
    EXPECT_NE(ConfigText().find("File=file://" + home + "caf%C3%A9%3Bx.txt%20\r\n"), std::string::npos) << ConfigText();
    EXPECT_NE(ConfigText().find("MRU=file://" + home + "caf%C3%A9%3Bx.txt%20;file://" + home + "n%FF.txt;" + first + ";"),
              std::string::npos)
        << ConfigText();

    // The next start reopens the last book and lists the same three; the Latin-1 one opens from
    // the recent files at its page.
    Run({[&] {
             EXPECT_EQ(Window().View().bookState.book.bookPath, Wide(accented));
             EXPECT_EQ(Window().View().settings.recentFiles,
                       (std::vector<WideString>{Wide(accented), Wide(latin), Wide(first)}));
         },
         Press(kKeySoftRight),
         [&] {
             EXPECT_EQ(FileMenuTexts(), (std::vector<std::u16string>{u"Open...", u"", u"caf\u00E9;x.txt",
                                                                     u"n\xDCFF.txt", u"english.txt"}));
         },
         Press(platform::kKeyBack),
         Command(r::kCmdRecentFirst + 1),
         [&] {
             EXPECT_EQ(platform::ToNativePath(Window().View().bookState.book.bookPath), latin);
             EXPECT_EQ(Window().View().page.pageStart, latinPage);
         }});
}

}  // namespace
}  // namespace quillo::testing
