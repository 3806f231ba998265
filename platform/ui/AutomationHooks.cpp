/*
 * Drives the user interface through the same parts that serve a user: steps go to the event loop,
 * a close request to the input router, a menu choice to the menu session.
 */
#include "platform/ui/AutomationHooks.h"

#include <utility>

#include "platform/ui/EventLoop.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MenuSession.h"
#include "platform/ui/MenuTracker.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

void AutomationHooks::PostStep(std::function<void()> step) { system_.Loop().PostStep(std::move(step)); }

void AutomationHooks::RequestClose() {
    InputEvent close;
    close.kind = InputKind::kClose;
    system_.Input().RouteInput(close);
}

bool AutomationHooks::ChooseMenuPath(const std::vector<std::u16string>& path) {
    if (system_.Input().IsLocked()) return false;
    MenuTracker& menus = system_.Menus();
    if (!menus.OpenMenu()) {
        Window* active = system_.Input().ActiveWindow();
        MenuBar* bar = active ? system_.Shell().MenuBarOf(*active) : nullptr;
        if (!bar || !bar->OpenDropDown()) return false;
    }
    // Asked again, since the drop-down may have been opened only just above.
    MenuSession* menu = menus.OpenMenu();
    const bool chosen = menu && menu->FollowPath(path);
    // Runs whether or not the path was found, so a menu closed by FollowPath is released before
    // returning.
    menus.ReleaseClosedMenu();
    return chosen;
}

void AutomationHooks::SetShellFailure(ShellOperation operation, bool fail) { system_.Shell().SetFailure(operation, fail); }

}  // namespace quillo::platform
