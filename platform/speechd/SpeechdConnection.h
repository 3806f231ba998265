// One client connection to speech-dispatcher over libspeechd, the only code that includes its
// header. libspeechd runs a thread of its own that reads the daemon's replies and events; events
// are handed to the function given at Open, on that thread, which must never call back into the
// connection (the thread would wait for a reply only it can read). Commands may come from any other
// thread; libspeechd sends them one at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillo::platform {

struct SpeechdAddress {
    // The daemon's Unix socket; empty for the user's default (speech-dispatcher's own rules:
    // SPEECHD_ADDRESS, then the socket in the user's runtime folder).
    std::string socketPath;
    // Whether a daemon that does not run yet may be started, as desktop clients do.
    bool autospawn = true;
};

// What the daemon reports about one message.
struct DaemonEvent {
    enum Kind { Begin, End, Mark, Cancel, Pause, Resume };
    std::uint64_t message = 0;
    Kind kind = Begin;
    std::string mark;  // the mark's name, for Mark
};

// A voice as the daemon lists it for the current module: its name, language tag ("ru", "en-US")
// and variant ("none" for the voice itself, else a variation of it), all UTF-8.
struct DaemonVoice {
    std::string name;
    std::string language;
    std::string variant;
};

// The voices in the daemon's reply to a voice listing: one "249-name<TAB>language<TAB>variant"
// line each, then "249 OK"; any other line is skipped.
std::vector<DaemonVoice> ParseVoiceList(const std::string& reply);

class SpeechdConnection {
public:
    // Connects and asks for every event, with SSML as the data mode. Null when no daemon answers;
    // error then says why, in libspeechd's words.
    static std::unique_ptr<SpeechdConnection> Open(const SpeechdAddress& address,
                                                   std::function<void(const DaemonEvent&)> onEvent,
                                                   std::string* error = nullptr);
    // Events stop before the connection closes; once this returns, onEvent is not running.
    ~SpeechdConnection();
    SpeechdConnection(const SpeechdConnection&) = delete;
    SpeechdConnection& operator=(const SpeechdConnection&) = delete;

    // Queues SSML text with the priority for long texts; the daemon's number for the message, or
    // nothing when the daemon refused it or the connection broke.
    std::optional<std::uint64_t> Say(const std::string& ssml);
    // Cancels this client's message being spoken and every one queued after it.
    bool Cancel();
    // Settings for messages queued from now on. The daemon takes any module or voice name without
    // complaint (an unknown one means its default), so names are checked against the catalogue.
    bool SetModule(const std::string& module);
    bool SetVoice(const std::string& voice);
    bool SetRate(int rate);      // -100 … 100
    bool SetPitch(int pitch);    // -100 … 100
    bool SetVolume(int volume);  // -100 … 100

    std::vector<std::string> Modules();
    // The module messages go to now; empty when the daemon does not say.
    std::string CurrentModule();
    // The voices of the module set last (the daemon's default one before any).
    std::vector<DaemonVoice> Voices();

    // The socket, for noticing that the daemon went away: it hangs up.
    int Socket() const;

    struct Handle;

private:
    explicit SpeechdConnection(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
};

}  // namespace quillo::platform
