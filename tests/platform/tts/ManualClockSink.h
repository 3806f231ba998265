// An audio sink for the tests: it plays on a clock that only the test moves, keeps what it played,
// and can refuse to open. Queue may come from the synthesizer's thread, so everything is locked.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/Device.h"

namespace quillo::platform {

// Samples move one way, from pending_ to playedSamples_, and only PlaySamples moves them, so a
// test decides how far playback has come. Counters differ in lifetime: Clear restarts played_
// along with the queue, while queuedTotal_ and playedSamples_ keep growing, so a test can still
// compare them after a stop.
class ManualClockSink final : public AudioSink {
public:
    bool Open(int sampleRate) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted before the refusal, so Opens also tells how often a refused open was tried.
        ++opens_;
        if (refuseOpen_) {
            return false;
        }
        rate_ = sampleRate;
        return true;
    }
    void Queue(const std::int16_t* samples, std::size_t count) override {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.insert(pending_.end(), samples, samples + count);
        queuedTotal_ += count;
    }
    std::size_t Pending() const override {
        std::lock_guard<std::mutex> lock(mutex_);
        return pending_.size();
    }
    std::uint64_t Played() const override {
        std::lock_guard<std::mutex> lock(mutex_);
        return played_;
    }
    void SetPaused(bool paused) override {
        std::lock_guard<std::mutex> lock(mutex_);
        paused_ = paused;
    }
    bool IsPaused() const override {
        std::lock_guard<std::mutex> lock(mutex_);
        return paused_;
    }
    void Clear() override {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.clear();
        // The count starts again at zero, but playedSamples_ stays: what was already heard remains
        // on record.
        played_ = 0;
    }

    // Plays what ms milliseconds are worth, unless paused.
    void Advance(std::uint64_t ms) { PlaySamples(ms * static_cast<std::uint64_t>(rate_) / 1000); }
    void PlaySamples(std::uint64_t count) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (paused_) {
            return;
        }
        // Capped at what is queued; time beyond that is lost, not saved for later samples.
        // Advance(50) at 22050 Hz asks for 50 * 22050 / 1000 = 1102 samples, and with 500 pending
        // just those 500 play.
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, pending_.size()));
        playedSamples_.insert(playedSamples_.end(), pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
        played_ += n;
    }

    // Lasts for the sink's whole life, as nothing sets the flag back.
    void RefuseOpen() { refuseOpen_ = true; }
    int Opens() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return opens_;
    }
    int Rate() const { return rate_; }
    std::uint64_t QueuedTotal() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return queuedTotal_;
    }
    std::vector<std::int16_t> PlayedSamples() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return playedSamples_;
    }

private:
    mutable std::mutex mutex_;
    bool refuseOpen_ = false;
    int opens_ = 0;
    // A usable rate before the first Open, so that Advance does not multiply by zero.
    int rate_ = 22050;
    bool paused_ = false;
    std::deque<std::int16_t> pending_;
    std::uint64_t played_ = 0;
    std::uint64_t queuedTotal_ = 0;
    std::vector<std::int16_t> playedSamples_;
};

}  // namespace quillo::platform
