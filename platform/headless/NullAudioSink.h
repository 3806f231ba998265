// The headless device's audio sink: plays nothing, but consumes queued samples at the sample rate
// as the virtual clock advances, so speech takes exactly as long on the headless device as it would
// on a sound card and the tests can time it. It can keep what it played, for the tests to look at.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/Device.h"
#include "platform/system/PlayedMarks.h"
#include "platform/system/SampleQueue.h"

namespace quillo::platform {

class NullAudioSink final : public AudioSink {
public:
    bool Open(int sampleRate) override;
    // Safe from any thread.
    void Queue(const std::int16_t* samples, std::size_t count) override;
    std::size_t Pending() const override;
    std::uint64_t Played() const override;
    void SetPaused(bool paused) override;
    bool IsPaused() const override;
    void Clear() override;
    // Marks are called as the virtual clock moves past them (Advance).
    bool SetPlayedMark(const void* owner, std::uint64_t sample, std::function<void()> reached) override;
    // Moves the device's clock on through the clock hook (which plays the time on this sink), or
    // plays the time here when there is no hook.
    bool PassTime(std::uint32_t ms) override;

    // How PassTime moves the clock: the headless device advances its virtual clock, so that a
    // wait for speech moves time for the whole device.
    void SetClockHook(std::function<void(std::uint64_t)> hook);

    // The sample rate given to Open; 0 before.
    int SampleRate() const;
    // Plays the samples that `ms` milliseconds are worth (nothing while paused or not open).
    // Fractions of a sample are carried over, so 1000 calls of 1 ms play exactly one second.
    void Advance(std::uint64_t ms);

    // While keeping is on, every sample played is also appended to Kept().
    void SetKeepSamples(bool keep);
    std::vector<std::int16_t> Kept() const;

private:
    mutable std::mutex mutex_;
    int sampleRate_ = 0;
    bool paused_ = false;
    bool keep_ = false;
    SampleQueue queue_;
    PlayedMarks marks_;
    std::vector<std::int16_t> kept_;
    std::function<void(std::uint64_t)> clockHook_;  // set before use, called without mutex_
};

}  // namespace quillo::platform
