/*
 * Delivers posted messages, queued steps, timer ticks and input, one item per round, and paints
 * once the first three have run out. Messages and steps sit in a shared PostBox guarded by its
 * mutex, while timers_ has no lock and belongs to the UI thread. The mutex is released before a
 * handler runs, so handlers may post, set timers or start a nested loop. A window must be
 * registered with AddWindow before anything can be posted to it.
 */
#include "platform/ui/EventLoop.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/Device.h"
#include "platform/ui/ScreenCompositor.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

namespace {

// Queues the message when the box still has a loop and the window is live, and wakes the loop. The
// device is woken under the mutex, so the loop cannot end (and the device go) in between.
bool PostTo(PostBox& box, const Message& message) {
    std::lock_guard lock(box.mutex);
    if (!box.device || !box.liveHandles.contains(message.window)) return false;
    box.queue.push_back(message);
    box.device->Wake();
    return true;
}

}  // namespace

bool MessagePoster::Post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) const {
    return box_ && PostTo(*box_, {window_, message, wParam, lParam});
}

EventLoop::EventLoop(WindowSystem& system, Device& device)
    : system_(system), device_(device), box_(std::make_shared<PostBox>()) {
    box_->device = &device;
}

EventLoop::~EventLoop() {
    // Posters may still hold the box, so it is emptied rather than relied on to vanish. With no
    // device and no live handles, a later post returns false.
    std::lock_guard lock(box_->mutex);
    box_->device = nullptr;
    box_->liveHandles.clear();
    box_->queue.clear();
    box_->steps.clear();
}

// ---- Messages

bool EventLoop::Post(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    return PostTo(*box_, {window, message, wParam, lParam});
}

std::size_t EventLoop::PendingMessages() const {
    std::lock_guard lock(box_->mutex);
    return box_->queue.size();
}

void EventLoop::PostStep(std::function<void()> step) {
    std::lock_guard lock(box_->mutex);
    // A step is tied to no window, so liveHandles is not consulted.
    box_->steps.push_back(std::move(step));
    if (box_->device) box_->device->Wake();
}

void EventLoop::AddWindow(WindowHandle window) {
    std::lock_guard lock(box_->mutex);
    box_->liveHandles.insert(window);
}

void EventLoop::ForgetWindow(WindowHandle window) {
    std::erase_if(timers_, [window](const Timer& t) { return t.window == window; });
    std::lock_guard lock(box_->mutex);
    // Queued messages are left alone and count in PendingMessages until DeliverOnePosted removes
    // them.
    box_->liveHandles.erase(window);
}

bool EventLoop::DeliverOnePosted() {
    Message message;
    {
        // The lock covers only the copy and the pop. The mutex is not recursive, so a handler that
        // posted while it was held would deadlock.
        std::lock_guard lock(box_->mutex);
        if (box_->queue.empty()) return false;
        message = box_->queue.front();
        box_->queue.pop_front();
    }
    if (Window* window = system_.FromHandle(message.window)) system_.Send(*window, message.id, message.wParam, message.lParam);
    // True even when the window was gone: an entry was used up, so the caller should look again.
    return true;
}

bool EventLoop::RunOneStep() {
    std::function<void()> step;
    {
        std::lock_guard lock(box_->mutex);
        if (box_->steps.empty()) return false;
        // Taken out before it runs, so a step that starts a nested loop is not run a second time
        // by it.
        step = std::move(box_->steps.front());
        box_->steps.pop_front();
    }
    if (step) step();
    return true;
}

// ---- Loops

void EventLoop::RunUntil(const std::function<bool()>& done) {
    while (!done()) {
        if (DeliverOnePosted()) continue;
        if (RunOneStep()) continue;
        if (FireFirstDueTimer()) continue;
        system_.Compositor().UpdateScreen();
        // Without this second check, a loop that painting had finished would still wait for input.
        if (done()) break;
        InputEvent event;
        const std::optional<std::uint64_t> delay = NextTimerDelay();
        // A timer due in 40 ms gives 40 and an overdue one 0; -1 stands for no timers. The cap
        // keeps a long delay within int.
        const int timeout = delay ? static_cast<int>(std::min<std::uint64_t>(*delay, INT_MAX)) : -1;
        if (device_.WaitEvent(event, timeout)) system_.Input().RouteInput(event);
    }
}

void EventLoop::ProcessPending() {
    while (DeliverOnePosted() || RunOneStep()) {
    }
    // Each due timer ticks once here, so a short period cannot keep this from returning.
    const std::uint64_t now = device_.NowMs();
    // Copied out because a handler may set or kill timers, which would invalidate iterators into
    // timers_.
    std::vector<std::pair<WindowHandle, int>> due;
    for (const Timer& timer : timers_) {
        if (timer.due <= now) due.emplace_back(timer.window, timer.id);
    }
    for (auto [handle, id] : due) {
        auto it = std::find_if(timers_.begin(), timers_.end(),
                               [&](const Timer& t) { return t.window == handle && t.id == id; });
        // An earlier tick in this pass may have removed this timer.
        if (it == timers_.end()) continue;
        it->due = now + it->period;
        Tick(handle, id);
    }
    while (DeliverOnePosted() || RunOneStep()) {
    }
    system_.Compositor().UpdateScreen();
}

// ---- Timers

bool EventLoop::SetTimer(WindowHandle window, int id, std::uint32_t periodMs) {
    if (window == 0) return false;
    // A period of 0 would tick on every round of the loop and starve input; one millisecond is
    // the shortest.
    const std::uint32_t period = std::max<std::uint32_t>(periodMs, 1);
    const std::uint64_t due = device_.NowMs() + period;
    for (Timer& timer : timers_) {
        if (timer.window == window && timer.id == id) {
            timer.period = period;
            timer.due = due;
            return true;
        }
    }
    timers_.push_back({window, id, period, due});
    return true;
}

bool EventLoop::KillTimer(WindowHandle window, int id) {
    const auto before = timers_.size();
    std::erase_if(timers_, [&](const Timer& t) { return t.window == window && t.id == id; });
    return timers_.size() != before;
}

std::optional<std::uint64_t> EventLoop::NextTimerDelay() const {
    if (timers_.empty()) return std::nullopt;
    const std::uint64_t now = device_.NowMs();
    std::uint64_t next = UINT64_MAX;
    for (const Timer& timer : timers_) next = std::min(next, timer.due);
    // The times are unsigned, so an overdue timer must not be subtracted: due 500 at time 520
    // would wrap to a huge delay.
    return next <= now ? 0 : next - now;
}

bool EventLoop::FireFirstDueTimer() {
    const std::uint64_t now = device_.NowMs();
    Timer* first = nullptr;
    for (Timer& timer : timers_) {
        if (timer.due <= now && (!first || timer.due < first->due)) first = &timer;
    }
    if (!first) return false;
    // Counted from now, so missed periods are dropped: period 100, due at 1000 and seen at 1350,
    // ticks once and is next due at 1450. This must precede Tick, whose handler may change timers_
    // and leave the pointer dangling.
    first->due = now + first->period;
    Tick(first->window, first->id);
    return true;
}

void EventLoop::Tick(WindowHandle handle, int id) {
    if (Window* window = system_.FromHandle(handle)) system_.Send(*window, kMsgTimer, static_cast<std::uintptr_t>(id));
}

}  // namespace quillo::platform
