// An export run by the reader's window: quillo-speak started as a child process with
// --progress-lines, so that the window stays free for reading while the book is spoken into its
// sound file. A thread of ours reads the child's progress lines and its one error line as they come;
// the window asks for the latest state whenever it repaints. Cancelling sends the child SIGTERM, on
// which it stops and removes what it had written.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillo::platform {

struct ExportState {
    bool running = false;
    bool succeeded = false;  // ended with status 0
    bool cancelled = false;  // ended after Cancel
    std::int64_t done = 0;   // bytes of the book spoken
    std::int64_t total = 0;
    double audioSeconds = 0.0;
    std::vector<std::string> files;  // made, once succeeded
    std::string error;               // the child's one line, when it failed
};

class ExportProcess {
public:
    ExportProcess() = default;
    // Cancels an export that still runs and waits for it.
    ~ExportProcess();
    ExportProcess(const ExportProcess&) = delete;
    ExportProcess& operator=(const ExportProcess&) = delete;

    // Starts program with --progress-lines and the arguments. onChange, when set, is called
    // on the reading thread after each change of the state. False with the reason in error when
    // the program cannot be started.
    bool Start(const std::string& program, const std::vector<std::string>& arguments, std::function<void()> onChange,
               std::string& error);
    // Asks the running export to stop; it removes its partial file.
    void Cancel();
    ExportState State() const;

private:
    void Read(int out, int err);

    mutable std::mutex mutex_;
    ExportState state_;
    pid_t pid_ = -1;
    std::function<void()> onChange_;
    std::thread reader_;
};

// quillo-speak beside the running program, or in the build tree's tools folder beside the
// program's own; empty when there is none. A test running from elsewhere names it.
std::string FindSpeakProgram();
void SetSpeakProgramOverride(const std::string& path);

}  // namespace quillo::platform
