/*
 * Tests for the calls that query, list and delete paths, and for the conversion between native
 * byte paths and UTF-16. The disk tests build real files, folders and links in a TempFolder, widen
 * the byte paths with Wide and hand them to the calls under test. The NativePathTest cases check
 * the conversion alone, without touching the disk. The last test joins both halves: it walks into
 * a folder whose name is not UTF-8 using only the names the listing gave back.
 */
#include "platform/system/FileSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/system/NativePath.h"
#include "platform/system/Unicode.h"
#include "tests/platform/system/TempFolder.h"

namespace quillo::platform {
namespace {

std::u16string Wide(const std::string& s) { return FromNativePath(s); }

TEST(FileSystemTest, QueryPathTellsFilesFromFolders) {
    TempFolder folder;
    folder.Write("book.txt", "text");
    std::filesystem::create_directory(folder / "Docs");
    EXPECT_EQ(QueryPath(Wide(folder / "book.txt")), PathKind::kFile);
    EXPECT_EQ(QueryPath(Wide(folder / "Docs")), PathKind::kFolder);
    // A trailing slash must not change the answer for a folder.
    EXPECT_EQ(QueryPath(Wide(folder / "Docs/")), PathKind::kFolder);
    EXPECT_EQ(QueryPath(Wide(folder / "missing")), PathKind::kMissing);
    // An empty path is missing; it does not stand for the current folder.
    EXPECT_EQ(QueryPath(u""), PathKind::kMissing);
    EXPECT_EQ(QueryPath(u"/"), PathKind::kFolder);
}

TEST(FileSystemTest, ListsNamesWithTheirDirectoryFlag) {
    TempFolder folder;
    folder.Write("b.txt", "b");
    folder.Write("A.txt", "a");
    folder.Write("war.txt.trc", "state");
    folder.Write("Война и мир.txt", "книга");
    std::filesystem::create_directory(folder / "Docs");
    ASSERT_EQ(symlink((folder / "Docs").c_str(), (folder / "LinkToDocs").c_str()), 0);
    ASSERT_EQ(symlink((folder / "b.txt").c_str(), (folder / "LinkToB").c_str()), 0);
    // The directory flag is that of a link's target: LinkToDocs must come back as a directory and
    // LinkToB as a file.
    std::optional<std::vector<FolderEntry>> entries = ListFolderEntries(Wide(folder.Path()));
    ASSERT_TRUE(entries.has_value());
    std::vector<std::pair<std::u16string, bool>> got;
    for (const FolderEntry& e : *entries) {
        got.emplace_back(e.name, e.isDirectory);
    }
    // The test does not rely on the order of the listing. Sorting goes by UTF-16 code unit, so the
    // expected list has capitals before small letters and Cyrillic last, and a new entry must be
    // put in at that place.
    std::sort(got.begin(), got.end());
    const std::vector<std::pair<std::u16string, bool>> expected = {
        {u"A.txt", false}, {u"Docs", true},         {u"LinkToB", false},
        {u"LinkToDocs", true}, {u"b.txt", false}, {u"war.txt.trc", false}, {u"Война и мир.txt", false}};
    EXPECT_EQ(got, expected);
}

TEST(FileSystemTest, AnEmptyFolderHasNoEntriesAndAMissingOneCannotBeListed) {
    TempFolder folder;
    std::optional<std::vector<FolderEntry>> entries = ListFolderEntries(Wide(folder.Path()));
    // An empty folder gives an empty vector, a failed listing gives nullopt, and callers can tell
    // the two apart.
    ASSERT_TRUE(entries.has_value());
    EXPECT_TRUE(entries->empty());
    EXPECT_FALSE(ListFolderEntries(Wide(folder / "missing")).has_value());
    folder.Write("file", "x");
    EXPECT_FALSE(ListFolderEntries(Wide(folder / "file")).has_value());
}

TEST(FileSystemTest, DeletesAFileButNeverAFolder) {
    TempFolder folder;
    folder.Write("book.txt", "text");
    std::filesystem::create_directory(folder / "Docs");
    EXPECT_TRUE(DeleteFilePath(Wide(folder / "book.txt")));
    EXPECT_EQ(QueryPath(Wide(folder / "book.txt")), PathKind::kMissing);
    EXPECT_FALSE(DeleteFilePath(Wide(folder / "book.txt")));
    // Docs is empty on purpose: a general remove call, such as std::filesystem::remove, would
    // delete an empty folder, so this shows that folders are refused as such.
    EXPECT_FALSE(DeleteFilePath(Wide(folder / "Docs")));
    EXPECT_EQ(QueryPath(Wide(folder / "Docs")), PathKind::kFolder);
    EXPECT_FALSE(DeleteFilePath(u""));
}

TEST(FileSystemTest, AFileThisProcessHoldsOpenIsNotDeleted) {
    TempFolder folder;
    folder.Write("open.txt", "the book being read");
    std::FILE* book = std::fopen((folder / "open.txt").c_str(), "rb");
    ASSERT_NE(book, nullptr);
    // On POSIX systems unlinking an open file succeeds, so the refusal has to come from
    // DeleteFilePath itself.
    EXPECT_FALSE(DeleteFilePath(Wide(folder / "open.txt")));
    EXPECT_EQ(QueryPath(Wide(folder / "open.txt")), PathKind::kFile);
    std::fclose(book);
    EXPECT_TRUE(DeleteFilePath(Wide(folder / "open.txt")));
}

TEST(FileSystemTest, DeletingALinkRemovesTheLinkOnly) {
    TempFolder folder;
    folder.Write("target.txt", "x");
    ASSERT_EQ(symlink((folder / "target.txt").c_str(), (folder / "link").c_str()), 0);
    // The path must not be resolved before deletion, or the target would go and the link would
    // stay behind.
    EXPECT_TRUE(DeleteFilePath(Wide(folder / "link")));
    EXPECT_EQ(QueryPath(Wide(folder / "target.txt")), PathKind::kFile);
}

TEST(NativePathTest, ConvertsBothWays) {
    struct Case {
        std::u16string wide;
        std::string native;
    };
    // The third case lies beyond U+FFFF: two UTF-16 units, D83D DCD6, become one sequence of four
    // bytes, so the halves must be joined before encoding.
    const Case cases[] = {
        {u"/books/war.txt", "/books/war.txt"},
        {u"/Книги/Война.txt", "/\xD0\x9A\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB8/\xD0\x92\xD0\xBE\xD0\xB9\xD0\xBD\xD0\xB0.txt"},
        {u"\U0001F4D6", "\xF0\x9F\x93\x96"},
        {u"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToNativePath(c.wide), c.native);
        EXPECT_EQ(FromNativePath(c.native), c.wide);
    }
}

TEST(NativePathTest, BytesThatAreNotUtf8ComeBackExactly) {
    // Each byte outside valid UTF-8 is carried as U+DC00 + byte; everything valid decodes as
    // usual, so a name never turns into another name, a '/' in particular.
    struct Case {
        std::string native;
        std::u16string wide;
    };
    // In the first case byte FF becomes DC00 + FF = DCFF. In the last one the pair is D83D DCD6,
    // whose second unit alone would read as the kept byte D6; because it follows a high surrogate
    // it belongs to the pair, and only the DC80 before it turns back into a byte.
    const Case cases[] = {
        {"a\xFF" "b", u"a\xDCFF" u"b"},
        {"n\xE9.txt", u"n\xDCE9.txt"},                       // Latin-1
        {"\xCA\xED\xE8\xE3\xE8", u"\xDCCA\xDCED\xDCE8\xDCE3\xDCE8"},  // cp1251 "Книги"
        {"\xC0\xAF", u"\xDCC0\xDCAF"},                      // an overlong '/' is no '/'
        {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},           // an encoded surrogate
        {"\xE2\x82", u"\xDCE2\xDC82"},                      // cut short
        {"\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},  // beyond U+10FFFF
        {"\xD0\x9A\xFF\xD0\xB8", u"К\xDCFFи"},            // valid around an invalid byte
        {"\x80\xF0\x9F\x93\x96", u"\xDC80\U0001F4D6"},    // a kept byte beside a pair
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromNativePath(c.native), c.wide) << c.native;
        EXPECT_EQ(ToNativePath(c.wide), c.native) << c.native;
    }
    // Every single byte and every pair of bytes comes back as it was.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const std::string bytes{static_cast<char>(a), static_cast<char>(b)};
            // An assertion rather than an expectation, so that a broken conversion stops at the
            // first bad pair instead of reporting up to 65536 of them.
            ASSERT_EQ(ToNativePath(FromNativePath(bytes)), bytes) << a << " " << b;
        }
    }
}

TEST(NativePathTest, OtherUnpairedSurrogatesBecomeTheReplacementCharacter) {
    // Only DC80 to DCFF carry kept bytes. D800 is a high surrogate with no low one after it, DC00
    // and DC7F would stand for the ASCII bytes 00 and 7F, and DD00 lies just past the range; each
    // gives EF BF BD, which is U+FFFD in UTF-8.
    EXPECT_EQ(ToNativePath(std::u16string(1, char16_t{0xD800}) + u"a"), "\xEF\xBF\xBD" "a");
    EXPECT_EQ(ToNativePath(u"a" + std::u16string(1, char16_t{0xDC00})), "a\xEF\xBF\xBD");
    EXPECT_EQ(ToNativePath(u"a" + std::u16string(1, char16_t{0xDC7F})), "a\xEF\xBF\xBD");  // no byte below 0x80
    EXPECT_EQ(ToNativePath(u"a" + std::u16string(1, char16_t{0xDD00})), "a\xEF\xBF\xBD");
}

TEST(NativePathTest, TextLeavingTheProgramShowsKeptBytesAsTheReplacementCharacter) {
    // The title, the screen dump: text, not names, so no byte that is not UTF-8 leaves.
    EXPECT_EQ(Utf16ToUtf8(FromNativePath("bad\xFF/")), "bad\xEF\xBF\xBD/");
    EXPECT_EQ(Utf8ToUtf16("a\xFF" "b"), u"a\uFFFD" u"b");
}

TEST(FileSystemTest, NamesThatAreNotUtf8AreListedQueriedAndDeletedByTheirBytes) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "bad\xFF");
    folder.Write("bad\xFF/n\xE9.txt", "text");
    const std::optional<std::vector<FolderEntry>> top = ListFolderEntries(Wide(folder.Path()));
    ASSERT_TRUE(top.has_value());
    ASSERT_EQ(top->size(), 1u);
    EXPECT_EQ(top->front().name, u"bad\xDCFF");
    EXPECT_TRUE(top->front().isDirectory);
    // The deeper paths are put together from the listed names just as they came, which shows that
    // a listed name can be passed straight back to the other calls.
    const std::u16string inner = Wide(folder.Path()) + u"/" + top->front().name;
    const std::optional<std::vector<FolderEntry>> entries = ListFolderEntries(inner);
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 1u);
    const std::u16string book = inner + u"/" + entries->front().name;
    EXPECT_EQ(QueryPath(inner), PathKind::kFolder);
    EXPECT_EQ(QueryPath(book), PathKind::kFile);
    EXPECT_TRUE(DeleteFilePath(book));
    // Checked with the original bytes and without the conversion, so an error that cancels itself
    // out in both directions would still show.
    EXPECT_FALSE(std::filesystem::exists(folder / "bad\xFF/n\xE9.txt"));
}

}  // namespace
}  // namespace quillo::platform
