#include "platform/system/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/SystemPaths.h"

namespace quillo::platform {

SingleInstanceLock::SingleInstanceLock(std::string_view name, const std::string& folder) {
    const std::string where = folder.empty() ? RuntimeFolder() : folder;
    if (where.empty() || name.empty()) {
        return;
    }
    std::string fileName(name);
    for (char& c : fileName) {
        if (c == '/') {
            c = '_';
        }
    }
    path_ = where + "/" + fileName + ".lock";
    // Never through a link: the lock file is ours alone.
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        return;
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        status_ = InstanceStatus::kFirst;
        return;
    }
    status_ = errno == EWOULDBLOCK ? InstanceStatus::kAlreadyRunning : InstanceStatus::kFailed;
    close(fd_);
    fd_ = -1;
}

SingleInstanceLock::~SingleInstanceLock() {
    if (fd_ >= 0) {
        close(fd_);  // releases the lock; the file stays for the next start
    }
}

}  // namespace quillo::platform
