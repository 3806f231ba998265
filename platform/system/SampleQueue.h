// The bookkeeping every audio sink shares: the samples queued and not yet played, how many were
// played since the sink was opened or cleared, and the part of a sample that time already passed
// was worth but has not yet made whole. The desktop sink without a sound card and the headless
// sink both play by the clock, and must agree to the sample on how long speech takes.
//
// Not locked: each sink keeps its queue under its own mutex, together with its own state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace quillo::platform {

class SampleQueue {
public:
    void Push(const std::int16_t* samples, std::size_t count);
    // Drops every pending sample and starts the played count and the clock's carry again.
    void Reset();

    std::size_t Pending() const { return pending_.size(); }
    std::uint64_t Played() const { return played_; }

    // Plays what `ms` milliseconds are worth at `sampleRate`. Fractions of a sample are carried to
    // the next call, so 1000 calls of 1 ms play exactly one second; time with nothing left to play
    // is not owed to samples queued later. The samples played are appended to `heard` when it is
    // given. Returns how many samples were played.
    std::size_t PlayFor(int sampleRate, std::uint64_t ms, std::vector<std::int16_t>* heard = nullptr);
    // Plays up to `count` samples into `out` (a sound card's buffer). Returns how many were written;
    // the rest of `out` is left as it was.
    std::size_t PlayInto(std::int16_t* out, std::size_t count);

private:
    void DropPlayed(std::size_t count);

    std::deque<std::int16_t> pending_;
    std::uint64_t played_ = 0;
    std::uint64_t carry_ = 0;  // sample rate × milliseconds not yet turned into a whole sample
};

}  // namespace quillo::platform
