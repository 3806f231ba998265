// FolderRows: what the file browser lists, as data. A folder's entries become two sorted lists,
// the sub-folders and the files (the books' ".trc" state files left out), and the rows of the
// list are a ".." row outside the root, then the folders, then the files. The path arithmetic of
// the browser lives here too: the folder a path starts in and the folder above another one.
//
// Paths are UTF-16 with '/' as the separator; a folder path always ends in '/', and the root is
// "/" alone.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/system/FileSystem.h"
#include "support/Strings.h"

namespace quillo {

inline constexpr char16_t kRootFolder[] = u"/";
inline constexpr char16_t kParentRowName[] = u"..";

struct FolderContents {
    // Both ascending by UTF-16 code unit (capitals before small letters), without duplicates.
    std::vector<WideString> folderNames;
    std::vector<WideString> fileNames;
};

// A book's state file: a name of at least five characters ending in ".trc", in small letters.
bool IsStateFileName(const WideString& name);

// Sorts the entries of a folder into its contents. Every name is listed, those starting with a
// dot too; only state files are left out.
FolderContents SortFolderEntries(const std::vector<platform::FolderEntry>& entries);

bool IsRootFolder(const WideString& folder);

// The folder a file path lies in: up to and including its last '/', the root when it has none.
WideString FolderOfFile(const WideString& filePath);
// A folder path as the browser keeps it: with a '/' at the end.
WideString AsFolderPath(const WideString& folder);

struct ParentStep {
    WideString parentFolder;  // the folder above, ending in '/'
    WideString leftName;      // the name of the folder that was left, for selecting its row
};
// The folder above `folder`, which ends in '/'. Empty names between separators are skipped;
// names are taken as they stand, spaces included, since a Linux name may begin or end with one.
// The root has no folder above: it gives the root and an empty name.
ParentStep FolderAbove(const WideString& folder);

enum class RowKind { kParent, kFolder, kFile, kNone };

struct RowTarget {
    RowKind kind = RowKind::kNone;
    std::size_t index = 0;  // into folderNames or fileNames
};

// What row `row` of the list shows; kNone for a row beyond the lists (or a negative one).
RowTarget RowAt(const FolderContents& contents, bool atRoot, int row);
// The row of a folder or file name, -1 when it is not listed.
int FolderRow(const FolderContents& contents, bool atRoot, const WideString& name);
int FileRow(const FolderContents& contents, bool atRoot, const WideString& name);

}  // namespace quillo
