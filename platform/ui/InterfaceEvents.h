// What changed on the screen for a reader who cannot see it: the focus moved, a control's value
// was changed by the user, the selection of an open menu moved, the menu closed, the device was
// locked or unlocked. The window system tells one listener of each change as it happens, on the
// UI thread, in the middle of whatever handling caused it; the listener only takes note and acts
// later, once that handling is over. Nothing here decides what is said.
#pragma once

#include <functional>
#include <utility>

namespace quillo::platform {

class Window;

enum class InterfaceChange {
    kFocus,          // window: the window that has the focus now (none when nothing has it)
    kValue,          // window: the control whose value the user changed
    kMenuSelection,  // window: the pop-up whose selected item changed
    kMenuClosed,     // window: nothing; the menu closed, with or without a command
    kLocked,         // window: nothing
    kUnlocked,       // window: nothing
};

class InterfaceEvents {
public:
    using Listener = std::function<void(InterfaceChange change, Window* window)>;

    // One listener at a time; an empty one stops the news.
    void SetListener(Listener listener) { listener_ = std::move(listener); }
    void Tell(InterfaceChange change, Window* window) {
        if (listener_) listener_(change, window);
    }

private:
    Listener listener_;
};

}  // namespace quillo::platform
