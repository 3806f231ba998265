#include "platform/system/InstanceChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/system/NativePath.h"
#include "platform/system/SystemPaths.h"

namespace quillo::platform {

namespace {

using Clock = std::chrono::steady_clock;

// How long a sender may take to deliver its path; a connection still open then is dropped.
constexpr auto kConnectionTimeout = std::chrono::milliseconds(2000);
// How long a sender tries in all: connecting, delivering and waiting for the answer.
constexpr auto kHandOverTimeout = std::chrono::milliseconds(2000);
// How long a sender waits before it tries to connect again (nobody listens yet, or the backlog is
// full).
constexpr auto kConnectPause = std::chrono::milliseconds(100);
// How often the reader is told again of a path that waits untaken.
constexpr auto kNotifyAgain = std::chrono::milliseconds(250);
// Connections read at the same time; more wait in the backlog until one of these ends.
constexpr std::size_t kMaxOpenConnections = 32;
constexpr int kBacklog = 64;
constexpr char kQueued = '1';

// Closes the descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }
    void Reset() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

bool FillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int MillisecondsUntil(Clock::time_point when) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// Waits until the descriptor is ready for the events, at the latest until the deadline.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int result = poll(&p, 1, MillisecondsUntil(deadline));
        if (result > 0) return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        if (result == 0 || errno != EINTR) return false;
    }
}

bool SameUser(int connection) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
}

