// The desktop audio sink: an SDL audio device whose callback plays the queued samples. Pausing
// plays silence and keeps the queue. When no audio device can be opened the sink says so in one
// line on stderr and still drains its queue in real time, so speech goes on (silently) at its
// natural pace.
//
// Played marks are called from the device's callback as it takes the samples; without a device,
// a thread of the sink's own sleeps until the clock reaches the next mark (and only while there is
// one).
//
// SDL's audio runs threads of its own (a device's mixing thread, a driver's hot-plug watch), and a
// reader with speech on is idle most of the time. So Open only tries the device and lets it go
// again; the device is opened for good when speech is about to come (Prepare), or at the latest with
// the first samples.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Device.h"
#include "platform/system/PlayedMarks.h"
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
    bool SetPlayedMark(const void* owner, std::uint64_t sample, std::function<void()> reached) override;
    // Opens the device that Open let go; it plays silence until the samples come.
    void Prepare() override;

    // True when samples go to a real device, or will from the first samples on (false: drained
    // by the clock only).
    bool HasDevice() const;
    std::string NoDeviceNote() const override;

private:
    static void Callback(void* self, std::uint8_t* stream, int length);
    void Fill(std::int16_t* out, std::size_t count);
    // Without a device: plays what the time since the last drain is worth. Needs mutex_ held.
    void DrainByClock() const;
    void CloseDevice();
    // Starts SDL's audio and opens a paused device for this sink with a buffer of bufferSamples;
    // 0, with SDL's reason in error and SDL's audio stopped again, when there is none.
    std::uint32_t OpenSdlDevice(int sampleRate, int bufferSamples, std::string& error);
    // Opens the device that Open let go, unless it is open already.
    void OpenDeferredDevice();
    // The one-line note on stderr that there is no sound device.
    void NoteNoDevice(const std::string& reason);
    // Without a device: calls the marks as the clock reaches them, sleeping until the next one.
    void WatchClock();
    // Wakes the clock's watcher when it waits for something to change. Needs mutex_ held.
    void ClockChanged();

    mutable std::mutex mutex_;
    std::atomic<std::uint32_t> device_{0};
    // Open found a device and let it go; the first Queue opens it again. Guarded by mutex_.
    bool deviceDeferred_ = false;
    std::atomic<bool> noted_{false};  // set on the UI thread or the queueing thread
    mutable std::mutex noteMutex_;
    std::string note_;  // SDL's reason, once noted; guarded by noteMutex_
    int sampleRate_ = 0;
    bool paused_ = false;
    mutable SampleQueue queue_;
    mutable std::uint64_t lastDrainMs_ = 0;
    PlayedMarks marks_;
    // The clock's watcher: started with the first mark set while there is no device.
    std::thread clockWatch_;
    std::condition_variable clockChanged_;
    bool watchWaitsForChange_ = false;
    bool quit_ = false;
};

// SDL's audio is started and stopped, and its devices opened and closed, under this lock: the
// synthesizer's thread opens the sink's device while the UI thread may open one for a beep, and
// SDL keeps no lock of its own for that.
std::mutex& SdlAudioLock();

}  // namespace quillo::platform
