// A speech-dispatcher of the test's own: its configuration, runtime folder, socket and logs in a
// fresh temporary folder, its audio to a sink that no one hears, and the espeak-ng module for
// voices. It is started by the constructor and stopped (with everything it made removed) by the
// destructor; the daemons die with the test process, too. Where the daemon cannot start (not
// installed, no espeak-ng module), Running() is false and Why() says why, and tests skip.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/speechd/SpeechdConnection.h"
#include "speech/SpeechEngine.h"

namespace quillo::platform {

class PrivateDispatcher {
public:
    enum class Audio {
        // libao's null driver: the audio goes nowhere at once, so speech is as fast as synthesis.
        Instant,
        // A PulseAudio server of its own with a null sink, which plays in real time as a sound
        // card does.
        RealTime,
    };
    struct Options {
        Audio audio = Audio::Instant;
        // The output modules, each the espeak-ng module under the name given.
        std::vector<std::string> modules = {"espeak-ng"};
    };

    explicit PrivateDispatcher(Options options);
    PrivateDispatcher() : PrivateDispatcher(Options{}) {}
    ~PrivateDispatcher();
    PrivateDispatcher(const PrivateDispatcher&) = delete;
    PrivateDispatcher& operator=(const PrivateDispatcher&) = delete;

    bool Running() const { return daemon_ > 0; }
    const std::string& Why() const { return why_; }
    // The daemon's socket; no autospawn, so a stopped daemon stays stopped.
    SpeechdAddress Address() const;
    // Ends the daemon at once, as a crash would (its modules end as their pipes close).
    void Kill();

private:
    bool Start(const Options& options);
    void Stop(pid_t& pid);

    std::string folder_;
    std::string why_;
    pid_t daemon_ = -1;
    pid_t pulse_ = -1;
};

// Fetches the engine's events as they come, in real time, until at least `count` came or twenty
// seconds passed.
inline std::vector<SpeechEvent> EventsAsTheyCome(SpeechEngine& engine, std::size_t count) {
    std::vector<SpeechEvent> events;
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         events.size() < count && std::chrono::steady_clock::now() < until;) {
        const std::vector<SpeechEvent> fetched = FetchQueuedEvents(engine);
        events.insert(events.end(), fetched.begin(), fetched.end());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return events;
}

}  // namespace quillo::platform

// Skips the test, with the reason, where the daemon did not start.
#define QUILLO_REQUIRE_DISPATCHER(dispatcher) \
    if (!(dispatcher).Running()) GTEST_SKIP() << "no private speech-dispatcher: " << (dispatcher).Why()
