// The few file-system services the file browser needs: what a path is, the entries of a folder and
// deleting a file. Paths are UTF-16 with '/' as the separator; they meet the disk through NativePath.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillo::platform {

enum class PathKind {
    kMissing,
    kFile,
    kFolder,
};

// What the path names, following symbolic links.
PathKind QueryPath(const std::u16string& path);

struct FolderEntry {
    std::u16string name;
    bool isDirectory = false;  // a folder, or a link to one
};

// The entries of a folder, without "." and "..", in the order the system gives them. Nothing when
// the folder cannot be read.
std::optional<std::vector<FolderEntry>> ListFolderEntries(const std::u16string& folder);

// Deletes a file. Fails for a folder, a missing file, one the user may not delete, and one this
// process holds open (the book being read), as the pocket computer refused to delete a file in use.
bool DeleteFilePath(const std::u16string& path);

}  // namespace quillo::platform
