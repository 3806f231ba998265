// The event loop: the message queue, the automation steps and the timers on the device clock, and
// the nested loops that deliver them. Post and PostStep may be called from any thread and wake the
// loop; everything else runs on the UI thread.
//
// The loop runs nested: a modal dialog, a message box and an open menu each run RunUntil until
// they end, and every loop delivers posted messages, automation steps, timer ticks and paints to
// all windows, so the reader window below a dialog still gets its clock tick. When nothing is
// waiting the loop paints what needs it (the compositor) and waits for the device's next input,
// which the input router takes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/ui/Message.h"

namespace quillo::platform {

class Device;

// The part of the loop other threads reach: the posted messages and steps, the windows they may go
// to, and the device to wake, which is let go of (under the mutex) when the loop ends.
struct PostBox {
    std::mutex mutex;
    std::deque<Message> queue;
    std::deque<std::function<void()>> steps;
    std::unordered_set<WindowHandle> liveHandles;
    Device* device = nullptr;
};
class WindowSystem;

class EventLoop {
public:
    EventLoop(WindowSystem& system, Device& device);
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // ---- Messages
    // Safe from any thread. False when the window does not exist; a message whose window is gone
    // by the time it is delivered is dropped.
    bool Post(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    // What another thread posts to the window through; it outlives the loop and fails after it.
    MessagePoster PosterFor(WindowHandle window) const { return {box_, window}; }
    std::size_t PendingMessages() const;
    // Runs the step on the UI thread at the top of the innermost loop, as if it were input. Safe
    // from any thread.
    void PostStep(std::function<void()> step);

    // ---- Loops
    // Runs the loop until `done` says so; checked after every message, tick and input event.
    void RunUntil(const std::function<bool()>& done);
    // Does everything that waits without waiting for input: posted messages, automation steps, due
    // timers, painting. For tests and for long work that wants the screen current.
    void ProcessPending();

    // ---- Timers on the device clock: kMsgTimer with the id every period. Setting an id again
    // restarts it with the new period.
    bool SetTimer(WindowHandle window, int id, std::uint32_t periodMs);
    bool KillTimer(WindowHandle window, int id);
    // Milliseconds until the next timer is due (0 when one is due now), or nothing without timers.
    std::optional<std::uint64_t> NextTimerDelay() const;

    // ---- The windows the queue may deliver to, kept by the window system.
    void AddWindow(WindowHandle window);
    // Forgets the window's timers; messages still queued for it are dropped when they come up.
    void ForgetWindow(WindowHandle window);

private:
    struct Timer {
        WindowHandle window;
        int id;
        std::uint32_t period;
        std::uint64_t due;
    };

    bool DeliverOnePosted();
    bool RunOneStep();
    bool FireFirstDueTimer();
    void Tick(WindowHandle window, int id);

    WindowSystem& system_;
    Device& device_;
    // The queue and the set of live handles, shared with posters on other threads.
    std::shared_ptr<PostBox> box_;
    std::vector<Timer> timers_;
};

}  // namespace quillo::platform
