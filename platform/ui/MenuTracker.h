// The open pop-up menu: at most one at a time, opened from a soft key (or by the automation) for
// an owner window, and closed by a choice, a cancel, the owner's end or a resize.
#pragma once

#include <memory>

#include "platform/gfx/Canvas.h"

namespace quillo::platform {

class Menu;
class MenuBar;
class MenuSession;
class Window;
class WindowSystem;

class MenuTracker {
public:
    explicit MenuTracker(WindowSystem& system);
    ~MenuTracker();
    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

    // Runs a pop-up menu for `owner` until an item is chosen or the menu is cancelled; gives the
    // chosen command (also sent to the owner as kMsgCommand) or 0. The menu opens upwards from the
    // anchor's top edge, aligned to its right edge (or its left edge with alignLeft).
    // A soft-key bar that opened the menu is told when it closes.
    int TrackMenu(Menu& menu, Window& owner, const Rect& anchor, bool alignLeft = false, MenuBar* source = nullptr);
    // Opens the menu without waiting for it to close (the automation's way in); the session stays
    // open until a key, a tap or a chosen path closes it. Nothing when a menu is open already.
    MenuSession* BeginMenu(Menu& menu, Window& owner, const Rect& anchor, bool alignLeft, MenuBar* source = nullptr);
    // The open menu, or nothing.
    MenuSession* OpenMenu() const;

    // Closes the menu at once, as a resize does; a loop waiting for it ends.
    void DropMenu();
    // Closes the menu when it belongs to the window or to a window inside it.
    void DropMenuOf(Window& window);
    // Lets go of a menu that has closed and that no loop waits for.
    void ReleaseClosedMenu();
    // Closes any menu for good, when the system goes.
    void Close();

private:
    WindowSystem& system_;
    std::unique_ptr<MenuSession> menu_;
};

}  // namespace quillo::platform
