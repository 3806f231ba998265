// The browser's rows as data: which names are listed and in what order, the row each index shows,
// and the folder a path starts in or climbs to.
#include <gtest/gtest.h>

#include "browser/FolderRows.h"

namespace quillo {
namespace {

using platform::FolderEntry;

// Order is by raw code unit with no case folding: "Zeta" (Z is 0x5A) precedes "alpha" (a is 0x61),
// and "." (0x2E) puts ".hidden" ahead of "A.txt". Of the twelve entries only "war.txt.trc" is
// dropped.
TEST(FolderRows, FoldersComeFirstInCodeUnitOrderAndStateFilesAreLeftOut) {
    const std::vector<FolderEntry> entries = {
        {u"b.txt", false},  {u"alpha", true},       {u"A.txt", false},  {u"war.txt.trc", false},
        {u"Zeta", true},    {u"x.trc.txt", false},  {u".hidden", false}, {u"Docs", true},
        {u".trc", false},   {u"book.TRC", false},   {u"Zeta.txt", false}, {u"alpha.txt", false},
    };
    const FolderContents contents = SortFolderEntries(entries);
    EXPECT_EQ(contents.folderNames, (std::vector<WideString>{u"Docs", u"Zeta", u"alpha"}));
    // "b.txt" stands before "book.TRC" because "." sorts below "o".
    EXPECT_EQ(contents.fileNames, (std::vector<WideString>{u".hidden", u".trc", u"A.txt", u"Zeta.txt", u"alpha.txt",
                                                           u"b.txt", u"book.TRC", u"x.trc.txt"}));
}

// The same name twice collapses to one row, in the file list and the folder list alike.
TEST(FolderRows, ANameAppearsOnce) {
    const FolderContents contents = SortFolderEntries({{u"a", false}, {u"a", false}, {u"d", true}, {u"d", true}});
    EXPECT_EQ(contents.fileNames, (std::vector<WideString>{u"a"}));
    EXPECT_EQ(contents.folderNames, (std::vector<WideString>{u"d"}));
}

// A state file ends in exactly lower-case ".trc" with at least one character before it, so ".trc"
// alone, "x.TRC" and a trailing space all fail.
TEST(FolderRows, StateFileNames) {
    const struct {
        const char16_t* name;
        bool state;
    } cases[] = {
        {u"war.txt.trc", true}, {u"a.trc", true},  {u".trc", false},      {u"x.TRC", false},
        {u"x.trc.txt", false},  {u"trc", false},   {u"x.Trc", false},     {u"ab.trc ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsStateFileName(c.name), c.state);
}

// Below the root, row 0 is the parent, the two folders take rows 1 and 2, and the file takes 1 + 2
// = 3. At the root there is no parent row, so everything moves up by one.
TEST(FolderRows, RowsMapToTheParentTheFoldersAndTheFiles) {
    const FolderContents contents{{u"Docs", u"Music"}, {u"a.txt"}};
    const struct {
        bool atRoot;
        int row;
        RowKind kind;
        std::size_t index;
    } cases[] = {
        {false, 0, RowKind::kParent, 0}, {false, 1, RowKind::kFolder, 0}, {false, 2, RowKind::kFolder, 1},
        {false, 3, RowKind::kFile, 0},   {false, 4, RowKind::kNone, 0},   {false, -1, RowKind::kNone, 0},
        {true, 0, RowKind::kFolder, 0},  {true, 2, RowKind::kFile, 0},    {true, 3, RowKind::kNone, 0},
    };
    for (const auto& c : cases) {
        const RowTarget target = RowAt(contents, c.atRoot, c.row);
        EXPECT_EQ(target.kind, c.kind) << "row " << c.row << " root " << c.atRoot;
        // The index has meaning for folders and files only; the zeros beside kParent and kNone are
        // not checked.
        if (c.kind == RowKind::kFolder || c.kind == RowKind::kFile) {
            EXPECT_EQ(target.index, c.index);
        }
    }
    // The lookup by name is the inverse of RowAt: "Music" has index 1, plus one for the parent
    // row.
    EXPECT_EQ(FolderRow(contents, false, u"Music"), 2);
    EXPECT_EQ(FolderRow(contents, true, u"Music"), 1);
    EXPECT_EQ(FileRow(contents, false, u"a.txt"), 3);
    // Names match by exact case, each lookup searches its own list, and -1 means no row.
    EXPECT_EQ(FileRow(contents, false, u"A.txt"), -1);
    EXPECT_EQ(FolderRow(contents, false, u"a.txt"), -1);
}

// The last component is cut off and handed back as leftName. The root is its own parent with
// nothing left, and a doubled slash before the cut name shrinks to one.
TEST(FolderRows, TheFolderAboveKeepsNamesAsTheyStand) {
    const struct {
        const char16_t* folder;
        const char16_t* parent;
        const char16_t* left;
    } cases[] = {
        {u"/", u"/", u""},
        {u"/Books/", u"/", u"Books"},
        {u"/Storage Card/Books/", u"/Storage Card/", u"Books"},
        {u"/a//b/", u"/a/", u"b"},
        // A Linux name may begin or end with a space; climbing must not change it.
        {u"/ spaced /x /", u"/ spaced /", u"x "},
    };
    for (const auto& c : cases) {
        const ParentStep step = FolderAbove(c.folder);
        EXPECT_EQ(step.parentFolder, c.parent);
        EXPECT_EQ(step.leftName, c.left);
    }
}

// A bare file name and an empty folder path both fall back to the root; AsFolderPath adds the
// final slash only where it is absent.
TEST(FolderRows, TheFolderOfAFileAndAFolderPath) {
    EXPECT_EQ(FolderOfFile(u"/home/u/war.txt"), u"/home/u/");
    EXPECT_EQ(FolderOfFile(u"/war.txt"), u"/");
    EXPECT_EQ(FolderOfFile(u"war.txt"), u"/");
    EXPECT_EQ(AsFolderPath(u"/home/u"), u"/home/u/");
    EXPECT_EQ(AsFolderPath(u"/home/u/"), u"/home/u/");
    EXPECT_EQ(AsFolderPath(u""), u"/");
    EXPECT_TRUE(IsRootFolder(u"/"));
    EXPECT_FALSE(IsRootFolder(u"/tmp/"));
}

}  // namespace
}  // namespace quillo
