/*
 * Runs one child process at a time and turns its output into a state that can be asked for at any
 * moment. Start makes two pipes, spawns the child and gives the read ends to a thread running
 * Read, which parses standard output line by line, keeps standard error for the failure message
 * and reaps the child once both pipes have ended. mutex_ guards state_ and pid_, which that thread
 * shares with Start, Cancel and State. The functions at the end find the program to run.
 */
#include "platform/synthesis/ExportProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

extern char** environ;

namespace quillo::platform {

namespace {

// Called with mutex_ held. "progress 500 2000 12.5 3" sets done to 500, total to 2000 and
// audioSeconds to 12.5; the fourth number is read and dropped. Lines with another first word
// change nothing.
void ParseLine(const std::string& line, ExportState& state) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "progress") {
        double elapsed = 0.0;
        in >> state.done >> state.total >> state.audioSeconds >> elapsed;
    } else if (word == "done") {
        std::string file;
        // Takes the rest of the line, so a file name with spaces stays whole.
        std::getline(in >> std::ws, file);
        state.files.push_back(file);
    }
}

}  // namespace

// The join lasts until the child has closed its pipes and been reaped. It must not happen inside
// onChange, since the reading thread cannot join itself; the same goes for Start.
ExportProcess::~ExportProcess() {
    Cancel();
    if (reader_.joinable()) reader_.join();
}

bool ExportProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                          std::function<void()> onChange, std::string& error) {
    if (State().running) {
        error = "an export runs already";
        return false;
    }
    // The thread of the export before has read its end and is finishing.
    if (reader_.joinable()) reader_.join();
    // Index 0 is the read end, 1 the write end. Close-on-exec keeps the ends from leaking into
    // other children: a stray copy of a write end would keep Read from ever seeing the end of the
    // output.
    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (::pipe2(err, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        ::close(out[0]);
        ::close(out[1]);
        return false;
    }
    // First, so that it is an option even when the arguments end with "--" and a book.
    std::vector<std::string> args = {program, "--progress-lines"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The copies made by dup2 lack the close-on-exec flag, so they survive into the child.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The reader may block or ignore signals on its threads; the export starts with the defaults.
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    // The error comes back as the return value, not in errno.
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned != 0) {
        ::close(out[0]);
        ::close(err[0]);
        error = "cannot start " + program + ": " + std::strerror(spawned);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Clears the files, error and cancelled mark of the export before.
        state_ = ExportState();
        state_.running = true;
        pid_ = pid;
    }
    // Set without the lock: the old thread has been joined and the new one has not started.
    onChange_ = std::move(onChange);
    reader_ = std::thread([this, o = out[0], e = err[0]] { Read(o, e); });
    return true;
}

// Both pipes are read in one poll loop, so that the child cannot block on a full one while the
// other is waited for.
void ExportProcess::Read(int out, int err) {
    std::string outText;
    std::string errText;
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (pollfd& fd : fds) {
            // A closed pipe is marked with -1, which poll ignores. A hang-up alone still leads to
            // a read, whose 0 marks the end.
            if (fd.fd < 0 || (fd.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fd.fd, buffer, sizeof buffer);
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                ::close(fd.fd);
                fd.fd = -1;
                --open;
                continue;
            }
            if (fd.fd == err) {
                errText.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            outText.append(buffer, static_cast<std::size_t>(n));
            bool changed = false;
            // Only whole lines are parsed: "progress 5" waits in outText until the next read
            // brings "00 2000" and the line end. The lock is let go before onChange_ is called, so
            // the callback may call State.
            for (std::size_t end; (end = outText.find('\n')) != std::string::npos;) {
                std::lock_guard<std::mutex> lock(mutex_);
                ParseLine(outText.substr(0, end), state_);
                outText.erase(0, end + 1);
                changed = true;
            }
            if (changed && onChange_) onChange_();
        }
    }
    // The pid is copied so that waitpid runs without the lock and State need not wait for it.
    int status = 0;
    pid_t pid;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pid = pid_;
    }
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pid_ = -1;
        state_.running = false;
        state_.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // A cancelled export leaves error empty. A child ended by a signal has no exit status and
        // counts as not succeeded.
        if (!state_.succeeded && !state_.cancelled) {
            // The tool's line, without its name and line end.
            std::string line = errText.substr(0, errText.find('\n'));
            // "quillo-speak: no such book" becomes "no such book"; a line shorter than the name
            // simply does not match.
            constexpr std::string_view kName = "quillo-speak: ";
            if (line.compare(0, kName.size(), kName) == 0) line.erase(0, kName.size());
            state_.error = line.empty() ? "the export failed" : line;
        }
    }
    if (onChange_) onChange_();
}

// Only sends the signal: running stays true until the reading thread has reaped the child.
void ExportProcess::Cancel() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pid_ > 0 && state_.running) {
        state_.cancelled = true;
        ::kill(pid_, SIGTERM);
    }
}

ExportState ExportProcess::State() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

namespace {
std::string& SpeakProgramOverride() {
    static std::string path;
    return path;
}
}  // namespace

void SetSpeakProgramOverride(const std::string& path) { SpeakProgramOverride() = path; }

// The override is returned unchecked. Otherwise, for /b/reader/reader, it tries
// /b/reader/quillo-speak and then /b/quillo-speak/quillo-speak.
std::string FindSpeakProgram() {
    namespace fs = std::filesystem;
    if (!SpeakProgramOverride().empty()) return SpeakProgramOverride();
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const fs::path folder = self.parent_path();
    for (const fs::path& candidate : {folder / "quillo-speak", folder.parent_path() / "quillo-speak" / "quillo-speak"}) {
        // A folder can pass the X_OK test too, hence the check for a regular file.
        if (::access(candidate.c_str(), X_OK) == 0 && fs::is_regular_file(candidate, error)) return candidate.string();
    }
    return {};
}

}  // namespace quillo::platform
