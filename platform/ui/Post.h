// Posting a message to a window's queue: the one call that another thread may make (the speech
// engine uses it to say that events are waiting). It wakes the UI loop. A message posted to a
// window that no longer exists is dropped.
#pragma once

#include <cstdint>

namespace quillo::platform {

// Identifies a window across threads without pointing at it; 0 is no window.
using WindowHandle = std::uint32_t;

bool Post(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace quillo::platform
