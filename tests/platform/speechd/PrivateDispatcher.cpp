/*
 * Runs a speech-dispatcher, and for real-time audio a PulseAudio server, inside a temporary
 * folder. The constructor makes the folder and calls Start, which writes the configuration, spawns
 * PulseAudio first if it is wanted, then the dispatcher, and waits for each one's socket to accept
 * a connection. A failure at any of these steps leaves its reason in `why_` and no daemon, which
 * callers see through Running(). Process ids above zero stand for children still to be stopped;
 * Kill and Stop reset them to -1, so a child is not signalled twice.
 */
#include "tests/platform/speechd/PrivateDispatcher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace quillo::platform {

namespace {

namespace fs = std::filesystem;

constexpr char kModuleConfig[] = "/etc/speech-dispatcher/modules/espeak-ng.conf";
constexpr char kModuleBinary[] = "/usr/lib/speech-dispatcher-modules/sd_espeak-ng";

bool Installed(const std::string& program) { return access(("/usr/bin/" + program).c_str(), X_OK) == 0; }

// Starts a program that dies with this thread's process, its output into log. All the strings
// are made before the fork: the child only calls what is safe between fork and exec.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& environment, const std::string& log) {
    // These pointers borrow from the caller's strings, which live until after the fork. The casts
    // are there because execve takes pointers to non-const characters; the null entries mark the
    // ends of the lists.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string program = "/usr/bin/" + args.front();
    // Taken before the fork, so that the child can tell whether its parent is still the same.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers just what happens after prctl. Had the parent died before it, no
    // signal would come, so the child checks and leaves by itself.
    if (getppid() != parent) _exit(127);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (out >= 0) {
        // The duplicates stay open across exec, although `out` itself is closed by it.
        dup2(out, 1);
        dup2(out, 2);
    }
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
}

bool Connects(const std::string& socketPath) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The struct is zeroed and the copy stops one byte short, so the path stays terminated.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// Waits until something listens at the socket, or the process ended, or ten seconds passed.
bool WaitForSocket(const std::string& socketPath, pid_t pid) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < limit) {
        if (Connects(socketPath)) return true;
        int status = 0;
        // Notices a child that ended early, so a failed start is reported at once instead of after
        // ten seconds.
        if (waitpid(pid, &status, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

PrivateDispatcher::PrivateDispatcher(Options options) {
    // mkdtemp replaces the X's in place, so it needs a string it can write to.
    std::string pattern = (fs::temp_directory_path() / "quillo-speechd-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        why_ = "no temporary folder";
        return;
    }
    folder_ = pattern;
    if (!Start(options)) {
        Stop(daemon_);
        Stop(pulse_);
        daemon_ = -1;
    }
}

PrivateDispatcher::~PrivateDispatcher() {
    // Both daemons are stopped before the folder is removed, as they keep their logs and sockets
    // in it.
    Stop(daemon_);
    Stop(pulse_);
    if (!folder_.empty()) {
        // With an error code, remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
}

bool PrivateDispatcher::Start(const Options& options) {
    if (!Installed("speech-dispatcher") || access(kModuleBinary, X_OK) != 0) {
        why_ = "speech-dispatcher or its espeak-ng module is not installed";
        return false;
    }
    const bool realTime = options.audio == Audio::RealTime;
    if (realTime && !Installed("pulseaudio")) {
        why_ = "pulseaudio is not installed";
        return false;
    }
    for (const char* sub : {"/home", "/run", "/conf/modules", "/log", "/pulse"}) fs::create_directories(folder_ + sub);
    // A runtime folder under XDG_RUNTIME_DIR has to be accessible to its owner alone.
    fs::permissions(folder_ + "/run", fs::perms::owner_all, fs::perm_options::replace);
    std::string moduleConfig;
    if (std::ifstream in(kModuleConfig, std::ios::binary); in) {
        moduleConfig.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string config = "LogLevel 2\nLogDir \"" + folder_ + "/log\"\nDefaultVolume 100\n";
    config += realTime ? "AudioOutputMethod \"pulse\"\n" : "AudioOutputMethod \"libao\"\n";
    // Every name gets its own configuration file but the same binary, so several modules can be
    // offered with one installed.
    for (const std::string& module : options.modules) {
        WriteFile(folder_ + "/conf/modules/" + module + ".conf", moduleConfig);
        config += "AddModule \"" + module + "\" \"sd_espeak-ng\" \"" + module + ".conf\"\n";
    }
    // Needs at least one module in the options.
    config += "DefaultModule " + options.modules.front() + "\n";
    WriteFile(folder_ + "/conf/speechd.conf", config);
    WriteFile(folder_ + "/home/.libao", "default_driver=null\n");

    const std::string pulseSocket = folder_ + "/pulse/native";
    // This replaces the test's environment entirely, so the user's home, runtime folder and sound
    // server play no part.
    std::vector<std::string> environment = {"HOME=" + folder_ + "/home", "XDG_RUNTIME_DIR=" + folder_ + "/run",
                                            "PATH=/usr/bin:/bin", "PULSE_SERVER=unix:" + pulseSocket};
    if (realTime) {
        pulse_ = Spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                        "--disable-shm=yes", "--log-target=stderr", "--log-level=error", "-L", "module-null-sink",
                        "-L", "module-native-protocol-unix socket=" + pulseSocket + " auth-anonymous=1"},
                       environment, folder_ + "/log/pulseaudio.log");
        if (pulse_ < 0 || !WaitForSocket(pulseSocket, pulse_)) {
            why_ = "pulseaudio did not start (see its log)";
            return false;
        }
    }
    // -s keeps the daemon in the foreground, so the spawned process id remains its own for Kill
    // and Stop; -t 0 keeps it from leaving when no client is connected.
    daemon_ = Spawn({"speech-dispatcher", "-s", "-t", "0", "-C", folder_ + "/conf", "-c", "unix_socket", "-S",
                     folder_ + "/run/speechd.sock", "-P", folder_ + "/run/speechd.pid", "-L", folder_ + "/log"},
                    environment, folder_ + "/log/daemon.out");
    if (daemon_ < 0 || !WaitForSocket(folder_ + "/run/speechd.sock", daemon_)) {
        why_ = "speech-dispatcher did not start (see " + folder_ + "/log)";
        return false;
    }
    return true;
}

SpeechdAddress PrivateDispatcher::Address() const { return {folder_ + "/run/speechd.sock", false}; }

void PrivateDispatcher::Kill() {
    if (daemon_ <= 0) return;
    kill(daemon_, SIGKILL);
    // Waits for the end, so the daemon is gone when Kill returns and leaves no zombie.
    waitpid(daemon_, nullptr, 0);
    daemon_ = -1;
}

void PrivateDispatcher::Stop(pid_t& pid) {
    // Also a guard for kill, where 0 or -1 would address a whole group of processes.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // waitpid gives 0 while the child still runs. After three seconds of that, SIGKILL ends it,
    // and the blocking wait collects it.
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > limit) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid = -1;
}

}  // namespace quillo::platform
