/*
 * Samples pushed by Queue wait until Advance consumes them, so playback moves only as the clock is
 * moved. PassTime reaches Advance through the clock hook when one is set, otherwise directly. One
 * mutex guards the queue, marks and pause state, and it is released before outside functions run.
 */
#include "platform/headless/NullAudioSink.h"

namespace quillo::platform {

bool NullAudioSink::Open(int sampleRate) {
    if (sampleRate <= 0) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    sampleRate_ = sampleRate;
    queue_.Reset();
    marks_.ClampTo(0);
    paused_ = false;
    return true;
}

void NullAudioSink::Queue(const std::int16_t* samples, std::size_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.Push(samples, count);
}

std::size_t NullAudioSink::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.Pending();
}

std::uint64_t NullAudioSink::Played() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.Played();
}

void NullAudioSink::SetPaused(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = paused;
}

bool NullAudioSink::IsPaused() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return paused_;
}

// Unlike Open, this leaves the pause state alone, so a paused sink stays paused.
void NullAudioSink::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.Reset();
    marks_.ClampTo(0);
}

bool NullAudioSink::SetPlayedMark(const void* owner, std::uint64_t sample, std::function<void()> reached) {
    std::lock_guard<std::mutex> lock(mutex_);
    marks_.Set(owner, sample, std::move(reached));
    return true;
}

bool NullAudioSink::PassTime(std::uint32_t ms) {
    if (clockHook_) {
        clockHook_(ms);
    } else {
        Advance(ms);
    }
    return true;
}

void NullAudioSink::SetClockHook(std::function<void(std::uint64_t)> hook) { clockHook_ = std::move(hook); }

int NullAudioSink::SampleRate() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sampleRate_;
}

void NullAudioSink::Advance(std::uint64_t ms) {
    std::vector<PlayedMarks::Reached> reached;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!paused_) {
            queue_.PlayFor(sampleRate_, ms, keep_ ? &kept_ : nullptr);
        }
        // Checked even while paused, as a mark may be set at a position already played.
        reached = marks_.TakeReached(queue_.Played());
    }
    // Called with the lock released: a mark may call back into this sink, and mutex_ is not
    // recursive.
    for (const PlayedMarks::Reached& call : reached) call();
}

void NullAudioSink::SetKeepSamples(bool keep) {
    std::lock_guard<std::mutex> lock(mutex_);
    keep_ = keep;
}

// Returns a copy. Neither Open nor Clear empties kept_, so it can span several streams.
std::vector<std::int16_t> NullAudioSink::Kept() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return kept_;
}

}  // namespace quillo::platform
