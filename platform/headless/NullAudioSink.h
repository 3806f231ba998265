// The headless device's audio sink: plays nothing, but consumes queued samples at the sample rate
// as the virtual clock advances, so speech takes exactly as long on the headless device as it would
// on a sound card and the tests can time it. It can keep what it consumed, to write it to a WAV file.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Device.h"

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

    // The sample rate given to Open; 0 before.
    int SampleRate() const;
    // Plays the samples that `ms` milliseconds are worth (nothing while paused or not open).
    // Fractions of a sample are carried over, so 1000 calls of 1 ms play exactly one second.
    void Advance(std::uint64_t ms);

    // While keeping is on, every sample played is also appended to Kept().
    void SetKeepSamples(bool keep);
    std::vector<std::int16_t> Kept() const;
    // Writes the kept samples as a 16-bit mono PCM WAV file at the sample rate. False on failure.
    bool WriteWav(const std::string& path) const;

private:
    mutable std::mutex mutex_;
    int sampleRate_ = 0;
    bool paused_ = false;
    bool keep_ = false;
    std::deque<std::int16_t> pending_;
    std::uint64_t played_ = 0;
    std::uint64_t carry_ = 0;  // sample-rate × milliseconds not yet turned into a whole sample
    std::vector<std::int16_t> kept_;
};

// Writes 16-bit mono PCM samples as a WAV file. False when the file cannot be written.
bool WriteWavFile(const std::string& path, int sampleRate, const std::vector<std::int16_t>& samples);

}  // namespace quillo::platform
