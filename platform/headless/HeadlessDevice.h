// The headless device: the screen is memory, input comes from a queue, time is a virtual clock that
// only the caller advances, audio is consumed on that clock, and the screen can be written to PNG.
// Tests and quillo-script drive the real window system on it; nothing above the platform can tell it
// from the desktop window.
//
// The idle hook is how a driver feeds the program: whenever the program waits for input and the
// queue is empty (also inside nested modal loops), the hook runs and may queue input, advance the
// clock or end the run with a close event.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "platform/Device.h"
#include "platform/gfx/Bitmap.h"
#include "platform/headless/NullAudioSink.h"

namespace quillo::platform {

class HeadlessDevice final : public Device {
public:
    explicit HeadlessDevice(DeviceProfile profile = {});

    // Device.
    const DeviceProfile& Profile() const override { return profile_; }
    Bitmap& Screen() override { return screen_; }
    // Counts the frame; the screen is memory, so there is nothing to show.
    void Present() override;
    // Returns the next queued event at once. With an empty queue it runs the idle hook once (not
    // while a hook is already running) and returns the event it queued, if any; otherwise false.
    // It never waits in real time and never advances the clock by itself.
    bool WaitEvent(InputEvent& event, int timeoutMs) override;
    void Wake() override;
    std::uint64_t NowMs() const override;
    // The local time set by SetLocalTime, moved on by the virtual clock since.
    LocalTime Now() const override;
    int BatteryPercent() const override;
    AudioSink& Audio() override { return audio_; }
    void Beep() override;
    void BringToFront() override { ++frontRequests_; }
    // Takes the size at once unless the screen is fixed (SetScreenFixed).
    bool ResizeScreen(int width, int height) override;
    void SetDesktopFullScreen(bool fullScreen) override { desktopFullScreen_ = fullScreen; }
    void SetTitle(const std::u16string& title) override { title_ = title; }
    void SetIcon(const Bitmap& picture, const Bitmap& mask) override;

    // Input queue. Safe from any thread.
    void PushEvent(InputEvent event);
    // A key press: key down followed by key up.
    void PushKey(int key);
    void PushTap(int x, int y);
    void PushText(std::u16string text);
    void PushClose();
    // The user resizes the window: when the event is taken from the queue the screen gets the
    // size (kept within IsScreenSizeAllowed) and the event reports it.
    void PushResize(int width, int height);
    std::size_t QueuedEvents() const;

    // A fixed screen keeps the size the driver gave it: the program's ResizeScreen requests are
    // refused (the driver's own PushResize still applies).
    void SetScreenFixed(bool fixed) { screenFixed_ = fixed; }
    bool IsDesktopFullScreen() const { return desktopFullScreen_; }
    const std::u16string& Title() const { return title_; }
    // The icon as the program set it; empty before.
    const Bitmap& Icon() const { return icon_; }

    void SetIdleHook(std::function<void()> hook);

    // Moves the virtual clock on; the audio sink plays what that time is worth.
    void AdvanceClock(std::uint64_t ms);
    // The local time at the current moment of the virtual clock; it moves on with the clock.
    // Default: 2000-01-01 00:00:00.000.
    void SetLocalTime(const LocalTime& time);
    // 0 … 100, or 255 for no battery (the default).
    void SetBatteryPercent(int percent);

    NullAudioSink& NullAudio() { return audio_; }
    int PresentCount() const { return presentCount_; }
    int BeepCount() const { return beepCount_; }
    int FrontRequests() const { return frontRequests_; }

    // Writes the screen as it is now to a PNG file. False on failure.
    bool WriteScreenPng(const std::string& path) const;

private:
    bool PopEvent(InputEvent& event);
    void ApplyScreenSize(int width, int height);

    DeviceProfile profile_;
    Bitmap screen_;
    mutable std::mutex queueMutex_;
    std::deque<InputEvent> queue_;
    std::function<void()> idleHook_;
    bool inIdleHook_ = false;
    std::atomic<bool> woken_{false};
    std::atomic<std::uint64_t> nowMs_{0};  // read by the speech thread too
    LocalTime localTime_{};
    std::uint64_t localTimeSetAtMs_ = 0;
    int battery_ = 255;
    NullAudioSink audio_;
    int presentCount_ = 0;
    int beepCount_ = 0;
    int frontRequests_ = 0;
    bool screenFixed_ = false;
    bool desktopFullScreen_ = false;
    std::u16string title_;
    Bitmap icon_;
};

}  // namespace quillo::platform
