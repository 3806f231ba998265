#include "platform/headless/HeadlessDevice.h"

#include <algorithm>

#include "platform/gfx/Png.h"
#include "platform/system/LocalClock.h"

namespace quillo::platform {

HeadlessDevice::HeadlessDevice(DeviceProfile profile)
    : profile_(profile), screen_(profile.width, profile.height, kWhite) {
    // A wait for speech to be heard moves the device's time, not the sink's alone, so the clock
    // and the timers see that the time has passed.
    audio_.SetClockHook([this](std::uint64_t ms) { AdvanceClock(ms); });
}

void HeadlessDevice::Present() { ++presentCount_; }

bool HeadlessDevice::PopEvent(InputEvent& event) {
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        if (queue_.empty()) {
            return false;
        }
        event = std::move(queue_.front());
        queue_.pop_front();
    }
    if (event.kind == InputKind::kResize) {
        // As on the desktop, the screen has its new size by the time the event is seen.
        ApplyScreenSize(std::clamp(event.x, kMinScreenWidth, kMaxScreenSide),
                        std::clamp(event.y, kMinScreenHeight, kMaxScreenSide));
        event.x = profile_.width;
        event.y = profile_.height;
    }
    return true;
}

void HeadlessDevice::ApplyScreenSize(int width, int height) {
    if (width == profile_.width && height == profile_.height) return;
    profile_.width = width;
    profile_.height = height;
    screen_.Reset(width, height, kWhite);
}

bool HeadlessDevice::ResizeScreen(int width, int height) {
    if (screenFixed_ || !IsScreenSizeAllowed(width, height)) return false;
    ApplyScreenSize(width, height);
    return true;
}

void HeadlessDevice::SetIcon(const Bitmap& picture, const Bitmap& mask) {
    icon_ = picture;
    (void)mask;
}

void HeadlessDevice::PushResize(int width, int height) {
    InputEvent resize;
    resize.kind = InputKind::kResize;
    resize.x = width;
    resize.y = height;
    PushEvent(std::move(resize));
}

bool HeadlessDevice::WaitEvent(InputEvent& event, int /*timeoutMs*/) {
    if (PopEvent(event)) {
        return true;
    }
    // A wake means another thread posted a message: let the caller handle it before the driver
    // moves on to its next step.
    if (woken_.exchange(false)) {
        return false;
    }
    if (idleHook_ && !inIdleHook_) {
        inIdleHook_ = true;
        // The hook may replace itself; run a copy so that it stays alive while it runs.
        std::function<void()> hook = idleHook_;
        hook();
        inIdleHook_ = false;
        woken_.store(false);
        return PopEvent(event);
    }
    return false;
}

void HeadlessDevice::Wake() { woken_.store(true); }

std::uint64_t HeadlessDevice::NowMs() const { return nowMs_; }

LocalTime HeadlessDevice::Now() const {
    return AddMilliseconds(localTime_, static_cast<std::int64_t>(nowMs_ - localTimeSetAtMs_));
}

int HeadlessDevice::BatteryPercent() const { return battery_; }

void HeadlessDevice::Beep() { ++beepCount_; }

void HeadlessDevice::PushEvent(InputEvent event) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(event));
}

void HeadlessDevice::PushKey(int key) {
    InputEvent down;
    down.kind = InputKind::kKeyDown;
    down.key = key;
    InputEvent up = down;
    up.kind = InputKind::kKeyUp;
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(down));
    queue_.push_back(std::move(up));
}

void HeadlessDevice::PushTap(int x, int y) {
    InputEvent tap;
    tap.kind = InputKind::kTap;
    tap.x = x;
    tap.y = y;
    PushEvent(std::move(tap));
}

void HeadlessDevice::PushText(std::u16string text) {
    InputEvent typed;
    typed.kind = InputKind::kText;
    typed.text = std::move(text);
    PushEvent(std::move(typed));
}

void HeadlessDevice::PushClose() {
    InputEvent close;
    close.kind = InputKind::kClose;
    PushEvent(std::move(close));
}

std::size_t HeadlessDevice::QueuedEvents() const {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return queue_.size();
}

void HeadlessDevice::SetIdleHook(std::function<void()> hook) { idleHook_ = std::move(hook); }

void HeadlessDevice::AdvanceClock(std::uint64_t ms) {
    nowMs_ += ms;
    audio_.Advance(ms);
}

void HeadlessDevice::SetLocalTime(const LocalTime& time) {
    localTime_ = time;
    localTimeSetAtMs_ = nowMs_;
}

void HeadlessDevice::SetBatteryPercent(int percent) {
    battery_ = (percent >= 0 && percent <= 100) ? percent : 255;
}

bool HeadlessDevice::WriteScreenPng(const std::string& path) const { return WritePng(screen_, path); }

}  // namespace quillo::platform
