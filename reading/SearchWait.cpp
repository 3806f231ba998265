/*
 * Runs a find step on a helper thread and blocks the caller until it ends. The helper stores the
 * outcome and done under one mutex, then wakes whichever wait the caller is in: the condition
 * variable's or the device's. Cancelling only sets a flag in the control the step was given, so
 * the caller still waits for done.
 */
#include "reading/SearchWait.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/Keys.h"
#include "platform/ui/WaitCursor.h"

namespace quillo {

namespace {

// How often the quiet wait looks at the device's clock.
constexpr std::chrono::milliseconds kClockLook{2};
// The longest a look at the input waits; the step's end wakes it at once.
constexpr int kInputLookMs = 50;

}  // namespace

WaitedSearch WaitForSearch(platform::Device* device, const platform::Window& window,
                           const std::function<SearchOutcome(SearchControl&)>& step, std::uint32_t quietMs) {
    WaitedSearch result;
    SearchControl control;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread helper([&] {
        const SearchOutcome outcome = step(control);
        {
            const std::lock_guard<std::mutex> lock(mutex);
            result.outcome = outcome;
            done = true;
        }
        finished.notify_all();
        if (device) device->Wake();
    });
    const std::uint64_t start = device ? device->NowMs() : 0;
    // With quietMs 100 and start 5000, 5099 is still quiet and 5100 is not; without a device only
    // done ends the loop, so device is non-null below.
    const auto quiet = [&] { return !device || device->NowMs() - start < quietMs; };
    bool over = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!done && quiet()) finished.wait_for(lock, kClockLook);
        over = done;
    }
    if (!over) {
        const platform::WaitCursor busy(window);
        for (;;) {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                if (done) break;
            }
            platform::InputEvent event;
            if (!device->WaitEvent(event, kInputLookMs)) continue;
            if (event.kind == platform::InputKind::kKeyDown && event.key == platform::kKeyBack) {
                control.cancel = true;
            } else if (event.kind == platform::InputKind::kClose) {
                control.cancel = true;
                result.deferred.push_back(event);
            } else if (event.kind == platform::InputKind::kResize) {
                result.deferred.push_back(event);
            }
        }
    }
    // The helper uses this frame's locals by reference, so it must end before they go.
    helper.join();
    return result;
}

}  // namespace quillo
