#include "reading/BookState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/WriteFaults.h"
#include "tests/app/TestFiles.h"
#include "tests/testing/ScopedEnv.h"
#include "text/CodePage.h"

namespace quillo {
namespace {

using testing::ReadBytes;
using testing::ScopedEnv;
using testing::TempFolder;
using testing::WriteBytes;

// A book of numbered words, so that every snippet is easy to predict: "w000 w001 w002 ...".
std::string NumberedWords(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(i);
        text += "w" + std::string(3 - number.size(), '0') + number + " ";
    }
    return text;
}

class BookStateFile : public ::testing::Test {
protected:
    void SetUp() override {
        WriteBytes(folder.Native("war.txt"), NumberedWords(400));  // 2000 bytes, 5 per word
    }

    void OpenBook() {
        state.book.bookPath = folder.Path("war.txt");
        ASSERT_TRUE(state.book.file.Open(state.book.bookPath, u"rb"));
    }
    void WriteState(const std::string& text) { WriteBytes(folder.Native("war.txt.trc"), text); }
    std::string StateText() { return ReadBytes(folder.Native("war.txt.trc")); }
    std::vector<std::int32_t> Offsets() const {
        std::vector<std::int32_t> offsets;
        for (const auto& [offset, text] : state.bookmarks) offsets.push_back(offset);
        return offsets;
    }
    void Reload() {
        std::int32_t pageLength = 0;
        ClearBookState(state, pageStart, pageLength);
        OpenBook();
        LoadBookState(state, pageStart);
    }
    ShowMessage Recorder() {
        return [this](const NarrowString& text) { messages.push_back(text); };
    }

    TempFolder folder;
    // The state folder of these tests is their own, never the user's.
    ScopedEnv stateHome{"XDG_STATE_HOME", folder.Native("state").c_str()};
    BookState state;
    std::int32_t pageStart = 0;
    std::vector<NarrowString> messages;
};

TEST(StateFilePath, AppendsTrcToTheWholeName) {
    EXPECT_EQ(StateFilePath(u"/Storage Card/book.txt"), u"/Storage Card/book.txt.trc");
    EXPECT_EQ(StateFilePath(u"notes"), u"notes.trc");
}

TEST_F(BookStateFile, WithoutAStateFileTheBookStartsFresh) {
    OpenBook();
    pageStart = 0;
    LoadBookState(state, pageStart);
    EXPECT_EQ(pageStart, 0);
    EXPECT_TRUE(state.bookmarks.empty());
    EXPECT_FALSE(state.readMark);
}

TEST_F(BookStateFile, ReadsTheThreeKeys) {
    WriteState("Bookmarks=0;15;1000;\r\nPage=1500\r\nReadMark=1\r\n");
    OpenBook();
    LoadBookState(state, pageStart);
    EXPECT_EQ(pageStart, 1500);
    EXPECT_EQ(Offsets(), (std::vector<std::int32_t>{0, 15, 1000}));
    EXPECT_TRUE(state.readMark);
}

struct BookmarkCase {
    const char* value;
    std::vector<std::int32_t> offsets;
};

TEST_F(BookStateFile, BookmarkListsAsWritten) {
    const BookmarkCase cases[] = {
        {"Bookmarks= 120 ; 120;7;\n", {7, 120}},
        {"Bookmarks=;;\n", {}},
        {"Bookmarks=\n", {}},
        {"Bookmarks=5x;abc;\n", {0, 5}},  // the leading digits, or 0
        {"Bookmarks=300\n", {300}},
    };
    for (const BookmarkCase& c : cases) {
        WriteState(c.value);
        Reload();
        EXPECT_EQ(Offsets(), c.offsets) << c.value;
    }
}

TEST_F(BookStateFile, ReadMarkIsSetOnlyByOne) {
    const std::pair<const char*, bool> cases[] = {
        {"ReadMark=1\n", true}, {"ReadMark=2\n", false}, {"ReadMark=yes\n", false}, {"Page=3\n", false}};
    for (const auto& [text, read] : cases) {
        WriteState(text);
        Reload();
        EXPECT_EQ(state.readMark, read) << text;
    }
}

TEST_F(BookStateFile, PageReadsItsLeadingNumberInsideTheBook) {
    // The book holds 2000 bytes: a page beyond it (the book shrank since) opens at its end, a
    // negative one at its start, so no later step computes with an offset outside the book.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"Page=1523\n", 1523},        {"Page= 12abc\n", 12},         {"Page=abc\n", 0},
        {"Page=-40\n", 0},            {"Page=15230\n", 2000},        {"Zoom=3\n", 0},
        {"Page=-99999999999\n", 0},   {"Page=99999999999\n", 2000}};
    for (const auto& [text, page] : cases) {
        WriteState(text);
        Reload();
        EXPECT_EQ(pageStart, page) << text;
    }
}

