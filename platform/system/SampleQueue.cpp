#include "platform/system/SampleQueue.h"

#include <algorithm>

namespace quillo::platform {

void SampleQueue::Push(const std::int16_t* samples, std::size_t count) {
    if (samples == nullptr || count == 0) {
        return;
    }
    pending_.insert(pending_.end(), samples, samples + count);
}

void SampleQueue::Reset() {
    pending_.clear();
    played_ = 0;
    carry_ = 0;
}

std::size_t SampleQueue::PlayFor(int sampleRate, std::uint64_t ms, std::vector<std::int16_t>* heard) {
    if (sampleRate <= 0) {
        return 0;
    }
    // Time passes whether or not there is anything to play, as on a sound card: samples queued
    // later start from the moment they arrive, not from the last time the queue ran dry.
    carry_ += static_cast<std::uint64_t>(sampleRate) * ms;
    const std::uint64_t due = carry_ / 1000;
    carry_ %= 1000;
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(due, pending_.size()));
    if (heard != nullptr) {
        heard->insert(heard->end(), pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
    }
    DropPlayed(count);
    if (pending_.empty()) {
        carry_ = 0;
    }
    return count;
}

std::size_t SampleQueue::PlayInto(std::int16_t* out, std::size_t count) {
    const std::size_t n = std::min(count, pending_.size());
    std::copy(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n), out);
    DropPlayed(n);
    return n;
}

void SampleQueue::DropPlayed(std::size_t count) {
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
    played_ += count;
}

}  // namespace quillo::platform
