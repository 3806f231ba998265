/*
 * Checks that key=value files are read, converted and written back byte for byte as expected. Most
 * file tests take one path: WriteBytes puts raw bytes into a temporary folder, Load parses them,
 * the setters change entries, Save rewrites the file and ReadBytes fetches it for comparison. Load
 * also tells the store where Save writes, so it comes first even when the file does not exist yet.
 * The dirty flag links the steps: a setter that changes something raises it, a successful Save
 * lowers it and a failed one leaves it up. The later fixtures make each stage of saving fail in
 * turn and check that the old file is still there.
 */
#include "store/ConfigFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <limits>
#include <string>

#include "tests/app/TestFiles.h"

namespace quillo {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
namespace fs = std::filesystem;

// One row of the reading table: the whole content of a file and the entries it must give. The name
// becomes part of the test name, so it has to be unique and made of letters, digits or
// underscores, as GoogleTest demands.
struct ReadCase {
    const char* name;
    std::string file;
    ConfigFile::Entries expected;
    // GoogleTest finds this by argument lookup and prints the name for a parameter; without it a
    // failure would show the struct as a dump of raw bytes.
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class ConfigFileReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ConfigFileReading, FollowsTheLineRules) {
    TempFolder folder;
    WriteBytes(folder.Native("test.cfg"), GetParam().file);
    ConfigFile store;
    store.Load(folder.Path("test.cfg"));
    EXPECT_EQ(store.AllEntries(), GetParam().expected);
    // Loading is no change, even when lines were dropped on the way, so a program that only reads
    // its settings does not rewrite them.
    EXPECT_FALSE(store.IsDirty());
}

// Blanks around key and value are trimmed before the emptiness check, so "b= \t" gives no entry at
// all. A '#' starts a comment only as the first character after leading blanks: "   #b=2" is
// dropped, while "d=#4" keeps the value "#4".
INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigFileReading,
    ::testing::Values(
        ReadCase{"SpacesAroundEquals", "BackColor = 255  \n", {{"BackColor", "255"}}},
        ReadCase{"TabsAroundKeyAndValue", "\t key\t=\tvalue \t\n", {{"key", "value"}}},
        // The key ends at the first '='; the value may hold more of them.
        ReadCase{"TwoEqualsSideBySide", "a==b\n", {{"a", "=b"}}},
        ReadCase{"ValueHoldsEquals", "a=b=c\nok=1\n", {{"a", "b=c"}, {"ok", "1"}}},
        ReadCase{"PathWithEqualsInTheList", "MRU=/books/x=y.txt;/books/z.txt;\n",
                 {{"MRU", "/books/x=y.txt;/books/z.txt;"}}},
        ReadCase{"ValueOnlyEquals", "a==\n", {{"a", "="}}},
        ReadCase{"NothingAfterEquals", "a=\nb= \t\n", {}},
        ReadCase{"NothingBeforeEquals", "=b\n", {}},
        ReadCase{"NoEqualsAtAll", "just text\n", {}},
        ReadCase{"Comments", "# a=1\n   #b=2\n\t#c=3\nd=#4\n", {{"d", "#4"}}},
        ReadCase{"EmptyLines", "\n\n  \n\ta=1\n\n", {{"a", "1"}}},
        ReadCase{"LastLineWins", "k=1\nk=2\n", {{"k", "2"}}},
        ReadCase{"KeysAreCaseSensitive", "Key=1\nkey=2\n", {{"Key", "1"}, {"key", "2"}}},
        ReadCase{"InnerSpacesKept", "Voice=Anna  Petrova\n", {{"Voice", "Anna  Petrova"}}},
        ReadCase{"CrLfLineEnds", "a=1\r\nb=2\r\n", {{"a", "1"}, {"b", "2"}}},
        ReadCase{"NoFinalLineFeed", "a=1\nb=2", {{"a", "1"}, {"b", "2"}}},
        ReadCase{"Cp1251Value", "Voice=\xC0\xED\xED\xE0\n", {{"Voice", "\xC0\xED\xED\xE0"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file is no error: Load still takes over the path, and the first Save creates the file
// there.
TEST(ConfigFile, MissingFileLoadsEmptyAndSaveCreatesIt) {
    TempFolder folder;
    ConfigFile store;
    store.Load(folder.Path("new.cfg"));
    EXPECT_TRUE(store.AllEntries().empty());
    EXPECT_EQ(store.Path(), folder.Path("new.cfg"));
    store.SetInt("Page", 7);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(folder.Native("new.cfg")), "Page=7\r\n");
}

TEST(ConfigFile, LoadForgetsTheEntriesOfThePreviousFile) {
    TempFolder folder;
    WriteBytes(folder.Native("a.cfg"), "a=1\n");
    ConfigFile store;
    store.Load(folder.Path("a.cfg"));
    store.SetText("extra", "x");
    // The second file does not exist, so nothing in it could overwrite the old entries. Both the
    // loaded "a" and the unsaved "extra" have to go, and the pending change goes with them.
    store.Load(folder.Path("missing.cfg"));
    EXPECT_TRUE(store.AllEntries().empty());
    EXPECT_FALSE(store.IsDirty());
}

// The keys are set out of order, so the sorted result cannot come from the order of insertion.
// Capitals sort before small letters, "Page" before the longer "PageX", and 0xC0 last, which holds
// only if bytes compare as unsigned: as a signed char it would be negative and come first.
TEST(ConfigFile, SaveWritesKeyOrderByteWiseWithCrLf) {
    TempFolder folder;
    ConfigFile store;
    store.Load(folder.Path("order.cfg"));
    store.SetText("alpha", "3");
    store.SetText("\xC0key", "4");  // a byte above 0x7F sorts after every ASCII letter
    store.SetText("Zeta", "2");
    store.SetText("PageX", "6");
    store.SetText("Page", "5");
    store.SetText("Beta", "1");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(folder.Native("order.cfg")),
              "Beta=1\r\nPage=5\r\nPageX=6\r\nZeta=2\r\nalpha=3\r\n\xC0key=4\r\n");
    EXPECT_FALSE(store.IsDirty());
}

TEST(ConfigFile, UnknownKeysSurviveAndCommentsAndBadLinesDoNot) {
    TempFolder folder;
    // "broken" has no '=' and "=a" has no key, so neither becomes an entry that Save could write.
    // "Zoom = 3" survives, but without its blanks.
    WriteBytes(folder.Native("keep.cfg"), "# my notes\nZoom = 3\nbroken\n=a\nSearch=a=b\nPage=1\n");
    ConfigFile store;
    store.Load(folder.Path("keep.cfg"));
    store.SetInt("Page", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(folder.Native("keep.cfg")), "Page=2\r\nSearch=a=b\r\nZoom=3\r\n");
}

TEST(ConfigFile, SavingACleanStoreWritesNothing) {
    TempFolder folder;
    const std::string original = "# untouched\nk=v\n";
    WriteBytes(folder.Native("clean.cfg"), original);
    ConfigFile store;
    store.Load(folder.Path("clean.cfg"));
    // Success here means that nothing was left to do. A rewrite would show at once: it would drop
    // the comment line and turn LF into CR LF.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(folder.Native("clean.cfg")), original);

    // Setting what the keys already hold changes nothing, in every form of setting: the file (and
    // its comment) stays as it was. A value that differs, or a new key, rewrites it.
    store.SetText("k", "v");
    // The key "n" is new, so the next Save does rewrite the file, and the comment line is lost
    // with it.
    store.SetInt("n", 7);
    ASSERT_TRUE(store.Save());
    store.SetInt("n", 7);
    store.SetText("k", "v");
    store.SetWide("k", u"v");
    store.SetText("none", "");  // an empty value reads back as no entry
    EXPECT_FALSE(store.IsDirty());
    const std::string saved = ReadBytes(folder.Native("clean.cfg"));
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(folder.Native("clean.cfg")), saved);
    EXPECT_EQ(saved, "k=v\r\nn=7\r\n");

    // The rows build on each other, because one store takes them all: the third expected file
    // still holds k=w from the first row and n=8 from the second. Reordering the rows means
    // working out the files again.
    const struct {
        const char* key;
        const char* value;
        const char* file;
    } changes[] = {
        // The empty entry goes out with the next save, as the reader has always written it.
        {"k", "w", "k=w\r\nn=7\r\nnone=\r\n"},
        {"n", "8", "k=w\r\nn=8\r\nnone=\r\n"},
        {"a", "1", "a=1\r\nk=w\r\nn=8\r\nnone=\r\n"},
    };
    for (const auto& change : changes) {
        store.SetText(change.key, change.value);
        EXPECT_TRUE(store.IsDirty()) << change.key;
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(ReadBytes(folder.Native("clean.cfg")), change.file) << change.key;
    }
}

// Without a Load there is no path to write to. The change stays marked as unsaved rather than
// being taken as written.
TEST(ConfigFile, SaveWithoutPathFails) {
    ConfigFile store;
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.IsDirty());
}

TEST(ConfigFile, LongLinesAreReadWhole) {
    TempFolder folder;
    // Ten recent paths of 2,000 characters make a line far beyond the old 9,999-byte reader; it
    // comes back whole, and so does the line after it.
    std::string paths;
    // Each path is '/' plus 1,999 letters, 2,000 characters, and its ';' makes 2,001, so the list
    // has 20,010 bytes. Each path uses a letter of its own, from 'a' to 'j', so a lost or swapped
    // piece would show in the comparison.
    for (int i = 0; i < 10; ++i) paths += "/" + std::string(1999, static_cast<char>('a' + i)) + ";";
    WriteBytes(folder.Native("long.cfg"), "MRU=" + paths + "\n" + "b=c\n");
    ConfigFile store;
    store.Load(folder.Path("long.cfg"));
    ASSERT_EQ(store.AllEntries().size(), 2u);
    EXPECT_EQ(store.GetText("MRU"), paths);
    EXPECT_EQ(store.GetText("b"), "c");
}

TEST(ConfigFile, ALineBeyondTheCapIsSkippedWhole) {
    TempFolder folder;
    const std::string hostile(kConfigLineLimit, 'x');
    const std::string atCap(kConfigLineLimit - 2, 'y');
    // No line feed stands between the long value and "b=c", so they form one line of the limit
    // plus 5 bytes. The line for "d" is 2 bytes of key and '=' plus the limit minus 2, exactly the
    // limit, and must still be accepted.
    WriteBytes(folder.Native("hostile.cfg"), "a=" + hostile + "b=c\n" + "d=" + atCap + "\n" + "e=f\n");
    ConfigFile store;
    store.Load(folder.Path("hostile.cfg"));
    EXPECT_FALSE(store.GetText("a"));
    EXPECT_FALSE(store.GetText("b"));  // no part of the long line reads as an entry of its own
    EXPECT_EQ(store.GetText("d"), atCap);
    EXPECT_EQ(store.GetText("e"), "f");
}

struct NumberCase {
    const char* text;
    std::int32_t value;
};

// Leading blanks and one sign are accepted, then digits up to the first other character: "1.5"
// gives 1 and "-7x" gives -7. With no digit right after the sign the result is 0, as for "- 4".
// Values out of range stop at the nearest 32-bit limit instead of wrapping.
TEST(ConfigFile, NumbersReadLikeTheStoreReadsThem) {
    const NumberCase cases[] = {
        {"12", 12},
        {"-7x", -7},
        {"+5", 5},
        {"\t 3", 3},
        {"1.5", 1},
        {"abc", 0},
        {"-", 0},
        {"- 4", 0},
        {"16777215", 16777215},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"99999999999999999999", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"-99999999999999999999", std::numeric_limits<std::int32_t>::min()},
    };
    for (const NumberCase& c : cases) {
        // The free function and GetInt are checked against the same table, so that the two cannot
        // drift apart.
        EXPECT_EQ(ParseDecimalInt(c.text), c.value) << c.text;
        ConfigFile store;
        store.SetText("n", c.text);
        EXPECT_EQ(store.GetInt("n"), c.value) << c.text;
    }
}