TEST_F(BookStateFile, RestoredBookmarksShowA450ByteSnippetAtTheirOffset) {
    WriteState("Bookmarks=10;1998;2000;5000;\n");
    OpenBook();
    LoadBookState(state, pageStart);
    // 450 bytes from offset 10 are "w002 " … "w091 ": the first word goes (it may be cut) and so
    // does everything from the last space on.
    const std::string expected = NumberedWords(92).substr(15, 89 * 5 - 1);
    EXPECT_EQ(state.bookmarks.at(10), expected);
    EXPECT_EQ(state.bookmarks.at(1998), "No text");  // "9 " ends in the only space
    EXPECT_EQ(state.bookmarks.at(2000), "No text");  // at the end of the book
    EXPECT_EQ(state.bookmarks.at(5000), "No text");  // beyond it
}

TEST_F(BookStateFile, SaveWritesTheThreeKeysInOrder) {
    OpenBook();
    state.bookmarks = {{48000, "c"}, {0, "a"}, {15230, "b"}};
    ASSERT_TRUE(SaveBookState(state, 15230, Recorder()));
    EXPECT_EQ(StateText(), "Bookmarks=0;15230;48000;\r\nPage=15230\r\nReadMark=0\r\n");
    EXPECT_TRUE(messages.empty());
}

TEST_F(BookStateFile, SaveKeepsUnknownKeysInTheirPlace) {
    WriteState("# mine\nZoom=3\nAnnotations=1;2\nPage=9\n");
    OpenBook();
    state.readMark = true;
    ASSERT_TRUE(SaveBookState(state, 42, Recorder()));
    EXPECT_EQ(StateText(), "Annotations=1;2\r\nBookmarks=\r\nPage=42\r\nReadMark=1\r\nZoom=3\r\n");
}

TEST_F(BookStateFile, DeletedBookmarksStayDeleted) {
    WriteState("Bookmarks=100;\nPage=0\n");
    OpenBook();
    LoadBookState(state, pageStart);
    ASSERT_EQ(Offsets(), (std::vector<std::int32_t>{100}));
    state.bookmarks.clear();
    ASSERT_TRUE(SaveBookState(state, pageStart, Recorder()));
    Reload();
    EXPECT_TRUE(state.bookmarks.empty());
}

TEST_F(BookStateFile, SaveAndLoadRoundTrip) {
    OpenBook();
    state.bookmarks = {{5, "x"}, {700, "y"}, {1995, "z"}};
    state.readMark = true;
    ASSERT_TRUE(SaveBookState(state, 700, Recorder()));
    Reload();
    EXPECT_EQ(pageStart, 700);
    EXPECT_EQ(Offsets(), (std::vector<std::int32_t>{5, 700, 1995}));
    EXPECT_TRUE(state.readMark);
}

TEST_F(BookStateFile, AFailedSaveShowsTheMessageAndKeepsTheOldFile) {
    const std::string old = "Bookmarks=100;\r\nPage=5\r\nReadMark=1\r\n";
    WriteState(old);
    // The temporary file's name is taken by a folder that is not empty, so no new file can be made.
    std::filesystem::create_directories(folder.Root() / "war.txt.trc.tmp" / "x");
    // Nor in a state folder: one cannot be made under a regular file.
    WriteBytes(folder.Native("plain"), "x");
    ScopedEnv noStateFolder("XDG_STATE_HOME", folder.Native("plain/state").c_str());
    OpenBook();
    state.bookmarks = {{7, "t"}};
    EXPECT_FALSE(SaveBookState(state, 900, Recorder()));
    EXPECT_EQ(messages, (std::vector<NarrowString>{"Can't save file specific settings"}));
    EXPECT_EQ(StateText(), old);
    EXPECT_EQ(Offsets(), (std::vector<std::int32_t>{7}));  // the state in memory is unchanged
}

