/*
 * Wraps one libspeechd connection: Open connects, switches it to SSML and turns notifications on,
 * and the methods then send single commands to the daemon. Events come back on libspeechd's own
 * thread, where Dispatch finds the handler in a process-wide registry by client number. Open
 * registers the handler before it turns notifications on, and the destructor removes it before
 * closing. Commands run under a SigpipeGuard, and failures come back as false, nullopt or an empty
 * result.
 */
#include "platform/speechd/SpeechdConnection.h"

#include <libspeechd.h>
#include <signal.h>

#include <map>
#include <mutex>

namespace quillo::platform {

namespace {

// libspeechd's callbacks carry the daemon's number for the client but no pointer of ours, so the
// connections of this process are found by that number. Two connections share one only when they
// go to two different daemons, which the reader never does.
std::mutex registryMutex;
// Handlers are held by shared_ptr so that Dispatch can keep one alive after its entry has been
// erased.
std::map<std::size_t, std::shared_ptr<std::function<void(const DaemonEvent&)>>> registry;

// Copies the handler out under the lock and calls it without, so a handler may open or close
// another connection without deadlocking on registryMutex. It must not destroy its own connection:
// the destructor waits for the very thread the handler runs on. Events for a client not in the
// registry are dropped.
void Dispatch(std::size_t message, std::size_t client, DaemonEvent::Kind kind, const char* mark) {
    std::shared_ptr<std::function<void(const DaemonEvent&)>> handler;
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        const auto found = registry.find(client);
        if (found == registry.end()) return;
        handler = found->second;
    }
    DaemonEvent event;
    event.message = message;
    event.kind = kind;
    if (mark != nullptr) event.mark = mark;
    // A connection opened only to list voices may be given an empty function, and calling that
    // would throw.
    if (*handler) (*handler)(event);
}

DaemonEvent::Kind KindOf(SPDNotificationType type) {
    switch (type) {
        case SPD_EVENT_BEGIN: return DaemonEvent::Begin;
        case SPD_EVENT_END: return DaemonEvent::End;
        case SPD_EVENT_INDEX_MARK: return DaemonEvent::Mark;
        case SPD_EVENT_CANCEL: return DaemonEvent::Cancel;
        case SPD_EVENT_PAUSE: return DaemonEvent::Pause;
        case SPD_EVENT_RESUME: return DaemonEvent::Resume;
    }
    // Reached only by a value that none of the cases names.
    return DaemonEvent::Cancel;
}

void OnState(std::size_t message, std::size_t client, SPDNotificationType type) {
    Dispatch(message, client, KindOf(type), nullptr);
}

void OnMark(std::size_t message, std::size_t client, SPDNotificationType type, char* mark) {
    Dispatch(message, client, KindOf(type), mark);
}

// libspeechd writes to its socket with write(), so a daemon that has just gone away would end the
// whole reader with SIGPIPE. While a command runs, the signal is blocked for this thread, and one it
// raised is taken off again before the old mask comes back.
class SigpipeGuard {
public:
    SigpipeGuard() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        // A SIGPIPE already pending before the command is not ours, so the destructor must leave
        // it in place.
        pendingBefore_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe, &old_);
    }
    ~SigpipeGuard() {
        sigset_t pending;
        sigpending(&pending);
        if (!pendingBefore_ && sigismember(&pending, SIGPIPE) == 1) {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            const timespec now{0, 0};
            // The zero timeout makes this a poll: it takes the pending signal off without ever
            // waiting for one.
            sigtimedwait(&pipe, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    SigpipeGuard(const SigpipeGuard&) = delete;
    SigpipeGuard& operator=(const SigpipeGuard&) = delete;

private:
    sigset_t old_;
    bool pendingBefore_ = false;
};

// Building a std::string from a null pointer is undefined, so a null reply is turned into an empty
// string here.
std::string Text(const char* text) { return text == nullptr ? std::string() : std::string(text); }

}  // namespace

// Keeps the lines that have the form of a voice and skips the rest. "249-Anna<TAB>ru<TAB>none"
// gives name "Anna", language "ru" and variant "none", while the closing "249 OK" line fails the
// test for '-' at index 3.
std::vector<DaemonVoice> ParseVoiceList(const std::string& reply) {
    std::vector<DaemonVoice> voices;
    std::size_t begin = 0;
    while (begin < reply.size()) {
        std::size_t end = reply.find('\n', begin);
        if (end == std::string::npos) end = reply.size();
        std::string line = reply.substr(begin, end - begin);
        // For a last line without a newline this goes one past the size, which ends the loop.
        begin = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // "249-name<TAB>language<TAB>variant"; the last line, "249 OK ...", has a space.
        const auto digit = [&line](std::size_t i) { return line[i] >= '0' && line[i] <= '9'; };
        // The length is tested first, so the indexes 0 to 3 that follow are in range.
        if (line.size() < 4 || !digit(0) || !digit(1) || !digit(2) || line[3] != '-') continue;
        const std::size_t tab1 = line.find('\t', 4);
        if (tab1 == std::string::npos) continue;
        const std::size_t tab2 = line.find('\t', tab1 + 1);
        DaemonVoice voice;
        voice.name = line.substr(4, tab1 - 4);
        // Without a second tab the language runs to the end of the line and the variant stays
        // empty.
        voice.language = line.substr(tab1 + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab1 - 1);
        if (tab2 != std::string::npos) voice.variant = line.substr(tab2 + 1);
        voices.push_back(std::move(voice));
    }
    return voices;
}

struct SpeechdConnection::Handle {
    SPDConnection* connection = nullptr;
    // The registry key, kept so that the destructor can erase the entry Open made.
    std::size_t client = 0;
};

std::unique_ptr<SpeechdConnection> SpeechdConnection::Open(const SpeechdAddress& address,
                                                           std::function<void(const DaemonEvent&)> onEvent,
                                                           std::string* error) {
    // Declared first and so destroyed last: it also covers the spd_close on the failure path
    // below.
    SigpipeGuard guard;
    SPDConnectionAddress where{};
    where.method = SPD_METHOD_UNIX_SOCKET;
    where.unix_socket_name = const_cast<char*>(address.socketPath.c_str());
    char* failure = nullptr;
    // With no socket path, a null address leaves the choice of address to libspeechd.
    SPDConnection* connection = spd_open2("quillo", "reader", nullptr, SPD_MODE_THREADED,
                                          address.socketPath.empty() ? nullptr : &where,
                                          address.autospawn ? 1 : 0, &failure);
    if (connection == nullptr) {
        // Copied before the free below, since the text belongs to us only until then.
        if (error != nullptr) *error = failure != nullptr ? failure : "speech-dispatcher does not answer";
        free(failure);
        return nullptr;
    }
    free(failure);
    auto handle = std::make_unique<Handle>();
    handle->connection = connection;
    const int client = spd_get_client_id(connection);
    // Say sends SSML, so a connection that cannot be switched to it is of no use and is closed.
    if (client < 0 || spd_set_data_mode(connection, SPD_DATA_SSML) != 0) {
        if (error != nullptr) *error = "speech-dispatcher refused the connection's settings";
        spd_close(connection);
        return nullptr;
    }
    handle->client = static_cast<std::size_t>(client);
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        // Has to be in place before notifications are turned on, or the first events would find no
        // handler.
        registry[handle->client] = std::make_shared<std::function<void(const DaemonEvent&)>>(std::move(onEvent));
    }
    connection->callback_begin = OnState;
    connection->callback_end = OnState;
    connection->callback_cancel = OnState;
    connection->callback_pause = OnState;
    connection->callback_resume = OnState;
    connection->callback_im = OnMark;
    spd_set_notification_on(connection, SPD_ALL);
    return std::unique_ptr<SpeechdConnection>(new SpeechdConnection(std::move(handle)));
}

