/*
 * Takes a per-user file lock in the constructor and holds it until the destructor closes the
 * descriptor. The outcome is settled once, during construction: the descriptor stays open only for
 * kFirst, and failure_ is filled only for kFailed.
 */
#include "platform/system/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/system/SystemPaths.h"

namespace quillo::platform {

SingleInstanceLock::SingleInstanceLock(std::string_view name, const std::string& folder) {
    const std::string where = folder.empty() ? RuntimeFolder() : folder;
    if (where.empty()) {
        failure_ = "cannot make the single-instance lock: no private runtime folder ($XDG_RUNTIME_DIR is not a "
                   "folder and /tmp/quillo-" + std::to_string(::getuid()) + " cannot be used)";
        // status_ still has its initial kFailed here, so only the message needs setting.
        return;
    }
    if (name.empty()) {
        failure_ = "cannot make the single-instance lock in " + where + ": the lock has no name";
        return;
    }
    std::string fileName(name);
    // A '/' would point into another folder: "a/b" becomes "a_b.lock".
    for (char& c : fileName) {
        if (c == '/') {
            c = '_';
        }
    }
    path_ = where + "/" + fileName + ".lock";
    // Never through a link: the lock file is ours alone.
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        Fail(where, errno);
        return;
    }
    // LOCK_NB makes the call return at once with EWOULDBLOCK when another holder exists, instead
    // of waiting for it to end.
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        status_ = InstanceStatus::kFirst;
        return;
    }
    // Saved first, because later calls may overwrite errno.
    const int error = errno;
    status_ = error == EWOULDBLOCK ? InstanceStatus::kAlreadyRunning : InstanceStatus::kFailed;
    if (status_ == InstanceStatus::kFailed) Fail(where, error);
    close(fd_);
    fd_ = -1;
}

void SingleInstanceLock::Fail(const std::string& folder, int error) {
    status_ = InstanceStatus::kFailed;
    failure_ = "cannot make the single-instance lock in " + folder + ": " + std::strerror(error);
}

SingleInstanceLock::~SingleInstanceLock() {
    if (fd_ >= 0) {
        close(fd_);  // releases the lock; the file stays for the next start
    }
}

}  // namespace quillo::platform
