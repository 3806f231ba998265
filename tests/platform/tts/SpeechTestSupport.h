// Helpers shared by the speech engine's tests: a recorder of the engine's notifications, fixture
// texts, and playing speech on the test's clock until it ends.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/tts/EspeakEngine.h"
#include "speech/SpeechEngine.h"
#include "tests/platform/tts/ManualClockSink.h"

namespace quillo::platform {

// Counts the calls of the notification it makes, from whichever thread they come.
class NotifyRecorder {
public:
    std::function<void()> Function() {
        return [this] {
            std::lock_guard<std::mutex> lock(mutex_);
            ++count_;
        };
    }
    std::size_t Count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return count_;
    }

private:
    mutable std::mutex mutex_;
    std::size_t count_ = 0;
};

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(QUILLO_FIXTURES_DIR) + "/tts/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline int CountEnds(const std::vector<SpeechEvent>& events) {
    int ends = 0;
    for (const SpeechEvent& event : events) {
        ends += event.kind == EndOfText ? 1 : 0;
    }
    return ends;
}

// Moves the clock on in steps, fetching events, until `ends` EndOfText events came or a generous
// real-time limit passed. While the sink has nothing to play it waits for synthesis instead of
// moving the clock, as a sound card would play silence meanwhile.
inline std::vector<SpeechEvent> PlayUntilEnds(SpeechEngine& engine, ManualClockSink& sink, int ends = 1,
                                              std::uint64_t stepMs = 50) {
    std::vector<SpeechEvent> events;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (CountEnds(events) < ends && std::chrono::steady_clock::now() < limit) {
        const std::vector<SpeechEvent> fetched = FetchQueuedEvents(engine);
        events.insert(events.end(), fetched.begin(), fetched.end());
        if (sink.Pending() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            sink.Advance(stepMs);
        }
    }
    return events;
}

// Moves the clock on until the engine no longer speaks, fetching events; for when no EndOfText is
// expected.
inline std::vector<SpeechEvent> PlayUntilSilent(SpeechEngine& engine, ManualClockSink& sink, std::uint64_t stepMs = 50) {
    std::vector<SpeechEvent> events;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    std::int32_t speaking = 1;
    while (speaking == 1 && std::chrono::steady_clock::now() < limit) {
        if (sink.Pending() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            sink.Advance(stepMs);
        }
        engine.IsSpeaking(speaking);
    }
    const std::vector<SpeechEvent> fetched = FetchQueuedEvents(engine);
    events.insert(events.end(), fetched.begin(), fetched.end());
    return events;
}

// Waits in real time until the sink holds at least `samples` samples of synthesized audio.
inline bool WaitForQueued(const ManualClockSink& sink, std::uint64_t samples) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (sink.QueuedTotal() < samples) {
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace quillo::platform