TEST_F(BookStateFile, WithNoBookOpenNothingIsReadOrWritten) {
    WriteState("Page=77\nReadMark=1\n");
    state.book.bookPath = folder.Path("war.txt");  // a path, but no open file
    pageStart = 3;
    LoadBookState(state, pageStart);
    EXPECT_EQ(pageStart, 3);
    EXPECT_FALSE(state.readMark);

    BookState closed;
    EXPECT_FALSE(SaveBookState(closed, 10, Recorder()));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(StateText(), "Page=77\nReadMark=1\n");
}

TEST_F(BookStateFile, ClearForgetsEverything) {
    OpenBook();
    state.bookmarks = {{1, "a"}};
    state.readMark = true;
    pageStart = 500;
    std::int32_t pageLength = 300;
    ClearBookState(state, pageStart, pageLength);
    EXPECT_TRUE(state.book.bookPath.empty());
    EXPECT_FALSE(state.book.file.IsOpen());
    EXPECT_FALSE(HasOpenBook(state.book));
    EXPECT_TRUE(state.bookmarks.empty());
    EXPECT_FALSE(state.readMark);
    EXPECT_EQ(pageStart, 0);
    EXPECT_EQ(pageLength, 0);
}

TEST_F(BookStateFile, ThousandsOfBookmarksSurviveASaveAndALoad) {
    // 2000 bookmarks with seven-digit offsets need some 16,000 characters, more than the old line
    // reader took whole; every one comes back exactly.
    OpenBook();
    for (std::int32_t i = 0; i < 2000; ++i) state.bookmarks[1000000 + 7 * i] = "t";
    ASSERT_TRUE(SaveBookState(state, 0, Recorder()));
    const std::string text = StateText();
    EXPECT_GT(text.find("\r\n"), 16000u);

    std::vector<std::int32_t> saved;
    for (const auto& [offset, t] : state.bookmarks) saved.push_back(offset);
    Reload();
    EXPECT_EQ(Offsets(), saved);
    EXPECT_EQ(pageStart, 0);  // the other keys read as before
}

TEST_F(BookStateFile, APlantedLinkIsReplacedNotWrittenThrough) {
    // Anyone who can write to the book's folder can plant the state file as a link to a file of
    // the user's; saving must leave that file as it was.
    const std::string victim = "my notes\nline without equals\nPage=7\n";
    WriteBytes(folder.Native("notes.txt"), victim);
    std::filesystem::create_symlink(folder.Native("notes.txt"), folder.Native("war.txt.trc"));
    OpenBook();
    LoadBookState(state, pageStart);
    EXPECT_EQ(pageStart, 7);  // reading through the link is harmless
    ASSERT_TRUE(SaveBookState(state, 1500, Recorder()));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ReadBytes(folder.Native("notes.txt")), victim);
    EXPECT_FALSE(std::filesystem::is_symlink(folder.Native("war.txt.trc")));
    EXPECT_EQ(StateText(), "Bookmarks=\r\nPage=1500\r\nReadMark=0\r\n");
}

TEST_F(BookStateFile, ASaveFailingAtAnyOfItsWritesSaysSoAndKeepsTheOldFile) {
    // No state folder can be made under a regular file, so a failed write has nowhere else to go.
    WriteBytes(folder.Native("plain"), "x");
    ScopedEnv noStateFolder("XDG_STATE_HOME", folder.Native("plain/state").c_str());
    const std::string old = "Bookmarks=5;\r\nPage=10\r\nReadMark=1\r\nZoom=3\r\n";
    WriteState(old);
    OpenBook();
    for (std::int32_t i = 0; i < 300; ++i) state.bookmarks[i * 7] = "t";
    ResetWriteSteps();
    ASSERT_TRUE(SaveBookState(state, 1500, Recorder()));
    const std::uint64_t steps = WriteStepsCounted();
    ASSERT_GT(steps, 3u);
    for (std::uint64_t n = 1; n <= steps; ++n) {
        WriteState(old);
        messages.clear();
        FailWriteStep(n);
        EXPECT_FALSE(SaveBookState(state, 1500, Recorder())) << "write " << n;
        FailWriteStep(0);
        EXPECT_EQ(messages, std::vector<NarrowString>{kCantSaveBookStateMessage}) << "write " << n;
        EXPECT_EQ(StateText(), old) << "write " << n;
        EXPECT_FALSE(std::filesystem::exists(folder.Native("war.txt.trc.tmp"))) << "write " << n;
    }
}

