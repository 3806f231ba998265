// The desktop audio sink: an SDL audio device whose callback plays the queued samples. Pausing
// plays silence and keeps the queue. When no audio device can be opened the sink says so in one
// line on stderr and still drains its queue in real time, so speech goes on (silently) at its
// natural pace.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/Device.h"
#include "platform/system/SampleQueue.h"

namespace quillo::platform {

class SdlAudioSink final : public AudioSink {
public:
    SdlAudioSink() = default;
    ~SdlAudioSink() override;
    SdlAudioSink(const SdlAudioSink&) = delete;
    SdlAudioSink& operator=(const SdlAudioSink&) = delete;

    bool Open(int sampleRate) override;
    void Queue(const std::int16_t* samples, std::size_t count) override;
    std::size_t Pending() const override;
    std::uint64_t Played() const override;
    void SetPaused(bool paused) override;
    bool IsPaused() const override;
    void Clear() override;

    // True when samples go to a real device (false: drained by the clock only).
    bool HasDevice() const;

private:
    static void Callback(void* self, std::uint8_t* stream, int length);
    void Fill(std::int16_t* out, std::size_t count);
    // Without a device: plays what the time since the last drain is worth. Needs mutex_ held.
    void DrainByClock() const;
    void CloseDevice();
    // The one-line note on stderr that there is no sound device.
    void NoteNoDevice();

    mutable std::mutex mutex_;
    std::atomic<std::uint32_t> device_{0};
    std::atomic<bool> noted_{false};  // set on the UI thread, read by the queueing thread
    int sampleRate_ = 0;
    bool paused_ = false;
    mutable SampleQueue queue_;
    mutable std::uint64_t lastDrainMs_ = 0;
};

}  // namespace quillo::platform
