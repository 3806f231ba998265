#include "platform/system/InstanceChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "platform/system/NativePath.h"
#include "platform/system/SystemPaths.h"

namespace quillo::platform {

namespace {

// A path longer than this is no path a user handed over.
constexpr std::size_t kMaxPathBytes = 16 * 1024;
// How long a connection may take to deliver its path, and to be answered.
constexpr int kConnectionTimeoutMs = 2000;
// How often a path the reader could not take yet (a dialog was open) is offered again.
constexpr int kRetryMs = 250;
constexpr int kConnectAttempts = 20;
constexpr auto kConnectPause = std::chrono::milliseconds(100);
constexpr char kTaken = '1';

bool FillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Waits until the descriptor can be read (or written), at most the timeout.
bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    int result;
    do {
        result = poll(&p, 1, timeoutMs);
    } while (result < 0 && errno == EINTR);
    return result > 0;
}

bool SameUser(int connection) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
}

// The path the peer writes, up to its end of the stream; nothing for anything but a sound full path.
std::optional<std::u16string> ReadPath(int connection) {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        if (!WaitFor(connection, POLLIN, kConnectionTimeoutMs)) return std::nullopt;
        const ssize_t n = read(connection, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > kMaxPathBytes) return std::nullopt;
    }
    if (bytes.empty() || bytes.front() != '/' || bytes.find('\0') != std::string::npos) return std::nullopt;
    return FromNativePath(bytes);
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string InstanceChannelPath(std::string_view name, const std::string& folder) {
    const std::string where = folder.empty() ? RuntimeFolder() : folder;
    if (where.empty() || name.empty()) return {};
    std::string fileName(name);
    for (char& c : fileName) {
        if (c == '/') c = '_';
    }
    return where + "/" + fileName + ".sock";
}

InstanceChannelListener::InstanceChannelListener(std::string_view name, const std::string& folder)
    : path_(InstanceChannelPath(name, folder)) {
    sockaddr_un address{};
    if (!FillAddress(path_, address)) return;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // A socket file of a reader that ended without removing it; only the lock holder gets here.
    struct stat st {};
    if (lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) unlink(path_.c_str());
    // Only this user may connect, whatever the folder allows.
    const mode_t previous = umask(0177);
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    umask(previous);
    if (!bound || listen(fd, 8) != 0) {
        close(fd);
        return;
    }
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        close(fd);
        unlink(path_.c_str());
        return;
    }
    listenFd_ = fd;
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
}

InstanceChannelListener::~InstanceChannelListener() {
    Stop();
    if (listenFd_ >= 0) {
        close(listenFd_);
        unlink(path_.c_str());
    }
    if (wakeRead_ >= 0) close(wakeRead_);
    if (wakeWrite_ >= 0) close(wakeWrite_);
}

void InstanceChannelListener::Start(Receiver receiver) {
    if (!IsListening() || thread_.joinable()) return;
    receiver_ = std::move(receiver);
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
}

void InstanceChannelListener::Offer(const std::u16string& path) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(path);
    }
    Wake();
}

void InstanceChannelListener::Stop() {
    stopping_ = true;
    Wake();
    if (thread_.joinable()) thread_.join();
}

void InstanceChannelListener::Wake() {
    if (wakeWrite_ < 0) return;
    const char byte = 0;
    // A full pipe already wakes the thread.
    [[maybe_unused]] const ssize_t written = write(wakeWrite_, &byte, 1);
}

void InstanceChannelListener::Run() {
    while (!stopping_) {
        // Hand over what waits; stop at the first path the receiver cannot take yet.
        bool waiting = false;
        for (;;) {
            std::u16string path;
            {
                std::lock_guard lock(mutex_);
                if (pending_.empty()) break;
                path = pending_.front();
            }
            if (stopping_) return;
            if (!receiver_ || !receiver_(path)) {
                waiting = true;
                break;
            }
            std::lock_guard lock(mutex_);
            pending_.pop_front();
        }
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        const int ready = poll(fds, 2, waiting ? kRetryMs : -1);
        if (ready < 0 && errno != EINTR) return;
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        if (fds[0].revents & POLLIN) TakeConnection();
    }
}

void InstanceChannelListener::TakeConnection() {
    const int connection = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return;
    if (SameUser(connection)) {
        if (const std::optional<std::u16string> path = ReadPath(connection)) {
            {
                std::lock_guard lock(mutex_);
                pending_.push_back(*path);
            }
            // The path is the running reader's now; it opens it as soon as it can.
            WriteAll(connection, std::string(1, kTaken));
        }
    }
    close(connection);
}

bool HandPathToRunningInstance(const std::u16string& path, std::string_view name, const std::string& folder) {
    sockaddr_un address{};
    if (!FillAddress(InstanceChannelPath(name, folder), address)) return false;
    const std::string bytes = ToNativePath(path);
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(kConnectPause);
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            continue;
        }
        char answer = 0;
        const bool sent = WriteAll(fd, bytes) && shutdown(fd, SHUT_WR) == 0;
        const bool taken = sent && WaitFor(fd, POLLIN, kConnectionTimeoutMs) && read(fd, &answer, 1) == 1 && answer == kTaken;
        close(fd);
        return taken;
    }
    return false;
}

}  // namespace quillo::platform
