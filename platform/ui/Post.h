// Posting a message to a window's queue from another thread (the speech engine says that events
// are waiting). A window hands out a MessagePoster for itself (Window::Poster); posting through it
// queues the message in that window's own window system and wakes its loop. A message posted once
// the window or its window system is gone is dropped, and the poster says so.
#pragma once

#include <cstdint>
#include <memory>

namespace quillo::platform {

// Identifies a window across threads without pointing at it; 0 is no window.
using WindowHandle = std::uint32_t;

// The queue posters reach: the event loop's, kept alive by every poster that names it.
struct PostBox;

class MessagePoster {
public:
    // A poster to no window: every post fails.
    MessagePoster() = default;
    MessagePoster(std::shared_ptr<PostBox> box, WindowHandle window) : box_(std::move(box)), window_(window) {}

    // Safe from any thread. False when the window (or its system) no longer exists.
    bool Post(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) const;
    WindowHandle Window() const { return window_; }

private:
    std::shared_ptr<PostBox> box_;
    WindowHandle window_ = 0;
};

}  // namespace quillo::platform