// An absent key is not the same as a zero: stored text such as "abc" reads as the number 0, while
// a key that is not there gives nullopt, so a caller can put its own default in.
TEST(ConfigFile, MissingKeysGiveNothing) {
    ConfigFile store;
    EXPECT_EQ(store.GetInt("x"), std::nullopt);
    EXPECT_EQ(store.GetFlag("x"), std::nullopt);
    EXPECT_EQ(store.GetText("x"), std::nullopt);
    EXPECT_EQ(store.GetWide("x"), std::nullopt);
}

// The results match the number rules: "01" and "1abc" both read as 1 and are true, while "2" and
// "-1" are false although they are not zero.
TEST(ConfigFile, FlagsAreTrueExactlyForOne) {
    const std::pair<const char*, bool> cases[] = {
        {"1", true}, {"01", true}, {"1abc", true}, {"0", false}, {"2", false}, {"yes", false}, {"-1", false}};
    for (const auto& [text, flag] : cases) {
        ConfigFile store;
        store.SetText("f", text);
        EXPECT_EQ(store.GetFlag("f"), flag) << text;
    }
    ConfigFile store;
    store.SetFlag("on", true);
    store.SetFlag("off", false);
    EXPECT_EQ(store.GetText("on"), "1");
    EXPECT_EQ(store.GetText("off"), "0");
}