SpeechdConnection::SpeechdConnection(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

SpeechdConnection::~SpeechdConnection() {
    {
        // The lock is let go before spd_close: a callback waiting for it in Dispatch could
        // otherwise never finish, and the join would hang. A handler that Dispatch has already
        // copied out may still run until that join.
        std::lock_guard<std::mutex> lock(registryMutex);
        registry.erase(handle_->client);
    }
    SigpipeGuard guard;
    // Joins libspeechd's thread, so no event handler runs after this.
    spd_close(handle_->connection);
}

std::optional<std::uint64_t> SpeechdConnection::Say(const std::string& ssml) {
    SigpipeGuard guard;
    // The number returned is the one events carry as their message. They arrive on another thread,
    // so one may come before the caller has stored it.
    const int message = spd_say(handle_->connection, SPD_TEXT, ssml.c_str());
    if (message < 0) return std::nullopt;
    return static_cast<std::uint64_t>(message);
}

bool SpeechdConnection::Cancel() {
    SigpipeGuard guard;
    return spd_cancel(handle_->connection) == 0;
}

// Voice names belong to the output module in use, so set the module before calling SetVoice or
// Voices.
bool SpeechdConnection::SetModule(const std::string& module) {
    SigpipeGuard guard;
    return spd_set_output_module(handle_->connection, module.c_str()) == 0;
}

bool SpeechdConnection::SetVoice(const std::string& voice) {
    SigpipeGuard guard;
    return spd_set_synthesis_voice(handle_->connection, voice.c_str()) == 0;
}

// Rate, pitch and volume run from -100 to 100 in libspeechd. Nothing is clamped here, so the
// caller must scale its values first.
bool SpeechdConnection::SetRate(int rate) {
    SigpipeGuard guard;
    return spd_set_voice_rate(handle_->connection, rate) == 0;
}

bool SpeechdConnection::SetPitch(int pitch) {
    SigpipeGuard guard;
    return spd_set_voice_pitch(handle_->connection, pitch) == 0;
}

bool SpeechdConnection::SetVolume(int volume) {
    SigpipeGuard guard;
    return spd_set_volume(handle_->connection, volume) == 0;
}

std::vector<std::string> SpeechdConnection::Modules() {
    SigpipeGuard guard;
    std::vector<std::string> modules;
    char** list = spd_list_modules(handle_->connection);
    for (char** m = list; m != nullptr && *m != nullptr; ++m) modules.push_back(*m);
    // The strings have been copied by now, so the library's list can go; a null list leaves the
    // result empty.
    if (list != nullptr) free_spd_modules(list);
    return modules;
}

std::string SpeechdConnection::CurrentModule() {
    SigpipeGuard guard;
    char* module = spd_get_output_module(handle_->connection);
    std::string name = Text(module);
    free(module);
    return name;
}

std::vector<DaemonVoice> SpeechdConnection::Voices() {
    // libspeechd's own list call takes seconds to take apart the reply for espeak-ng's thousands of
    // variants; the reply itself comes in a fraction of that, and is read here.
    SigpipeGuard guard;
    // This is a raw protocol command, so it has to bring its own line ending. The reply is
    // allocated for us and freed once parsed.
    char* reply = spd_send_data(handle_->connection, "LIST SYNTHESIS_VOICES\r\n", SPD_WAIT_REPLY);
    std::vector<DaemonVoice> voices = ParseVoiceList(Text(reply));
    free(reply);
    return voices;
}

// The descriptor still belongs to libspeechd: callers must not close it, nor use it after this
// object is gone.
int SpeechdConnection::Socket() const { return handle_->connection->socket; }

}  // namespace quillo::platform
