/*
 * Classifies an output name and supplies the steps for replacing it through a temporary file.
 * InspectOutput comes first, and its resolved name is the one to build on: TemporaryNameBeside
 * then picks a name in that same folder, and ReplaceWith or RemoveQuietly ends the temporary
 * file's life.
 */
#include "platform/system/OutputTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/system/NativePath.h"

namespace quillo::platform {

namespace {

// "a.txt" gives ".", "/a.txt" gives "/" and "/d/a.txt" gives "/d".
std::string FolderOf(const std::string& native) {
    const std::size_t slash = native.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return native.substr(0, slash);
}

}  // namespace

OutputTarget InspectOutput(const std::u16string& path) {
    OutputTarget target;
    target.resolved = path;
    const std::string native = ToNativePath(path);
    // The system calls stop at the first NUL, so a name containing one would be looked up as a
    // different, shorter name.
    if (native.empty() || native.find('\0') != std::string::npos) {
        target.kind = OutputTargetKind::kNoFolder;
        return target;
    }
    struct stat link {};
    if (::lstat(native.c_str(), &link) != 0) {
        struct stat folder {};
        const bool folderThere = ::stat(FolderOf(native).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode);
        target.kind = errno == ENOENT && folderThere ? OutputTargetKind::kNew : OutputTargetKind::kNoFolder;
        return target;
    }
    if (S_ISREG(link.st_mode)) {
        target.kind = OutputTargetKind::kRegularFile;
        target.permissions = static_cast<unsigned>(link.st_mode & 07777);
        return target;
    }
    if (!S_ISLNK(link.st_mode)) {
        target.kind = OutputTargetKind::kNotRegular;
        return target;
    }
    // A link: acceptable only when every step of it ends at a regular file of this user's.
    target.kind = OutputTargetKind::kOtherLink;
    struct stat end {};
    // stat follows the whole chain of links, so these checks are about the file at its end, not
    // the link.
    if (::stat(native.c_str(), &end) != 0 || !S_ISREG(end.st_mode) || end.st_uid != ::geteuid()) return target;
    char* real = ::realpath(native.c_str(), nullptr);
    if (!real) return target;
    // With the real name here, a rename replaces the file itself and the user's link stays in
    // place.
    target.resolved = FromNativePath(real);
    std::free(real);
    if (ToNativePath(target.resolved).empty()) return target;
    target.kind = OutputTargetKind::kLinkToOwnFile;
    target.permissions = static_cast<unsigned>(end.st_mode & 07777);
    return target;
}

std::u16string TemporaryNameBeside(const std::u16string& path) {
    // The process id separates running programs and the counter separates calls within one; being
    // atomic, it also serves several threads.
    static std::atomic<unsigned> counter{0};
    const std::string native = ToNativePath(path);
    const std::size_t slash = native.rfind('/');
    const std::string base = native.substr(slash == std::string::npos ? 0 : slash + 1);
    // Named after the output, so that a file left by a crash says what it was; cut so that the
    // whole name stays within the file system's limit.
    const std::string name = FolderOf(native) + "/." + base.substr(0, NAME_MAX - 40) + "." +
                             std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".part";
    return FromNativePath(name);
}

bool ReplaceWith(const std::u16string& temporary, const std::u16string& target) {
    return ::rename(ToNativePath(temporary).c_str(), ToNativePath(target).c_str()) == 0;
}

void RemoveQuietly(const std::u16string& path) { ::unlink(ToNativePath(path).c_str()); }

}  // namespace quillo::platform
