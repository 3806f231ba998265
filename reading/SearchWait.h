// A find step run on a helper thread while the UI thread waits for it. For its first 100 ms on the
// device's clock the wait is quiet and leaves the device's input alone (a step through a book of a
// few hundred MB is over by then). After that the wait cursor shows and the UI thread watches the
// input: Back stops the step; a close request stops it too and, like a change of the screen's
// size, is handed back to be routed once the step is over; other input meanwhile is dropped, as
// it would be by a program that does not listen.
//
// The headless device's clock moves only when its script says so, so there a step is never
// waited for with the cursor shown, and every run of a script does the same.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Device.h"
#include "platform/ui/Window.h"
#include "reading/BlockSearch.h"

namespace quillo {

inline constexpr std::uint32_t kSearchQuietMs = 100;

struct WaitedSearch {
    SearchOutcome outcome;
    std::vector<platform::InputEvent> deferred;  // to route once the step is over, in order
};

// Runs step(control) on a helper thread and waits for it as above, the wait cursor shown on the
// window's window system. Without a device the wait is quiet to the end.
WaitedSearch WaitForSearch(platform::Device* device, const platform::Window& window,
                           const std::function<SearchOutcome(SearchControl&)>& step,
                           std::uint32_t quietMs = kSearchQuietMs);

}  // namespace quillo
