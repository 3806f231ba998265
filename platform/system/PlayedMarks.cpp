/*
 * Keeps at most one mark per owner in an unsorted vector. Set adds, moves or removes a mark, and
 * TakeReached hands the due functions to the caller instead of calling them, so they can run
 * outside the caller's lock.
 */
#include "platform/system/PlayedMarks.h"

#include <algorithm>

namespace quillo::platform {

void PlayedMarks::Set(const void* owner, std::uint64_t sample, Reached reached) {
    auto mine = std::find_if(marks_.begin(), marks_.end(), [owner](const Mark& mark) { return mark.owner == owner; });
    if (!reached) {
        if (mine != marks_.end()) marks_.erase(mine);
        return;
    }
    if (mine != marks_.end()) {
        mine->sample = sample;
        mine->reached = std::move(reached);
        return;
    }
    marks_.push_back({owner, sample, std::move(reached)});
}

std::vector<PlayedMarks::Reached> PlayedMarks::TakeReached(std::uint64_t played) {
    std::vector<Reached> reached;
    for (auto it = marks_.begin(); it != marks_.end();) {
        if (it->sample <= played) {
            // Moved out before the erase destroys the mark; the functions come back in stored
            // order, not in order of sample.
            reached.push_back(std::move(it->reached));
            it = marks_.erase(it);
        } else {
            ++it;
        }
    }
    return reached;
}

void PlayedMarks::ClampTo(std::uint64_t sample) {
    // With sample 0, a mark at 500 drops to 0 and the next TakeReached gives it out.
    for (Mark& mark : marks_) mark.sample = std::min(mark.sample, sample);
}

std::optional<std::uint64_t> PlayedMarks::Earliest() const {
    if (marks_.empty()) return std::nullopt;
    return std::min_element(marks_.begin(), marks_.end(), [](const Mark& a, const Mark& b) { return a.sample < b.sample; })
        ->sample;
}

}  // namespace quillo::platform
