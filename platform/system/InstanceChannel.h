// The channel through which a second start of the reader hands a book to the one already running:
// a local stream socket beside the single-instance lock, in the same private runtime folder, named
// after the same instance name (name + ".sock"). The running reader listens on it; a second start
// connects, writes the book's full path as the bytes of its name, and waits for a one-byte answer
// that the path was queued.
//
// The listener's thread never waits for the reader: whatever the reader is doing (a message box may
// hold its window), every connection is accepted, read and answered at once, and the path waits in
// the channel until the reader takes it. Only the latest path waits; a newer one replaces it, as
// the user who names book after book wants the last one shown. A sender waits about two seconds at
// most in all, whatever the other end does.
//
// Only the holder of the single-instance lock listens, so it may remove a socket file left behind
// by a reader that did not end cleanly. A path is taken only from a process of the same user, only
// when it is a full path of reasonable length without NUL bytes; anything else is dropped.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/system/SingleInstance.h"

namespace quillo::platform {

// The socket's native path for the instance name in the folder (the runtime folder when empty);
// empty when there is no folder. '/' in the name becomes '_', as for the lock.
std::string InstanceChannelPath(std::string_view name = kInstanceName, const std::string& folder = {});

// A path longer than this is no path a user handed over.
inline constexpr std::size_t kMaxHandedPathBytes = 16 * 1024;

// The path a sender's message holds: the whole stream up to its end, a full path (starting with
// '/') of at most kMaxHandedPathBytes bytes without NUL bytes, in the reader's form of a file name
// (NativePath: its bytes come back exactly). Nothing for anything else.
std::optional<std::u16string> ParseHandedPath(std::string_view message);

class InstanceChannelListener {
public:
    // Called on the listener's own thread when a path waits: at once when one arrives, and again
    // about four times a second for as long as one waits untaken. It must not block; it tells the
    // reader to call TakeLatest when it can.
    using Notify = std::function<void()>;

    // Starts listening at once (connections wait until Start), so that a second start that comes
    // early is not turned away.
    explicit InstanceChannelListener(std::string_view name = kInstanceName, const std::string& folder = {});
    // Stops, and removes the socket file.
    ~InstanceChannelListener();
    InstanceChannelListener(const InstanceChannelListener&) = delete;
    InstanceChannelListener& operator=(const InstanceChannelListener&) = delete;

    bool IsListening() const { return listenFd_ >= 0; }
    const std::string& Path() const { return path_; }

    // Starts the thread that takes connections and tells of waiting paths.
    void Start(Notify notify);
    // Queues a path as if it had come through the socket (the reader's own command line), from
    // any thread.
    void Offer(const std::u16string& path);
    // The path that waits, which then no longer waits; nothing when none does. From any thread.
    std::optional<std::u16string> TakeLatest();
    // Ends the thread and closes open connections. Called again, it does nothing.
    void Stop();

private:
    struct Connection;
    void Run();
    void Wake();
    void Queue(std::u16string path);

    std::string path_;
    int listenFd_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    Notify notify_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::optional<std::u16string> waiting_;
    // Set when a path arrived since the thread last told of one.
    bool arrived_ = false;
};

// Hands the path to the reader listening in the folder (the runtime folder when empty); true when
// it answered that the path was queued. A reader that is starting may not listen yet, so the
// connection is tried again until about two seconds have passed; the whole hand-over, answer
// included, never takes much longer than that.
bool HandPathToRunningInstance(const std::u16string& path, std::string_view name = kInstanceName,
                               const std::string& folder = {});

}  // namespace quillo::platform
