// The events of synthesized speech, each at the index of the sample where it happens. Synthesis runs
// far ahead of playback; an event is due once the audio sink has played up to its sample, and only
// then does the reader hear about it.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "speech/SpeechEngine.h"

namespace quillo::platform {

class SpeechTimeline {
public:
    // Adds an event at a sample index. Events are kept in the order added, and an index below the
    // last one is raised to it, so the timeline never runs backwards.
    void Add(std::uint64_t sample, const SpeechEvent& event);
    // Removes and returns, oldest first, the events at or before sample `played`.
    std::vector<SpeechEvent> TakeReached(std::uint64_t played);
    std::vector<SpeechEvent> TakeAll();
    // Lowers every index beyond `sample` to it: when the sink's count of played samples starts
    // again, what was queued before is over and must not wait for the new count to catch up.
    void ClampTo(std::uint64_t sample);
    void Clear();
    bool Empty() const { return entries_.empty(); }
    // The index of the earliest event; the timeline must not be empty.
    std::uint64_t FirstSample() const { return entries_.front().sample; }
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::uint64_t sample;
        SpeechEvent event;
    };
    std::deque<Entry> entries_;
};

}  // namespace quillo::platform