TEST(ConfigFile, WideValuesGoThroughTheWorkingEncoding) {
    ConfigFile store;
    store.SetWide("File", u"/книги/война.txt");
    // Each Cyrillic letter takes one byte in cp1251, and the slash and the extension stay ASCII.
    EXPECT_EQ(store.GetText("File"), "/\xEA\xED\xE8\xE3\xE8/\xE2\xEE\xE9\xED\xE0.txt");
    EXPECT_EQ(store.GetWide("File"), u"/книги/война.txt");
    // A character cp1251 lacks is stored as a space.
    store.SetWide("File", u"a\u4E2Db");
    EXPECT_EQ(store.GetText("File"), "a b");
}

TEST(ConfigFile, ALineFeedInAValueCannotAddAnEntry) {
    // A Linux file name may hold a line feed; written as it is, the rest of the name would be read
    // back as a line of its own and could set any key.
    TempFolder folder;
    ConfigFile store;
    store.Load(folder.Path("inject.cfg"));
    // What follows the line feed is a complete entry by itself. The line feed has to become a
    // space on the way to the file, which keeps the whole name on one line.
    store.SetWide("File", u"/books/odd\nUseTTS=1");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(folder.Native("inject.cfg")), "File=/books/odd UseTTS=1\r\n");
    // A second store reads the file afresh, since the first one would answer from its own entries.
    ConfigFile reloaded;
    reloaded.Load(folder.Path("inject.cfg"));
    EXPECT_EQ(reloaded.GetText("UseTTS"), std::nullopt);
}

