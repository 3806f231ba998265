// Opening a book the reader can convert, in one step: the question names the kind; Yes converts
// beside the book (or into the data folder when that cannot be written) and opens the text, or
// opens a text already there and newer than the book; No opens the book as before; a book the
// reader shows as it is is opened without a question.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/BookOpening.h"
#include "resources/ResourceIds.h"
#include "tests/app/ReaderTestSupport.h"
#include "tests/convert/ZipWriter.h"
#include "text/CodePage.h"

namespace quillo::testing {
namespace {

namespace r = resources;
namespace fs = std::filesystem;
using platform::kKeySoftLeft;
using platform::kKeySoftRight;

const std::string kContainer =
    "<?xml version=\"1.0\"?><container><rootfiles><rootfile full-path=\"content.opf\" "
    "media-type=\"application/oebps-package+xml\"/></rootfiles></container>";
const std::string kOpf =
    "<package><metadata><dc:title>Lighthouse</dc:title></metadata><manifest>"
    "<item id=\"c\" href=\"c.xhtml\" media-type=\"application/xhtml+xml\"/></manifest>"
    "<spine><itemref idref=\"c\"/></spine></package>";
const std::string kChapter =
    "<?xml version=\"1.0\"?><html><head><title>x</title></head><body><h1>North</h1>"
    "<p>The keeper climbed the stairs.</p></body></html>";

std::string Epub() {
    return MakeZip({{"META-INF/container.xml", kContainer}, {"content.opf", kOpf}, {"c.xhtml", kChapter}});
}

const char kQuestion[] = "messagebox caption=\"\" text=\"This is an EPUB book. Convert it to text and open that?\" "
                         "buttons=\"Yes\"|\"No\"";

class BookOpening : public ReaderTest {
protected:
    void SetUp() override {
        // The data folder lives in the test's home, never the user's.
        const char* old = std::getenv("XDG_DATA_HOME");
        oldDataHome_ = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_DATA_HOME", HomeFile("data").c_str(), 1);
    }
    void TearDown() override {
        if (oldDataHome_) {
            ::setenv("XDG_DATA_HOME", oldDataHome_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        ReaderTest::TearDown();
    }
    // "Open..." gives this book.
    Step OpenThrough(const std::string& path) {
        return [this, path] {
            Window().SetFileBrowser([path](const WideString&) { return std::optional<WideString>(Wide(path)); });
            Window().PostMessage(platform::kMsgCommand, platform::MakeCommandParam(r::kCmdOpen));
        };
    }
    std::string BookPath() { return platform::ToNativePath(Window().View().bookState.book.bookPath); }

    std::optional<std::string> oldDataHome_;
};

TEST_F(BookOpening, YesConvertsBesideTheBookAndOpensTheText) {
    const std::string book = WriteBook("lighthouse.epub", Epub());
    std::string question;
    Run({OpenThrough(book), [&] { question = Dump(); }, Press(kKeySoftLeft), [&] {
             EXPECT_EQ(BookPath(), book + ".txt");
             EXPECT_EQ(Window().Text(), u"lighthouse.epub.txt");
             EXPECT_NE(Dump().find("The keeper climbed"), std::string::npos) << Dump();
             EXPECT_EQ(Window().View().settings.recentFiles.front(), Wide(book + ".txt"));
         }});
    EXPECT_NE(question.find(kQuestion), std::string::npos) << question;
    EXPECT_EQ(ReadBytes(book + ".txt"), "Lighthouse\n\nNorth\nThe keeper climbed the stairs.\n");
}

TEST_F(BookOpening, NoOpensTheBookAsItIsAndWritesNothing) {
    const std::string book = WriteBook("lighthouse.epub", Epub());
    Run({OpenThrough(book), Press(kKeySoftRight), [&] {
             EXPECT_EQ(BookPath(), book);
             EXPECT_EQ(Window().Text(), u"lighthouse.epub");
         }});
    EXPECT_FALSE(fs::exists(book + ".txt"));
}

// No keeps everything as it was, the warning about UTF-8 text in Auto mode included; Yes gives the
// text in cp1251, which needs no warning.
TEST_F(BookOpening, AUtf8BookIsAskedAboutAndNoStillWarnsAsBefore) {
    const std::string book = CopySample("russian-utf8.txt");
    WriteConfig({"CodePage=Auto"});
    std::string question;
    std::string afterNo;
    Run({OpenThrough(book), [&] { question = Dump(); }, Press(kKeySoftRight), [&] { afterNo = Dump(); },
         Press(platform::kKeyAction), [&] { EXPECT_EQ(BookPath(), book); }});
    EXPECT_NE(question.find("text=\"This is a UTF-8 text. Convert it to text and open that?\""), std::string::npos)
        << question;
    EXPECT_NE(afterNo.find("text=\"UTF-8 text detected!"), std::string::npos) << afterNo;

    std::string afterYes;
    WriteConfig({"CodePage=Auto"});
    Run({OpenThrough(book), Press(kKeySoftLeft), [&] { afterYes = Dump(); }});
    EXPECT_EQ(afterYes.find("messagebox"), std::string::npos) << afterYes;
    EXPECT_EQ(ReadBytes(book + ".txt").substr(0, 3), WideToWorking(u"Сев"));
}

TEST_F(BookOpening, ATextNewerThanTheBookIsOpenedWithoutConvertingAgain) {
    const std::string book = WriteBook("lighthouse.epub", Epub());
    WriteBytes(book + ".txt", "made before");
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(book, now - std::chrono::hours(1));
    fs::last_write_time(book + ".txt", now);
    Run({OpenThrough(book), Press(kKeySoftLeft), [&] { EXPECT_EQ(BookPath(), book + ".txt"); }});
    EXPECT_EQ(ReadBytes(book + ".txt"), "made before");

    // A text older than its book is made again.
    fs::last_write_time(book + ".txt", now - std::chrono::hours(2));
    Run({OpenThrough(book), Press(kKeySoftLeft)});
    EXPECT_EQ(ReadBytes(book + ".txt").rfind("Lighthouse\n", 0), 0u);
}

// When nothing can be written beside the book, the text goes to the data folder.
TEST_F(BookOpening, ABookWhoseFolderTakesNoTextIsConvertedIntoTheDataFolder) {
    fs::create_directory(HomeFile("library"));
    const std::string book = HomeFile("library/lighthouse.epub");
    WriteBytes(book, Epub());
    const std::string inData = platform::ToNativePath(DataFolderTextPath(Wide(book)));
    ASSERT_EQ(inData.rfind(HomeFile("data/quillo/books/"), 0), 0u) << inData;
    if (::geteuid() == 0) {
        // The superuser writes into any folder: the name beside the book is taken by a folder.
        fs::create_directory(book + ".txt");
    } else {
        fs::permissions(HomeFile("library"), fs::perms::owner_read | fs::perms::owner_exec);
    }
    Run({OpenThrough(book), Press(kKeySoftLeft), [&] {
             EXPECT_EQ(BookPath(), inData);
             EXPECT_EQ(Window().Text(), u"lighthouse.epub.txt");
         }});
    fs::permissions(HomeFile("library"), fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(inData).rfind("Lighthouse\n", 0), 0u);
    // Another book of the same name elsewhere gets a text of its own.
    EXPECT_NE(DataFolderTextPath(Wide(HomeFile("lighthouse.epub"))), Wide(inData));
}

TEST_F(BookOpening, ABookShownAsItIsOrOneThatCannotBeConvertedIsOpenedWithoutAQuestion) {
    const std::string text = CopySample("russian-cp1251.txt");
    const std::string pdf = WriteBook("paper.pdf", "%PDF-1.4\nnot a book");
    for (const std::string& book : {text, pdf}) {
        Run({OpenThrough(book), [&] {
                 EXPECT_EQ(Dump().find("Convert it to text"), std::string::npos) << book;
                 EXPECT_EQ(BookPath(), book);
             }});
    }
}

// A recent entry asks as "Open..." does.
TEST_F(BookOpening, ARecentEntryAsksToo) {
    const std::string first = CopySample("english.txt");
    const std::string book = WriteBook("lighthouse.epub", Epub());
    WriteConfig({"File=" + first, "MRU=" + first + ";" + book + ";"});
    std::string question;
    Run({Command(r::kCmdRecentFirst + 1), [&] { question = Dump(); }, Press(kKeySoftLeft),
         [&] { EXPECT_EQ(BookPath(), book + ".txt"); }});
    EXPECT_NE(question.find(kQuestion), std::string::npos) << question;
}

}  // namespace
}  // namespace quillo::testing
