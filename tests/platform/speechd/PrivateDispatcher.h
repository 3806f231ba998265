// A speech-dispatcher of the test's own: its configuration, runtime folder, socket and logs in a
// fresh temporary folder, its audio to a sink that no one hears, and the espeak-ng module for
// voices. It is started by the constructor and stopped (with everything it made removed) by the
// destructor; the daemons die with the test process, too. Where the daemon cannot start (not
// installed, no espeak-ng module), Running() is false and Why() says why, and tests skip.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/speechd/SpeechdConnection.h"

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

}  // namespace quillo::platform

// Skips the test, with the reason, where the daemon did not start.
#define QUILLO_REQUIRE_DISPATCHER(dispatcher) \
    if (!(dispatcher).Running()) GTEST_SKIP() << "no private speech-dispatcher: " << (dispatcher).Why()