// --- Saving never loses the previous file ---

class ConfigFileFailedSave : public ::testing::Test {
protected:
    // Leaves the store with unsaved changes. The 3,000 bytes of "Big" make the new file far larger
    // than the 100 bytes that WhenAWriteFailsPartWay allows, so that save has to break off in the
    // middle.
    void SetUp() override {
        WriteBytes(folder.Native("quillo.cfg"), original);
        store.Load(folder.Path("quillo.cfg"));
        store.SetText("Voice", "changed");
        store.SetText("Big", std::string(3000, 'z'));
    }
    // Besides the bytes on disk this checks the dirty flag: if a failed save cleared it, the next
    // Save would take the store as clean and write nothing.
    void ExpectOldFileKept() {
        EXPECT_EQ(ReadBytes(folder.Native("quillo.cfg")), original);
        EXPECT_TRUE(store.IsDirty());
    }

    // The comment line serves as a marker: a save drops comments, so any rewrite of this file
    // would change its bytes.
    const std::string original = "# hand-written\r\nVoice=Anna\r\nZoom=3\r\n";
    TempFolder folder;
    ConfigFile store;
};

TEST_F(ConfigFileFailedSave, WhenTheTemporaryFileCannotBeCreated) {
    // The name of the temporary file is taken by a folder that is not empty.
    fs::create_directories(folder.Root() / "quillo.cfg.tmp" / "inside");
    // A leftover file or link under that name is replaced, as ReplacesAStaleTemporaryFile shows,
    // but a folder with content has to make the save fail.
    EXPECT_FALSE(store.Save());
    ExpectOldFileKept();
}

TEST_F(ConfigFileFailedSave, WhenAWriteFailsPartWay) {
    // The file-size limit stops writes after 100 bytes, as a full disk would, also for root.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write crosses the limit. Once it is ignored, the
    // write call returns an error that Save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit applies to every file the process writes, including a test report, so the result
    // is kept and checked only after the limit and then the signal handler are restored.
    const bool saved_ok = store.Save();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved_ok);
    ExpectOldFileKept();
    EXPECT_FALSE(fs::exists(folder.Root() / "quillo.cfg.tmp"));

    // Once the disk takes writes again, the same store saves.
    ASSERT_TRUE(store.Save());
    ConfigFile reloaded;
    reloaded.Load(folder.Path("quillo.cfg"));
    EXPECT_EQ(reloaded.GetText("Voice"), "changed");
    EXPECT_EQ(reloaded.GetText("Zoom"), "3");
}

