/*
 * Keeps events in a queue whose sample indices never decrease; Add and ClampTo both preserve that
 * order, which lets TakeReached stop at the first entry that is not yet due.
 */
#include "platform/tts/SpeechTimeline.h"

#include <algorithm>

namespace quillo::platform {

void SpeechTimeline::Add(std::uint64_t sample, const SpeechEvent& event) {
    if (!entries_.empty()) {
        sample = std::max(sample, entries_.back().sample);
    }
    entries_.push_back({sample, event});
}

std::vector<SpeechEvent> SpeechTimeline::TakeReached(std::uint64_t played) {
    std::vector<SpeechEvent> reached;
    while (!entries_.empty() && entries_.front().sample <= played) {
        reached.push_back(entries_.front().event);
        entries_.pop_front();
    }
    return reached;
}

std::vector<SpeechEvent> SpeechTimeline::TakeAll() {
    std::vector<SpeechEvent> all;
    all.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        all.push_back(entry.event);
    }
    entries_.clear();
    return all;
}

void SpeechTimeline::ClampTo(std::uint64_t sample) {
    for (Entry& entry : entries_) {
        // One common upper bound cannot break the order: 100, 300, 500 clamped to 200 become 100,
        // 200, 200.
        entry.sample = std::min(entry.sample, sample);
    }
}

void SpeechTimeline::Clear() {
    entries_.clear();
}

}  // namespace quillo::platform
