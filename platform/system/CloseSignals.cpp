/*
 * Turns close signals into calls of a function on an ordinary thread, through a pipe whose write
 * end the handler finds in a global. The constructor claims that global, starts the thread and
 * then installs the handlers. The destructor puts the earlier handlers back before it stops the
 * thread and closes the pipe.
 */
#include "platform/system/CloseSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>

namespace quillo::platform {

namespace {

constexpr int kCloseSignals[] = {SIGTERM, SIGINT, SIGHUP};
// The byte that tells the thread to stop; a signal writes its own number, never 0.
constexpr char kStopByte = 0;

// -1 while no watch exists. It is also the claim that admits one watch at a time.
std::atomic<int> gWriteFd{-1};
struct sigaction gPrevious[std::size(kCloseSignals)];
struct sigaction gPreviousFileSize;

void OnCloseSignal(int signal) {
    // write may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const int fd = gWriteFd.load();
    const char byte = static_cast<char>(signal);
    // The pipe never fills in practice (one byte a signal); a byte that finds it full is one
    // request among many already waiting.
    if (fd >= 0) {
        const ssize_t written = ::write(fd, &byte, 1);
        static_cast<void>(written);
    }
    errno = savedErrno;
}

}  // namespace

CloseSignalWatch::CloseSignalWatch(std::function<void()> onCloseSignal) : onCloseSignal_(std::move(onCloseSignal)) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    int expected = -1;
    // Only a watch that finds -1 gets in. A second one leaves here before sigaction, so gPrevious
    // keeps the dispositions from before the first.
    if (!gWriteFd.compare_exchange_strong(expected, fds[1])) {
        ::close(fds[0]);
        ::close(fds[1]);
        return;
    }
    readFd_ = fds[0];
    writeFd_ = fds[1];
    thread_ = std::thread([this] { Watch(); });

    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kCloseSignals); ++i) ::sigaction(kCloseSignals[i], &action, &gPrevious[i]);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &gPreviousFileSize);
    active_ = true;
}

CloseSignalWatch::~CloseSignalWatch() {
    if (!active_) return;
    for (std::size_t i = 0; i < std::size(kCloseSignals); ++i) ::sigaction(kCloseSignals[i], &gPrevious[i], nullptr);
    ::sigaction(SIGXFSZ, &gPreviousFileSize, nullptr);
    gWriteFd.store(-1);
    const char stop = kStopByte;
    // The stop byte queues behind signal bytes already in the pipe, so Watch handles those first
    // and join waits for their calls to finish.
    while (::write(writeFd_, &stop, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
    ::close(readFd_);
    ::close(writeFd_);
}

void CloseSignalWatch::Watch() {
    while (true) {
        char byte = kStopByte;
        const ssize_t got = ::read(readFd_, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || byte == kStopByte) return;
        if (onCloseSignal_) onCloseSignal_();
    }
}

}  // namespace quillo::platform
