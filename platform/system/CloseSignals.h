// Ending the reader from outside the window: SIGTERM (a logout or a shutdown), SIGINT (Ctrl+C in
// the terminal that started it) and SIGHUP (that terminal went away) each become a close request,
// so that the exit sequence runs and the settings and the open book's position are saved before
// the process ends. SIGXFSZ is ignored: a file-size limit then makes the write that meets it fail,
// and the save that made it keeps the old file and removes its temporary one, instead of the
// process being killed in the middle of the save.
//
// A signal handler may do almost nothing safely, so the handlers only write a byte to a pipe; a
// thread of the watch reads it and calls the function it was given there. That function must
// itself be safe from any thread (posting to the window system's queue is).
#pragma once

#include <functional>
#include <thread>

namespace quillo::platform {

class CloseSignalWatch {
public:
    // Installs the handlers; only one watch may exist at a time.
    explicit CloseSignalWatch(std::function<void()> onCloseSignal);
    // Stops the thread and gives every signal back the disposition it had before.
    ~CloseSignalWatch();
    CloseSignalWatch(const CloseSignalWatch&) = delete;
    CloseSignalWatch& operator=(const CloseSignalWatch&) = delete;

    // False when the handlers could not be installed (the pipe could not be made, or another
    // watch exists); the signals then keep their earlier dispositions.
    bool Active() const { return active_; }

private:
    void Watch();

    std::function<void()> onCloseSignal_;
    int readFd_ = -1;
    int writeFd_ = -1;
    bool active_ = false;
    std::thread thread_;
};

}  // namespace quillo::platform