TEST_F(BookStateFile, NegativeBookmarkOffsetsAreDropped) {
    WriteState("Bookmarks=-5;10;-2147483648;\n");
    Reload();
    EXPECT_EQ(Offsets(), (std::vector<std::int32_t>{10}));
}

TEST(FallbackStateFileName, NamesTheBookAndHashesItsFullPath) {
    // Stored names must not change between versions, or books would lose their state: pinned.
    EXPECT_EQ(FallbackStateFileName(u"/media/library/war.txt"), u"war.txt.5edf67a9ab082f11.trc");
    EXPECT_NE(FallbackStateFileName(u"/media/a/war.txt"), FallbackStateFileName(u"/media/b/war.txt"));
    EXPECT_EQ(FallbackStateFilePath(u"/s", u"/m/war.txt"), u"/s/" + FallbackStateFileName(u"/m/war.txt"));
    EXPECT_EQ(FallbackStateFilePath(u"", u"/m/war.txt"), u"");
    // A long name is cut to a hundred bytes, never inside a character: "ж" is two bytes, so fifty
    // of them and one more letter cut back to exactly fifty.
    std::u16string longName(51, u'ж');
    const std::u16string cut = FallbackStateFileName(u"/m/" + longName);
    EXPECT_EQ(cut.substr(0, 51), std::u16string(50, u'ж') + u".");
    EXPECT_EQ(cut.size(), 50u + 1 + 16 + 4);
}

// A state file that cannot be written beside the book: a folder stands where it would go, which
// refuses the save for every user, root included.
class UnwritableBesideBook : public BookStateFile {
protected:
    void SetUp() override {
        BookStateFile::SetUp();
        std::filesystem::create_directory(folder.Native("war.txt.trc"));
    }
    std::string FallbackNative() {
        return platform::ToNativePath(FallbackStateFilePath(Wide(folder.Native("state/quillo/books")), state.book.bookPath));
    }
    static std::u16string Wide(const std::string& native) { return testing::Wide(native); }
};

TEST_F(UnwritableBesideBook, TheStateGoesToTheStateFolderAndComesBack) {
    OpenBook();
    state.bookmarks[100] = "t";
    state.bookmarks[900] = "t";
    state.readMark = true;
    ASSERT_TRUE(SaveBookState(state, 1500, Recorder()));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ReadBytes(FallbackNative()), "Bookmarks=100;900;\r\nPage=1500\r\nReadMark=1\r\n");
    Reload();
    EXPECT_EQ(pageStart, 1500);
    EXPECT_EQ(Offsets(), (std::vector<std::int32_t>{100, 900}));
    EXPECT_TRUE(state.readMark);
}

TEST_F(UnwritableBesideBook, TheCopyIsReadFirstAndMovesBackWhenTheFolderCanBeWrittenAgain) {
    OpenBook();
    state.bookmarks[100] = "t";
    ASSERT_TRUE(SaveBookState(state, 1500, Recorder()));
    // An entry of another version's, kept in the copy, must survive the move back.
    WriteBytes(FallbackNative(), ReadBytes(FallbackNative()) + "Zoom=3\r\n");
    std::filesystem::remove(folder.Native("war.txt.trc"));
    WriteState("Page=10\r\n");  // older than the copy: the copy wins
    Reload();
    EXPECT_EQ(pageStart, 1500);
    ASSERT_TRUE(SaveBookState(state, 1600, Recorder()));
    EXPECT_EQ(StateText(), "Bookmarks=100;\r\nPage=1600\r\nReadMark=0\r\nZoom=3\r\n");
    EXPECT_FALSE(std::filesystem::exists(FallbackNative()));
    Reload();
    EXPECT_EQ(pageStart, 1600);
    EXPECT_EQ(Offsets(), (std::vector<std::int32_t>{100}));
}

TEST_F(UnwritableBesideBook, OnlyWhenNeitherPlaceCanBeWrittenTheMessageShows) {
    WriteBytes(folder.Native("plain"), "x");
    ScopedEnv noStateFolder("XDG_STATE_HOME", folder.Native("plain/state").c_str());
    OpenBook();
    EXPECT_FALSE(SaveBookState(state, 1500, Recorder()));
    EXPECT_EQ(messages, std::vector<NarrowString>{kCantSaveBookStateMessage});
}

}  // namespace
}  // namespace quillo