// Connects the non-blocking socket, waiting at most until the deadline.
bool Connect(int fd, const sockaddr_un& address, Clock::time_point deadline) {
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
    if (errno != EINPROGRESS && errno != EINTR) return false;
    if (!WaitFor(fd, POLLOUT, deadline)) return false;
    int error = 0;
    socklen_t length = sizeof error;
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

// Sends the whole message on the non-blocking socket, waiting at most until the deadline.
bool SendAll(int fd, std::string_view bytes, Clock::time_point deadline) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::u16string> ParseHandedPath(std::string_view message) {
    if (message.empty() || message.size() > kMaxHandedPathBytes || message.front() != '/' ||
        message.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    return FromNativePath(std::string(message));
}

std::string InstanceChannelPath(std::string_view name, const std::string& folder) {
    const std::string where = folder.empty() ? RuntimeFolder() : folder;
    if (where.empty() || name.empty()) return {};
    std::string fileName(name);
    for (char& c : fileName) {
        if (c == '/') c = '_';
    }
    return where + "/" + fileName + ".sock";
}

// A sender being read: what it wrote so far, and when it must have finished.
struct InstanceChannelListener::Connection {
    Descriptor fd;
    std::string bytes;
    Clock::time_point deadline;
};

InstanceChannelListener::InstanceChannelListener(std::string_view name, const std::string& folder)
    : path_(InstanceChannelPath(name, folder)) {
    sockaddr_un address{};
    if (!FillAddress(path_, address)) return;
    Descriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.Get() < 0) return;
    // A socket file of a reader that ended without removing it; only the lock holder gets here.
    struct stat st {};
    if (lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) unlink(path_.c_str());
    // Only this user may connect, whatever the folder allows.
    const mode_t previous = umask(0177);
    const bool bound = bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    umask(previous);
    if (!bound) return;
    int wake[2];
    if (listen(fd.Get(), kBacklog) != 0 || pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        unlink(path_.c_str());
        return;
    }
    listenFd_ = fd.Release();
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

void InstanceChannelListener::Start(Notify notify) {
    if (!IsListening() || thread_.joinable()) return;
    notify_ = std::move(notify);
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
}

void InstanceChannelListener::Queue(std::u16string path) {
    std::lock_guard lock(mutex_);
    waiting_ = std::move(path);
    arrived_ = true;
}

void InstanceChannelListener::Offer(const std::u16string& path) {
    Queue(path);
    Wake();
}

std::optional<std::u16string> InstanceChannelListener::TakeLatest() {
    std::lock_guard lock(mutex_);
    return std::exchange(waiting_, std::nullopt);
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
    std::vector<Connection> connections;
    Clock::time_point nextNotify = Clock::now();
    std::vector<pollfd> fds;
    while (!stopping_) {
        // Tell the reader of a path that arrived, and again now and then of one it left waiting.
        bool waiting = false;
        bool arrived = false;
        {
            std::lock_guard lock(mutex_);
            waiting = waiting_.has_value();
            arrived = std::exchange(arrived_, false);
        }
        const Clock::time_point now = Clock::now();
        if (waiting && (arrived || now >= nextNotify)) {
            if (notify_) notify_();
            nextNotify = now + kNotifyAgain;
        }

        Clock::time_point wakeAt = waiting ? nextNotify : Clock::time_point::max();
        for (const Connection& c : connections) wakeAt = std::min(wakeAt, c.deadline);
        const bool accepting = connections.size() < kMaxOpenConnections;
        fds.clear();
        fds.push_back({wakeRead_, POLLIN, 0});
        fds.push_back({accepting ? listenFd_ : -1, POLLIN, 0});
        for (const Connection& c : connections) fds.push_back({c.fd.Get(), POLLIN, 0});
        const int timeout = wakeAt == Clock::time_point::max() ? -1 : MillisecondsUntil(wakeAt);
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) return;

        if (fds[0].revents & POLLIN) {
            char drain[64];
            while (read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        // Read what the senders wrote; a sender that has finished is answered at once.
        for (std::size_t i = 0; i < connections.size(); ++i) {
            Connection& c = connections[i];
            bool done = false;
            bool drop = Clock::now() >= c.deadline;
            if (fds[i + 2].revents != 0 && !drop) {
                char buffer[4096];
                for (;;) {
                    const ssize_t n = read(c.fd.Get(), buffer, sizeof buffer);
                    if (n > 0) {
                        c.bytes.append(buffer, static_cast<std::size_t>(n));
                        if (c.bytes.size() > kMaxHandedPathBytes) {
                            drop = true;
                            break;
                        }
                        continue;
                    }
                    if (n < 0 && errno == EINTR) continue;
                    if (n == 0) done = true;
                    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) drop = true;
                    break;
                }
            }
            if (done && !drop) {
                if (std::optional<std::u16string> path = ParseHandedPath(c.bytes)) {
                    Queue(std::move(*path));
                    [[maybe_unused]] const ssize_t sent = send(c.fd.Get(), &kQueued, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                }
                drop = true;
            }
            if (drop) c.fd.Reset();
        }
        std::erase_if(connections, [](const Connection& c) { return c.fd.Get() < 0; });

        if (accepting && (fds[1].revents & POLLIN)) {
            while (connections.size() < kMaxOpenConnections) {
                Descriptor connection(accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
                if (connection.Get() < 0) break;
                if (!SameUser(connection.Get())) continue;
                connections.push_back({std::move(connection), {}, Clock::now() + kConnectionTimeout});
            }
        }
    }
}

bool HandPathToRunningInstance(const std::u16string& path, std::string_view name, const std::string& folder) {
    sockaddr_un address{};
    if (!FillAddress(InstanceChannelPath(name, folder), address)) return false;
    const std::string bytes = ToNativePath(path);
    const Clock::time_point deadline = Clock::now() + kHandOverTimeout;
    for (;;) {
        Descriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (fd.Get() < 0) return false;
        if (Connect(fd.Get(), address, deadline)) {
            char answer = 0;
            return SendAll(fd.Get(), bytes, deadline) && shutdown(fd.Get(), SHUT_WR) == 0 &&
                   WaitFor(fd.Get(), POLLIN, deadline) && read(fd.Get(), &answer, 1) == 1 && answer == kQueued;
        }
        // Nobody listens yet, or the backlog is full: try again while there is time.
        fd.Reset();
        if (Clock::now() + kConnectPause >= deadline) return false;
        std::this_thread::sleep_for(kConnectPause);
    }
}

}  // namespace quillo::platform
