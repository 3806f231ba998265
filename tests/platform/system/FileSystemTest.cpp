#include "platform/system/FileSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/system/NativePath.h"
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
    EXPECT_EQ(QueryPath(Wide(folder / "Docs/")), PathKind::kFolder);
    EXPECT_EQ(QueryPath(Wide(folder / "missing")), PathKind::kMissing);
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
    std::optional<std::vector<FolderEntry>> entries = ListFolderEntries(Wide(folder.Path()));
    ASSERT_TRUE(entries.has_value());
    std::vector<std::pair<std::u16string, bool>> got;
    for (const FolderEntry& e : *entries) {
        got.emplace_back(e.name, e.isDirectory);
    }
    std::sort(got.begin(), got.end());
    const std::vector<std::pair<std::u16string, bool>> expected = {
        {u"A.txt", false}, {u"Docs", true},         {u"LinkToB", false},
        {u"LinkToDocs", true}, {u"b.txt", false}, {u"war.txt.trc", false}, {u"Война и мир.txt", false}};
    EXPECT_EQ(got, expected);
}

TEST(FileSystemTest, AnEmptyFolderHasNoEntriesAndAMissingOneCannotBeListed) {
    TempFolder folder;
    std::optional<std::vector<FolderEntry>> entries = ListFolderEntries(Wide(folder.Path()));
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
    EXPECT_FALSE(DeleteFilePath(Wide(folder / "Docs")));
    EXPECT_EQ(QueryPath(Wide(folder / "Docs")), PathKind::kFolder);
    EXPECT_FALSE(DeleteFilePath(u""));
}

TEST(FileSystemTest, AFileThisProcessHoldsOpenIsNotDeleted) {
    TempFolder folder;
    folder.Write("open.txt", "the book being read");
    std::FILE* book = std::fopen((folder / "open.txt").c_str(), "rb");
    ASSERT_NE(book, nullptr);
    EXPECT_FALSE(DeleteFilePath(Wide(folder / "open.txt")));
    EXPECT_EQ(QueryPath(Wide(folder / "open.txt")), PathKind::kFile);
    std::fclose(book);
    EXPECT_TRUE(DeleteFilePath(Wide(folder / "open.txt")));
}

TEST(FileSystemTest, DeletingALinkRemovesTheLinkOnly) {
    TempFolder folder;
    folder.Write("target.txt", "x");
    ASSERT_EQ(symlink((folder / "target.txt").c_str(), (folder / "link").c_str()), 0);
    EXPECT_TRUE(DeleteFilePath(Wide(folder / "link")));
    EXPECT_EQ(QueryPath(Wide(folder / "target.txt")), PathKind::kFile);
}

TEST(NativePathTest, ConvertsBothWays) {
    struct Case {
        std::u16string wide;
        std::string native;
    };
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

TEST(NativePathTest, WhatCannotBeConvertedBecomesTheReplacementCharacter) {
    EXPECT_EQ(ToNativePath(std::u16string(1, char16_t{0xD800}) + u"a"), "\xEF\xBF\xBD" "a");
    EXPECT_EQ(ToNativePath(u"a" + std::u16string(1, char16_t{0xDC00})), "a\xEF\xBF\xBD");
    EXPECT_EQ(FromNativePath("a\xFF" "b"), u"a\uFFFD" u"b");
    EXPECT_EQ(FromNativePath("\xC0\xAF"), u"\uFFFD\uFFFD");  // an overlong '/' must not become '/'
    EXPECT_EQ(FromNativePath("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // an encoded surrogate
    EXPECT_EQ(FromNativePath("\xE2\x82"), u"\uFFFD\uFFFD");            // cut short
}

}  // namespace
}  // namespace quillo::platform
