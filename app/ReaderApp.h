// The program's entry point logic: only one reader runs at a time, the device is opened, the
// window system is made over it with the reader's resources, and the reader window runs as a
// modal dialog until the user ends it. The dialog's result is the program's exit code: 1 after
// "Exit", 2 after a cancel or a failed start-up, -1 when the window cannot be made at all. Before
// that, 1 when the single-instance lock cannot be made and 0 when another reader already runs
// (that process shows nothing).
//
// A book may be named to open: once start-up has restored the last book, the reader opens it as
// "Open..." would (the previous book's state is saved, the new one enters the recent files). When
// another reader already runs, the book is handed to that one instead, which opens it and comes to
// the front, and this process ends with 0. The running reader opens a handed book as soon as its
// own window is in front, not under an open menu, dialog or message box.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace quillo::platform {
class Device;
}

namespace quillo {

class ReaderWindow;

inline constexpr int kExitLockFailed = 1;
inline constexpr int kExitAlreadyRunning = 0;

struct ReaderProgram {
    // The program's name, which starts its messages on standard error.
    std::string programName = "quillo";
    // Where the single-instance lock lives; empty for the user's runtime folder.
    std::string lockFolder;
    // Opens the device, after the lock is held, so that a second reader never opens a window.
    // On failure it gives nothing and sets the exit code.
    std::function<std::unique_ptr<platform::Device>(int& exitCode)> openDevice;
    // A book to open after start-up, as a full path; empty for none.
    std::u16string bookPath;
    // Called with the window before it runs, for a driver such as quillo-script.
    std::function<void(ReaderWindow&, platform::Device&)> prepare;
};

int RunReaderProgram(const ReaderProgram& program);

// Runs a reader window on the window system that exists: constructs it, lets `prepare` see it,
// and runs it modally. Gives the dialog's result.
int RunReaderWindow(const std::function<void(ReaderWindow&)>& prepare = {});

}  // namespace quillo
