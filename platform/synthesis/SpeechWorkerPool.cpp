/*
 * Starts worker processes over pairs of pipes, hands them jobs as frames and turns the frames that
 * come back into events. Start spawns every worker and sends its setup, then runs Poll until all
 * are ready. After that GiveJob marks a worker busy, and the kDone frame read by ReadWorker frees
 * it again. Reading happens only inside Poll, so a caller has to keep polling for audio, ends of
 * jobs and failures to come to light. A failure leaves its reason in error_ and the workers in
 * place until Stop, which Start and the destructor call too.
 */
#include "platform/synthesis/SpeechWorkerPool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

// Passed to posix_spawn, so a worker starts with the environment of this process.
extern char** environ;

namespace quillo::platform {

// One process with our ends of its pipes. A pid or descriptor of -1 means it is already reaped or
// closed, which Stop relies on.
struct SpeechWorkerPool::Worker {
    pid_t pid = -1;
    int jobFd = -1;     // our end of the worker's standard input
    int resultFd = -1;  // our end of its standard output
    FrameReader reader;
    bool ready = false;
    bool busy = false;
    std::uint64_t job = 0;
    // A frame's payload can begin at an odd address in the reader's buffer, so its bytes are
    // copied here before they are read as 16-bit numbers.
    std::vector<std::int16_t> samples;  // the samples of one frame, aligned
};

namespace {

// Only a wish: the result of the resize is not looked at, and a pipe that keeps its old size works
// as well, with more waiting.
constexpr int kResultPipeSize = 1 << 20;
constexpr std::size_t kReadSize = 1 << 18;

// Setting the descriptor to -1 makes a second call harmless; the number may belong to another file
// by then.
void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

SpeechWorkerPool::SpeechWorkerPool() = default;

SpeechWorkerPool::~SpeechWorkerPool() { Stop(); }

// Keeps the first reason, since later failures are often only its consequences. Returns false so
// that callers can fail and return in one statement.
bool SpeechWorkerPool::Fail(const std::string& message) {
    if (error_.empty()) error_ = message;
    return false;
}

// On failure the workers started so far stay in workers_ until the next Stop. With a count of 0 it
// succeeds at once.
bool SpeechWorkerPool::Start(const std::string& program, int count, const WorkerSetup& setup, int timeoutMs) {
    Stop();
    error_.clear();
    live_ = setup.espeakVoice.empty();
    const std::string setupPayload = EncodeSetup(setup);
    for (int i = 0; i < count; ++i) {
        int toWorker[2];
        int fromWorker[2];
        // Close-on-exec keeps our ends out of workers spawned later. A copy of jobFd held by
        // another worker would keep this worker from seeing the end of its job pipe.
        if (::pipe2(toWorker, O_CLOEXEC) != 0) return Fail(std::string("cannot make a pipe: ") + std::strerror(errno));
        if (::pipe2(fromWorker, O_CLOEXEC) != 0) {
            ::close(toWorker[0]);
            ::close(toWorker[1]);
            return Fail(std::string("cannot make a pipe: ") + std::strerror(errno));
        }
        // A roomy pipe for the audio: the worker rarely waits for the export to read, and the
        // export reads in few large pieces.
        ::fcntl(fromWorker[0], F_SETPIPE_SZ, kResultPipeSize);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The copies made by dup2 do not carry close-on-exec, so the worker keeps just these two
        // as standard input and output.
        posix_spawn_file_actions_adddup2(&actions, toWorker[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromWorker[1], STDOUT_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // A worker of its own process group: Ctrl+C in a terminal reaches the export alone, which
        // then ends its workers and cleans up, instead of seeing them die first. Signals the
        // export ignores or handles come back to their defaults in the worker.
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) sigaddset(&defaults, signal);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        std::string argument = kSpeechWorkerArgument;
        char* argv[] = {const_cast<char*>(program.c_str()), argument.data(), nullptr};
        pid_t pid = -1;
        // The program is taken as a path, without a search through PATH. Errors come back as the
        // return value, not in errno, hence strerror(spawned) below.
        const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(toWorker[0]);
        ::close(fromWorker[1]);
        // The worker's ends are closed on our side by now. If we kept the write end of the result
        // pipe, ReadWorker would never see the end of file that tells it a worker is gone.
        if (spawned != 0) {
            ::close(toWorker[1]);
            ::close(fromWorker[0]);
            return Fail("cannot start the speech worker " + program + ": " + std::strerror(spawned));
        }
        auto worker = std::make_unique<Worker>();
        worker->pid = pid;
        worker->jobFd = toWorker[1];
        worker->resultFd = fromWorker[0];
        // Stored before the setup is written, so that Stop also reaps a worker whose setup fails.
        workers_.push_back(std::move(worker));
        if (!WriteFrame(workers_.back()->jobFd, WorkerMessage::kSetup, {setupPayload})) {
            return Fail("the speech worker ended at once");
        }
    }
    // Every worker says it is ready (or why not) before the first text goes out.
    const auto none = [](const WorkerEvent&) {};
    // One deadline for all workers together, not one for each. With a negative timeout it is never
    // looked at.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        bool allReady = true;
        for (const auto& worker : workers_) allReady = allReady && worker->ready;
        if (allReady) return true;
        int wait = -1;
        if (timeoutMs >= 0) {
            // Rounded down to whole milliseconds, so less than one millisecond left already counts
            // as too late.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return Fail("the speech worker did not start in time");
            wait = static_cast<int>(left.count());
        }
        // The events are dropped, but ReadWorker sets ready on the way. Poll may also return early
        // without news; the loop then waits for the time that is left.
        if (!Poll(wait, none)) return false;
    }
}

bool SpeechWorkerPool::GiveJob(int index, std::uint64_t job, WorkerMessage kind,
                               std::initializer_list<std::string_view> payload) {
    // Idle also checks the index and that the worker is ready, so the access below is within
    // range.
    if (!Idle(index)) return Fail("a speech worker was given a second text");
    Worker& worker = *workers_[index];
    // Set before the write and not taken back when it fails: the worker is gone then and must not
    // be offered another job.
    worker.busy = true;
    worker.job = job;
    if (!WriteFrame(worker.jobFd, kind, payload)) return Fail("a speech worker ended unexpectedly");
    return true;
}

bool SpeechWorkerPool::Speak(int index, const SpeakJob& job) {
    return GiveJob(index, job.job, WorkerMessage::kSpeak, {EncodeSpeak(job)});
}

bool SpeechWorkerPool::PrepareVoice(int index, std::uint64_t job, const std::string& espeakVoice) {
    return GiveJob(index, job, WorkerMessage::kVoice, {EncodeU64(job), espeakVoice});
}

// The worker stays busy after this; only its kDone makes it idle. An index out of range returns
// false without a message in Error().
bool SpeechWorkerPool::Cancel(int index, std::uint64_t job) {
    if (index < 0 || index >= Count()) return false;
    if (!WriteFrame(workers_[index]->jobFd, WorkerMessage::kCancel, {EncodeU64(job)})) {
        return Fail("a speech worker ended unexpectedly");
    }
    return true;
}

bool SpeechWorkerPool::Idle(int worker) const {
    return worker >= 0 && worker < Count() && workers_[worker]->ready && !workers_[worker]->busy;
}

bool SpeechWorkerPool::Submit(int index, std::uint64_t job, std::string_view utf8) {
    return GiveJob(index, job, WorkerMessage::kJob, {EncodeU64(job), utf8});
}

// Does a single read for each call, so a worker with much output cannot hold up the others; poll
// reports what is left next time.
bool SpeechWorkerPool::ReadWorker(Worker& worker, int index, const std::function<void(const WorkerEvent&)>& onEvent) {
    // One buffer serves all workers, because Feed copies the bytes out of it.
    readBuffer_.resize(kReadSize);
    char* buffer = readBuffer_.data();
    const ssize_t n = ::read(worker.resultFd, buffer, readBuffer_.size());
    if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) return true;
        return Fail(std::string("cannot read from a speech worker: ") + std::strerror(errno));
    }
    if (n == 0) {
        int status = 0;
        // Reaped here and marked with -1, so that Stop neither signals nor waits for a process id
        // the system may have given away again. If waitpid fails, status stays 0 and the general
        // message below is used.
        if (::waitpid(worker.pid, &status, 0) == worker.pid) worker.pid = -1;
        CloseFd(worker.resultFd);
        if (WIFSIGNALED(status)) {
            return Fail(std::string("a speech worker was killed by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                        strsignal(WTERMSIG(status)) + ")");
        }
        return Fail("a speech worker ended unexpectedly");
    }
    worker.reader.Feed(buffer, static_cast<std::size_t>(n));
    FrameReader::Frame frame{};
    // The payloads point into the reader's buffer and hold until the next Feed. onEvent must not
    // call Start or Stop, which destroy the Worker this loop is using.
    while (worker.reader.Next(frame)) {
        switch (frame.kind) {
            case WorkerMessage::kReady:
                // A live worker is ready once its voices have come too.
                worker.ready = !live_;
                if (sampleRate_ == 0) sampleRate_ = DecodeI32(frame.payload);
                break;
            case WorkerMessage::kVoices:
                if (!DecodeVoices(frame.payload, voices_)) return Fail("a broken message from a speech worker");
                worker.ready = true;
                break;
            case WorkerMessage::kSpoken: {
                WorkerEvent event;
                event.kind = WorkerEvent::kAudio;
                event.worker = index;
                std::string_view bytes;
                // The words go into words_, which all workers share, so a listener has to copy
                // those it wants to keep.
                if (!DecodeSpoken(frame.payload, event.job, words_, bytes)) {
                    return Fail("a broken message from a speech worker");
                }
                // DecodeSpoken has refused an odd number of bytes, so the full size fits into the
                // samples.
                worker.samples.resize(bytes.size() / sizeof(std::int16_t));
                std::memcpy(worker.samples.data(), bytes.data(), bytes.size());
                event.samples = worker.samples.data();
                event.count = worker.samples.size();
                event.words = &words_;
                onEvent(event);
                break;
            }
            case WorkerMessage::kAudio: {
                if (frame.payload.size() < 8) return Fail("a broken message from a speech worker");
                WorkerEvent event;
                event.kind = WorkerEvent::kAudio;
                event.worker = index;
                event.job = DecodeU64(frame.payload);
                const std::string_view bytes = frame.payload.substr(8);
                worker.samples.resize(bytes.size() / sizeof(std::int16_t));
                // Here an odd last byte is dropped: 9 bytes give 4 samples, and 8 bytes are
                // copied.
                std::memcpy(worker.samples.data(), bytes.data(), worker.samples.size() * sizeof(std::int16_t));
                event.samples = worker.samples.data();
                event.count = worker.samples.size();
                onEvent(event);
                break;
            }
            case WorkerMessage::kDone: {
                // Eight bytes of job number and one byte that is 1 when the text was spoken to its
                // end.
                if (frame.payload.size() < 9) return Fail("a broken message from a speech worker");
                WorkerEvent event;
                event.kind = WorkerEvent::kDone;
                event.worker = index;
                event.job = DecodeU64(frame.payload);
                event.ok = frame.payload[8] == 1;
                // Freed before the listener is called, so that it can hand this worker its next
                // text from within onEvent.
                worker.busy = false;
                onEvent(event);
                break;
            }
            case WorkerMessage::kError:
                return Fail(std::string(frame.payload));
            default:
                return Fail("a broken message from a speech worker");
        }
    }
    // Next returns false both for a frame that is not complete yet and for a broken stream; only
    // the second is a failure.
    if (worker.reader.Broken()) return Fail("a broken message from a speech worker");
    return true;
}

bool SpeechWorkerPool::Poll(int timeoutMs, const std::function<void(const WorkerEvent&)>& onEvent, int wakeFd) {
    bool woken = false;
    return Poll(timeoutMs, onEvent, wakeFd, woken);
}

bool SpeechWorkerPool::Poll(int timeoutMs, const std::function<void(const WorkerEvent&)>& onEvent, int wakeFd,
                            bool& woken) {
    woken = false;
    std::vector<pollfd> fds;
    fds.reserve(workers_.size() + 1);
    // The entries stand in the order of workers_, so fds[i] belongs to workers_[i], and wakeFd
    // comes last. poll skips a descriptor of -1.
    for (const auto& worker : workers_) fds.push_back({worker->resultFd, POLLIN, 0});
    if (wakeFd >= 0) fds.push_back({wakeFd, POLLIN, 0});
    const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
    if (ready < 0) {
        // A signal counts as a wait without events, so true does not mean that the timeout has
        // passed.
        if (errno == EINTR) return true;
        return Fail(std::string("poll failed: ") + std::strerror(errno));
    }
    // Set before the workers are read, so it holds even when one of them fails. wakeFd is not read
    // here; it stays readable until the caller empties it.
    woken = wakeFd >= 0 && (fds.back().revents & POLLIN) != 0;
    for (std::size_t i = 0; i < workers_.size(); ++i) {
        // A worker that has ended may have left output in the pipe. It is read first, and the end
        // of file shows only in a later read.
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 &&
            !ReadWorker(*workers_[i], static_cast<int>(i), onEvent)) {
            return false;
        }
    }
    return true;
}

// Signals all workers before it waits for the first, so they end side by side. error_ is kept, so
// the reason for a failure can still be read afterwards.
void SpeechWorkerPool::Stop() {
    for (const auto& worker : workers_) {
        CloseFd(worker->jobFd);
        CloseFd(worker->resultFd);
        // The check matters: kill with -1 would signal every process we are allowed to signal.
        if (worker->pid > 0) ::kill(worker->pid, SIGKILL);
    }
    for (const auto& worker : workers_) {
        if (worker->pid > 0) {
            while (::waitpid(worker->pid, nullptr, 0) < 0 && errno == EINTR) {
            }
            worker->pid = -1;
        }
    }
    workers_.clear();
    // ReadWorker takes a rate only while this is 0, so the next Start needs it cleared.
    sampleRate_ = 0;
    voices_.clear();
}

// Holds -1 for a worker that ReadWorker has already reaped.
std::vector<pid_t> SpeechWorkerPool::ProcessIds() const {
    std::vector<pid_t> pids;
    for (const auto& worker : workers_) pids.push_back(worker->pid);
    return pids;
}

}  // namespace quillo::platform