TEST_F(ConfigFileFailedSave, WhenTheFileCannotBeReplaced) {
    // The configured path names a folder with something in it: the rename must fail.
    ConfigFile onFolder;
    fs::create_directories(folder.Root() / "settings.cfg" / "inside");
    // The folder around it is writable, so the temporary file can be made and the failure comes
    // only at the last step. That file must then be cleaned up.
    onFolder.Load(folder.Path("settings.cfg"));
    onFolder.SetInt("a", 1);
    EXPECT_FALSE(onFolder.Save());
    EXPECT_TRUE(fs::is_directory(folder.Root() / "settings.cfg" / "inside"));
    EXPECT_FALSE(fs::exists(folder.Root() / "settings.cfg.tmp"));
}

TEST_F(ConfigFileFailedSave, WhenTheFolderIsAFile) {
    ConfigFile inFile;
    // "quillo.cfg" is a regular file, so the system cannot create anything beneath it. The closing
    // check makes sure the failed attempt did not harm that file either.
    inFile.Load(folder.Path("quillo.cfg/inner.cfg"));
    inFile.SetInt("a", 1);
    EXPECT_FALSE(inFile.Save());
    ExpectOldFileKept();
}

TEST_F(ConfigFileFailedSave, WhenTheFolderIsReadOnly) {
    if (testing::RunningAsRoot()) GTEST_SKIP() << "permission bits do not stop root";
    fs::permissions(folder.Root(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    EXPECT_FALSE(store.Save());
    // Creating, renaming and deleting entries all need write permission on the folder, so it is
    // given back before anything else is done there.
    fs::permissions(folder.Root(), fs::perms::owner_all, fs::perm_options::replace);
    ExpectOldFileKept();
}

TEST(ConfigFileSave, APathWithANulNamesNoFile) {
    TempFolder folder;
    WriteBytes(folder.Native("q.cfg"), "a=1\n");
    ConfigFile store;
    // Cut at the NUL, the path would name the existing "q.cfg". The save has to fail rather than
    // write the new value into that file.
    store.Load(folder.Path("q.cfg") + std::u16string(1, u'\0') + u"x");
    store.SetInt("a", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadBytes(folder.Native("q.cfg")), "a=1\n");
}

TEST(ConfigFileSave, LeavesNoTemporaryFileAndKeepsPermissions) {
    TempFolder folder;
    WriteBytes(folder.Native("private.cfg"), "a=1\n");
    // The file is private to its owner. A replacement made with default permissions would usually
    // be readable by others, so the bits have to be carried over.
    fs::permissions(folder.Native("private.cfg"), fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
    ConfigFile store;
    store.Load(folder.Path("private.cfg"));
    store.SetInt("a", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(fs::status(folder.Native("private.cfg")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(folder.Root() / "private.cfg.tmp"));
    // Counts the entries of the folder, which also catches a leftover under a name other than
    // ".tmp".
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Root()), fs::directory_iterator()), 1);
}

TEST(ConfigFileSave, ReplacesAStaleTemporaryFile) {
    TempFolder folder;
    WriteBytes(folder.Native("victim"), "keep me");
    // A temporary name left as a link must not be written through.
    fs::create_symlink(folder.Native("victim"), folder.Native("q.cfg.tmp"));
    ConfigFile store;
    store.Load(folder.Path("q.cfg"));
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(folder.Native("victim")), "keep me");
    EXPECT_EQ(ReadBytes(folder.Native("q.cfg")), "a=1\r\n");
    // Had the link been reused as the temporary file, the new bytes would have landed in "victim"
    // and the rename would have turned "q.cfg" into a link.
    EXPECT_FALSE(fs::is_symlink(folder.Native("q.cfg")));
}

TEST(ConfigFileSave, KeepsALinkedConfigurationALink) {
    TempFolder folder;
    fs::create_directory(folder.Root() / "dotfiles");
    WriteBytes(folder.Native("dotfiles/quillo.cfg"), "a=1\n");
    fs::create_symlink(folder.Native("dotfiles/quillo.cfg"), folder.Native("quillo.cfg"));
    ConfigFile store;
    store.Load(folder.Path("quillo.cfg"));
    EXPECT_EQ(store.GetText("a"), "1");
    store.SetInt("a", 2);
    // Renaming a new file over the link itself would replace it with a regular file and leave the
    // one in "dotfiles" out of date, so the save has to replace the file the link points to.
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(fs::is_symlink(folder.Native("quillo.cfg")));
    EXPECT_EQ(ReadBytes(folder.Native("dotfiles/quillo.cfg")), "a=2\r\n");
}

}  // namespace
}  // namespace quillo
