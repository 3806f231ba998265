// Making sure only one reader runs per user: an exclusive lock on a lock file in the user's runtime
// folder, named after the program's fixed instance name. The lock is held by an open file, so it
// goes away with the process however the process ends, and a stale file never blocks a new start.
#pragma once

#include <string>
#include <string_view>

namespace quillo::platform {

// The reader's instance name: 24 characters in the form of a base-64 encoding of 16 bytes.
inline constexpr std::string_view kInstanceName = "UXVpbGxvUmVhZGVyTG9jaw==";

enum class InstanceStatus {
    kFirst,           // this process holds the lock
    kAlreadyRunning,  // another process holds it
    kFailed,          // the lock file cannot be created or locked
};

class SingleInstanceLock {
public:
    // Takes the lock named `name` in `folder` (the runtime folder when empty). The name becomes the
    // file name `name` + ".lock", with any '/' replaced by '_'.
    explicit SingleInstanceLock(std::string_view name = kInstanceName, const std::string& folder = {});
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    InstanceStatus Status() const { return status_; }
    // The lock file's native path.
    const std::string& Path() const { return path_; }
    // Why the lock could not be made, in one line naming the folder; empty unless kFailed.
    const std::string& Failure() const { return failure_; }

private:
    void Fail(const std::string& folder, int error);

    InstanceStatus status_ = InstanceStatus::kFailed;
    std::string path_;
    std::string failure_;
    int fd_ = -1;
};

}  // namespace quillo::platform
