// "Convert..." in the whole reader on the headless device: the dialog's paths, Convert with its
// checks and its messages, Browse with the real file browser, and the book opened when the dialog
// closes, whichever button closed it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "convert/ConverterDialog.h"
#include "platform/ui/ScreenModel.h"
#include "resources/ResourceIds.h"
#include "tests/app/ReaderTestSupport.h"
#include "tests/convert/ZipWriter.h"

namespace quillo::testing {
namespace {

namespace r = resources;
using platform::kKeyAction;
using platform::kKeySoftLeft;

// One paragraph goes in and one line comes out: the tags are dropped and the paragraph ends in a
// newline, so a test can compare the whole output file with kPageText byte for byte.
constexpr char kPage[] = "<html><body><p>Hello and welcome</p></body></html>";
constexpr char kPageText[] = "Hello and welcome\n";

class ConvertCommandTest : public ReaderTest {
protected:
    // Looks up the active window afresh at each call and gives null when that is not the converter
    // dialog, for instance once Ok or Cancel has closed it.
    ConverterDialog* Dialog() { return dynamic_cast<ConverterDialog*>(System().Input().ActiveWindow()); }
    // Pushes the key at once, for use inside a running step; Press gives a step of its own for the
    // list handed to Run.
    void Key(int key) { device_.PushKey(key); }
    // Dereferences Dialog() without a check, so call it only in steps where the dialog is the
    // active window.
    std::u16string Edit(int id) { return Dialog()->ControlText(id); }
    bool BoxShown() { return System().Automation().Describe().messageBox.has_value(); }
    // Opens the dialog over the reader.
    Step OpenDialog() { return Menu({u"Convert..."}); }
    // Convert is on the left soft key; the tests reach Ok, Cancel and Browse by their menu text
    // through Choose.
    Step Convert() { return Press(kKeySoftLeft); }
    Step Choose(std::u16string item) { return Menu({std::move(item)}); }
};

TEST_F(ConvertCommandTest, TheDialogStartsFromTheOpenBookAndItsOutputIsTheWholeNameWithTxt) {
    const std::string book = WriteBook("book.htm", kPage);
    WriteConfig({"File=" + book, "MRU=" + book + ";"});
    Run({OpenDialog(), [&] {
             ASSERT_NE(Dialog(), nullptr);
             EXPECT_EQ(Dialog()->Text(), u"Converters");
             EXPECT_EQ(Edit(r::kConverterInput), Wide(book));
             EXPECT_EQ(Edit(r::kConverterOutput), Wide(book + ".txt"));
             const std::string dump = Dump();
             // The list has the focus when the dialog opens, so in the next test a single Down
             // reaches the input field. Selection 0 of 5 items is the first converter, the one
             // that fits an .htm page.
             EXPECT_NE(dump.find("control id=1021 kind=list text=\"From XML/HTML to TXT\" value=\"\" checked=0 "
                                 "selection=0 enabled=1 focus=1 items=5"),
                       std::string::npos)
                 << dump;
         }});
}

// The keys walk the dialog: Down goes from the list to the input, Down again to the output, Up
// back to the input. End then drops the selection, so the typed "l" is added to the path, turning
// other.htm into other.html, instead of replacing it.
TEST_F(ConvertCommandTest, APathTypedOverTheInputReplacesItAndTheProposedOutputFollows) {
    const std::string book = WriteBook("book.htm", kPage);
    const std::string other = WriteBook("other.htm", kPage);
    WriteConfig({"File=" + book, "MRU=" + book + ";"});
    Run({OpenDialog(), Press(platform::kKeyDown), [&] { device_.PushText(Wide(other)); },
         [&] {
             // The input took the focus with its path selected: the typed path replaced it.
             EXPECT_EQ(Edit(r::kConverterInput), Wide(other));
             EXPECT_EQ(Edit(r::kConverterOutput), Wide(other + ".txt"));
         },
         // An output the user typed stays when the input changes again.
         Press(platform::kKeyDown), [&] { device_.PushText(u"/elsewhere/mine.txt"); }, Press(platform::kKeyUp),
         Press(platform::kKeyEnd), [&] { device_.PushText(u"l"); },
         [&] {
             EXPECT_EQ(Edit(r::kConverterInput), Wide(other + "l"));
             EXPECT_EQ(Edit(r::kConverterOutput), u"/elsewhere/mine.txt");
         },
         Press(platform::kKeyBack)});
}

TEST_F(ConvertCommandTest, AConversionOpensItsOutputWhenTheDialogCloses) {
    const std::string book = WriteBook("book.htm", kPage);
    WriteConfig({"File=" + book, "MRU=" + book + ";"});
    Run({OpenDialog(), Convert(), [&] {
             // No message on success, and the dialog stays open.
             EXPECT_FALSE(BoxShown());
             ASSERT_NE(Dialog(), nullptr);
             // Convert only records the output path in the dialog. The reader still shows book.htm
             // until the dialog closes, and only then does the new file become the open book and
             // the first recent one.
             EXPECT_EQ(Dialog()->convertedPath, Wide(book + ".txt"));
             EXPECT_EQ(Window().Text(), u"book.htm");
         },
         Choose(u"Ok"), [&] {
             EXPECT_EQ(System().Input().ActiveWindow(), &Window());
             EXPECT_EQ(Window().Text(), u"book.htm.txt");
             EXPECT_EQ(Window().View().settings.recentFiles.front(), Wide(book + ".txt"));
         }});
    EXPECT_EQ(ReadBytes(book + ".txt"), kPageText);
}

TEST_F(ConvertCommandTest, AnEmptyInputGivesAnEmptyBookThatIsOpened) {
    const std::string book = WriteBook("empty.htm", "");
    WriteConfig({"File=" + book});
    Run({OpenDialog(), Convert(), Choose(u"Ok"), [&] { EXPECT_EQ(Window().Text(), u"empty.htm.txt"); }});
    // The existence check has to stop the test first, because file_size throws for a file that is
    // not there.
    ASSERT_TRUE(std::filesystem::exists(book + ".txt"));
    EXPECT_EQ(std::filesystem::file_size(book + ".txt"), 0u);
}

// Each successful Convert overwrites convertedPath, so the last one decides which book opens.
// Cancel does not take a finished conversion back: second.txt opens, and the first output stays on
// disk as well.
TEST_F(ConvertCommandTest, TwoConversionsOpenTheSecondEvenAfterCancel) {
    const std::string book = WriteBook("book.htm", kPage);
    WriteConfig({"File=" + book});
    Run({OpenDialog(), Convert(),
         [&] { Dialog()->SetCellText(r::kConverterOutput, Wide(HomeFile("second.txt"))); },
         Convert(), Choose(u"Cancel"), [&] { EXPECT_EQ(Window().Text(), u"second.txt"); }});
    EXPECT_TRUE(std::filesystem::exists(book + ".txt"));
    EXPECT_EQ(ReadBytes(HomeFile("second.txt")), kPageText);
}

// A failed Convert must leave convertedPath as it was. Here the second output lies in a folder
// that does not exist, so the path still names book.htm.txt and Ok opens that.
TEST_F(ConvertCommandTest, AFailedSecondConversionStillOpensTheFirst) {
    const std::string book = WriteBook("book.htm", kPage);
    WriteConfig({"File=" + book});
    Run({OpenDialog(), Convert(),
         [&] { Dialog()->SetCellText(r::kConverterOutput, Wide(HomeFile("no-such-folder/out.txt"))); },
         Convert(),
         [&] {
             // An output that cannot be opened fails quietly.
             EXPECT_FALSE(BoxShown());
             EXPECT_EQ(Dialog()->convertedPath, Wide(book + ".txt"));
         },
         Choose(u"Ok"), [&] { EXPECT_EQ(Window().Text(), u"book.htm.txt"); }});
}

TEST_F(ConvertCommandTest, WithoutABookConvertDoesNothingAndNothingIsOpened) {
    WriteConfig({"CodePage=Auto"});
    Run({OpenDialog(),
         [&] {
             EXPECT_EQ(Edit(r::kConverterInput), u"");
             // The proposed output is the input's name with ".txt" added, so an empty input leaves
             // just the suffix.
             EXPECT_EQ(Edit(r::kConverterOutput), u".txt");
         },
         Convert(),
         [&] {
             EXPECT_FALSE(BoxShown());
             EXPECT_EQ(Dialog()->convertedPath, u"");
             // A missing input is refused just as quietly.
             Dialog()->SetCellText(r::kConverterInput, Wide(HomeFile("missing.htm")));
         },
         Convert(),
         [&] {
             EXPECT_FALSE(BoxShown());
             EXPECT_EQ(Dialog()->convertedPath, u"");
         },
         Choose(u"Cancel"), [&] {
             EXPECT_FALSE(HasOpenBook(Window().View().bookState.book));
             EXPECT_TRUE(Window().View().settings.recentFiles.empty());
         }});
    // ".txt" is a relative path, so this looks in the working directory of the test process, where
    // a conversion of the empty input would have left its file.
    EXPECT_FALSE(std::filesystem::exists(".txt"));
}

TEST_F(ConvertCommandTest, AnOutputThatIsTheInputIsRefusedWithAMessage) {
    const std::string book = WriteBook("book.htm", kPage);
    WriteConfig({"File=" + book});
    // The dump is taken while the message is up, since the next key dismisses it, and is examined
    // after Run. With convertedPath still empty, Ok leaves book.htm open.
    std::string box;
    Run({OpenDialog(), [&] { Dialog()->SetCellText(r::kConverterOutput, Wide(book)); }, Convert(),
         [&] { box = Dump(); }, Press(kKeyAction),
         [&] {
             EXPECT_FALSE(BoxShown());
             EXPECT_EQ(Dialog()->convertedPath, u"");
         },
         Choose(u"Ok"), [&] { EXPECT_EQ(Window().Text(), u"book.htm"); }});
    EXPECT_NE(box.find("messagebox caption=\"\" text=\"Input and output are the same file!\" buttons=\"OK\" icon=error"),
              std::string::npos)
        << box;
    EXPECT_EQ(ReadBytes(book), kPage);
}

TEST_F(ConvertCommandTest, BrowseChoosesAnFb2WhoseTextIsShownWhenTheDialogCloses) {
    const std::string book = WriteBook("book.htm", kPage);
    const std::string fb2 = HomeFile("realistic-cp1251.fb2");
    // The fixture is copied into the home folder so that the browser finds it next to book.htm and
    // the converted file is written there, not among the fixtures.
    std::filesystem::copy_file(std::string(QUILLO_FIXTURES_DIR) + "/convert/realistic-cp1251.fb2", fb2);
    WriteConfig({"File=" + book, "CodePage=Auto"});
    std::string page;
    Run({OpenDialog(), Choose(u"Browse"),
         [&] {
             // The browser starts at the input, its row selected; the last row is the FB2 file.
             Key(platform::kKeyEnd);
             // End has moved to the last row and this key picks it. The file name matters here: a
             // file sorted after realistic-cp1251.fb2 would be chosen in its place.
             Key(kKeyAction);
         },
         [&] {
             ASSERT_NE(Dialog(), nullptr);
             EXPECT_EQ(Edit(r::kConverterInput), Wide(fb2));
             EXPECT_EQ(Edit(r::kConverterOutput), Wide(fb2 + ".txt"));
             // The converter that fits the file chosen is selected.
             EXPECT_NE(Dump().find("kind=list text=\"From FB2 to TXT\" value=\"\" checked=0 selection=1 "),
                       std::string::npos)
                 << Dump();
         },
         Convert(), Choose(u"Ok"), [&] { page = Dump(); }});
    // The whole output must match the stored expected text; the checks below only prove that the
    // reader shows this file.
    EXPECT_EQ(ReadBytes(fb2 + ".txt"), ReadBytes(std::string(QUILLO_FIXTURES_DIR) + "/convert/realistic-cp1251.fb2.txt"));
    EXPECT_NE(page.find("title=\"realistic-cp1251.fb2.txt\""), std::string::npos) << page;
    EXPECT_NE(page.find("Genre: prose_classic"), std::string::npos) << page;
}

}  // namespace
// A FIFO as the output would hold the reader in a blocking open for ever; a device or a folder is
// no book. Each is refused at once with a message, and the dialog stays usable.
TEST_F(ConvertCommandTest, AnOutputThatIsNoRegularFileIsRefusedAtOnceWithAMessage) {
    const std::string book = WriteBook("book.htm", kPage);
    const std::string pipe = HomeFile("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    WriteConfig({"File=" + book});
    // Every output gets a Run with a newly opened dialog, so an empty convertedPath shows that
    // this very attempt was refused. Choosing Ok afterwards shows that the dialog still answers.
    for (const std::string& output : {pipe, std::string("/dev/null"), HomeFile("")}) {
        std::string box;
        Run({OpenDialog(), [&] { Dialog()->SetCellText(r::kConverterOutput, Wide(output)); }, Convert(),
             [&] { box = Dump(); }, Press(kKeyAction), [&] { EXPECT_EQ(Dialog()->convertedPath, u""); }, Choose(u"Ok")});
        EXPECT_NE(box.find("messagebox caption=\"\" text=\"The output is not a regular file!\" buttons=\"OK\" icon=error"),
                  std::string::npos)
            << output << "\n" << box;
    }
}

// The dialog opens with the converter that fits its input selected.
TEST_F(ConvertCommandTest, TheConverterThatFitsTheInputIsSelected) {
    struct Case {
        const char* name;
        // A std::string rather than a C string, because zip data contains zero bytes that would
        // cut it short.
        std::string bytes;
        const char* entry;
    };
    // The name alone does not decide. Two plain .fb2 files part on the declared encoding:
    // windows-1251 gets the FB2 converter, utf-8 the one for any book. Two .txt files part on
    // their bytes: UTF-8 sequences above 0x7F select "From UTF8 to WIN", while pure ASCII gets the
    // first entry. Of the two zip archives, the one named .epub with META-INF/container.xml gets
    // the EPUB entry and the zipped FB2 goes to "Any book to TXT".
    const Case cases[] = {
        {"page.htm", kPage, "From XML/HTML to TXT"},
        {"book.fb2", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><FictionBook/>", "From FB2 to TXT"},
        {"book.txt", "\xD0\x96\xD1\x83\xD0\xBA", "From UTF8 to WIN"},
        {"book.epub", testing::MakeZip({{"META-INF/container.xml", "<container/>"}}), "From EPUB to TXT"},
        {"utf8.fb2", "<?xml version=\"1.0\" encoding=\"utf-8\"?><FictionBook/>", "Any book to TXT"},
        {"book.fb2.zip", testing::MakeZip({{"book.fb2", "<FictionBook/>"}}), "Any book to TXT"},
        {"plain.txt", "Plain text", "From XML/HTML to TXT"},
    };
    for (const Case& c : cases) {
        const std::string book = WriteBook(c.name, c.bytes);
        WriteConfig({"File=" + book});
        std::string dump;
        // Cancel without a Convert writes no output, so one case leaves no converted file behind
        // for the next.
        Run({OpenDialog(), [&] { dump = Dump(); }, Choose(u"Cancel")});
        // The list's text in the dump is that of its selected entry, and the closing quote makes
        // the whole entry match, not just its beginning.
        EXPECT_NE(dump.find(std::string("kind=list text=\"") + c.entry + "\""), std::string::npos) << c.name << "\n" << dump;
    }
}

}  // namespace quillo::testing
