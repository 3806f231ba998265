// Where a program may write a file it produces: what an output name names now, looked at without
// opening it (so a FIFO never makes the caller wait for a reader), a new temporary file beside it,
// and the rename that puts the finished file in its place. A file written this way appears whole or
// not at all, and a link planted under the output's name is replaced, never written through.
#pragma once

#include <optional>
#include <string>

namespace quillo::platform {

enum class OutputTargetKind {
    kNew,            // nothing has the name yet
    kRegularFile,    // a regular file, which the output will replace
    kLinkToOwnFile,  // a symbolic link that leads to a regular file the user owns
    kOtherLink,      // any other symbolic link: dangling, to a file of another user, to a folder, a FIFO...
    kNotRegular,     // a FIFO, a device, a socket or a folder
    kNoFolder,       // the folder the name lies in does not exist or is not a folder
};

struct OutputTarget {
    OutputTargetKind kind = OutputTargetKind::kNew;
    // For kLinkToOwnFile the file the link leads to, with every link resolved; otherwise the name
    // itself.
    std::u16string resolved;
    // The permission bits of the file that will be replaced (kRegularFile, kLinkToOwnFile).
    std::optional<unsigned> permissions;
};

// Looks at the name with lstat and stat only.
OutputTarget InspectOutput(const std::u16string& path);

// A name for a temporary file in the folder of `path`, hidden and different at every call. The
// caller creates it exclusively (TextFile::CreateNew, which never follows a link), asks again when
// the name was taken meanwhile, writes it, and then calls ReplaceWith.
std::u16string TemporaryNameBeside(const std::u16string& path);

// Renames `temporary` over `target` in one step (a link named `target` is itself replaced).
bool ReplaceWith(const std::u16string& temporary, const std::u16string& target);

// Removes a file (or a link, as a link); nothing happens when it is gone already.
void RemoveQuietly(const std::u16string& path);

}  // namespace quillo::platform
