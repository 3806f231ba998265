/*
 * Answers questions about paths and deletes files through POSIX calls, converting names on the way
 * in and out. Failures come back as kMissing, nullopt or false, without the system's reason.
 * Queries follow symbolic links; deletion removes the link itself, but first checks the file
 * behind it against this process's open descriptors.
 */
#include "platform/system/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/system/NativePath.h"

namespace quillo::platform {

namespace {

// True when some descriptor of this process refers to the file (device and inode).
bool IsOpenInThisProcess(const struct stat& file) {
    DIR* fds = opendir("/proc/self/fd");
    if (fds == nullptr) {
        return false;
    }
    const int own = dirfd(fds);
    bool open = false;
    while (dirent* entry = readdir(fds)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which are no numbers, and the descriptor that this listing itself
        // holds.
        if (end == entry->d_name || *end != '\0' || fd == own) {
            continue;
        }
        struct stat st {};
        // Comparing device and inode finds the file even when it was opened through another name
        // or a hard link.
        if (fstat(static_cast<int>(fd), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == file.st_dev &&
            st.st_ino == file.st_ino) {
            open = true;
            break;
        }
    }
    closedir(fds);
    return open;
}

}  // namespace

PathKind QueryPath(const std::u16string& path) {
    struct stat st {};
    if (path.empty() || stat(ToNativePath(path).c_str(), &st) != 0) {
        return PathKind::kMissing;
    }
    // Whatever exists and is no folder counts as a file, devices and sockets included.
    return S_ISDIR(st.st_mode) ? PathKind::kFolder : PathKind::kFile;
}

std::optional<std::vector<FolderEntry>> ListFolderEntries(const std::u16string& folder) {
    DIR* dir = opendir(ToNativePath(folder.empty() ? u"/" : folder).c_str());
    if (dir == nullptr) {
        return std::nullopt;
    }
    std::vector<FolderEntry> entries;
    const int fd = dirfd(dir);
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        bool isDirectory = entry->d_type == DT_DIR;
        // d_type describes a link rather than its target, and some file systems report DT_UNKNOWN.
        // fstatat with flags 0 follows the link; a dangling one fails there and is listed as no
        // folder.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            isDirectory = fstatat(fd, entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back({FromNativePath(entry->d_name), isDirectory});
    }
    closedir(dir);
    return entries;
}

bool DeleteFilePath(const std::u16string& path) {
    const std::string native = ToNativePath(path);
    struct stat st {};
    // lstat looks at the link itself, so a link to a folder passes and can be deleted while the
    // folder stays.
    if (path.empty() || lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        return false;
    }
    struct stat target {};
    // For a dangling link stat fails, so there is nothing to compare and the link is deleted.
    if (stat(native.c_str(), &target) == 0 && IsOpenInThisProcess(target)) {
        return false;
    }
    return unlink(native.c_str()) == 0;
}

}  // namespace quillo::platform
