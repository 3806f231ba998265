// The channel through which a second start of the reader hands a book to the one already running:
// a local stream socket beside the single-instance lock, in the same private runtime folder, named
// after the same instance name (name + ".sock"). The running reader listens on it; a second start
// connects, writes the book's full path in UTF-8, and waits for a one-byte answer that the path
// was taken.
//
// Only the holder of the single-instance lock listens, so it may remove a socket file left behind
// by a reader that did not end cleanly. A path is taken only from a process of the same user, only
// when it is a full path of reasonable length without NUL bytes; anything else is dropped.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/system/SingleInstance.h"

namespace quillo::platform {

// The socket's native path for the instance name in the folder (the runtime folder when empty);
// empty when there is no folder. '/' in the name becomes '_', as for the lock.
std::string InstanceChannelPath(std::string_view name = kInstanceName, const std::string& folder = {});

class InstanceChannelListener {
public:
    // Called on the listener's own thread with each path, oldest first. It answers whether the
    // path was taken; a path not taken is offered again a little later.
    using Receiver = std::function<bool(const std::u16string& path)>;

    // Starts listening at once (connections wait until Start), so that a second start that comes
    // early is not turned away.
    explicit InstanceChannelListener(std::string_view name = kInstanceName, const std::string& folder = {});
    // Stops, and removes the socket file.
    ~InstanceChannelListener();
    InstanceChannelListener(const InstanceChannelListener&) = delete;
    InstanceChannelListener& operator=(const InstanceChannelListener&) = delete;

    bool IsListening() const { return listenFd_ >= 0; }
    const std::string& Path() const { return path_; }

    // Starts the thread that takes paths and hands them to the receiver.
    void Start(Receiver receiver);
    // Queues a path as if it had come through the socket (the reader's own command line), from
    // any thread.
    void Offer(const std::u16string& path);
    // Ends the thread; paths not yet taken are dropped. Called again, it does nothing.
    void Stop();

private:
    void Run();
    void TakeConnection();
    void Wake();

    std::string path_;
    int listenFd_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    Receiver receiver_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::deque<std::u16string> pending_;
};

// Hands the path to the reader listening in the folder (the runtime folder when empty); true when
// it answered that it took the path. A reader that is starting may not listen yet, so the
// connection is tried a few times over about two seconds.
bool HandPathToRunningInstance(const std::u16string& path, std::string_view name = kInstanceName,
                               const std::string& folder = {});

}  // namespace quillo::platform
