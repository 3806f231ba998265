// An audio sink that records: it passes everything on to the device's own sink and writes the
// audio to a WAV file, so that a test or a person can listen to what was said on any device,
// the headless one included. Audio dropped by a stop before it was heard is taken out of the file
// again, so the file holds what was played or is still to be played.
#pragma once

#include <mutex>
#include <string>

#include "platform/Device.h"
#include "platform/tts/WavWriter.h"

namespace quillo::platform {

class WavRecordingSink final : public AudioSink {
public:
    // Records into the file at path from the first Open on; inner must outlive this sink.
    WavRecordingSink(AudioSink& inner, std::string path);
    ~WavRecordingSink() override;

    // Opens the inner sink and starts the file (again, when the sample rate changes). False when
    // either fails.
    bool Open(int sampleRate) override;
    void Queue(const std::int16_t* samples, std::size_t count) override;
    std::size_t Pending() const override { return inner_.Pending(); }
    std::uint64_t Played() const override { return inner_.Played(); }
    void SetPaused(bool paused) override { inner_.SetPaused(paused); }
    bool IsPaused() const override { return inner_.IsPaused(); }
    void Clear() override;
    bool PassTime(std::uint32_t ms) override { return inner_.PassTime(ms); }
    void Prepare() override { inner_.Prepare(); }
    bool SetPlayedMark(const void* owner, std::uint64_t sample, std::function<void()> reached) override {
        return inner_.SetPlayedMark(owner, sample, std::move(reached));
    }

    // Samples in the file so far.
    std::uint64_t RecordedSamples() const;
    // Completes the file; later audio is still played but no longer recorded, also after another
    // Open. False when the file could not be written.
    bool Finish();

private:
    AudioSink& inner_;
    const std::string path_;
    mutable std::mutex mutex_;
    WavWriter writer_;
    bool finished_ = false;
};

}  // namespace quillo::platform
