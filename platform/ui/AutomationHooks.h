// The automation's way into the window system: what quillo-script, the tests and the program's
// signal handling use to drive the reader as a user would and to read the screen back. Nothing
// of the reader's own windows goes through here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ShellServices.h"

namespace quillo::platform {

class WindowSystem;
struct ScreenModel;

class AutomationHooks {
public:
    explicit AutomationHooks(WindowSystem& system) : system_(system) {}
    AutomationHooks(const AutomationHooks&) = delete;
    AutomationHooks& operator=(const AutomationHooks&) = delete;

    // Runs the step on the UI thread at the top of the innermost loop, as if it were input. Safe
    // from any thread.
    void PostStep(std::function<void()> step);
    // A close request, as the desktop window's close button sends: an open menu closes, the
    // active window hears kMsgClose.
    void RequestClose();
    // Chooses an item of the active window's soft-key menu by the texts of the path (pop-up texts
    // first, the item last), as a user would: the owner sees the menu open and close and then gets
    // the command, which is posted. When a menu is open, the path is followed from its top. False
    // when the path does not lead to an enabled item (the menu is then closed), and on a locked
    // device, which offers no menu.
    bool ChooseMenuPath(const std::vector<std::u16string>& path);
    // The screen as a model: windows, controls, an open menu, a message box.
    ScreenModel Describe() const;
    // Makes a shell service fail from now on (or work again), to reach the program's failure paths.
    void SetShellFailure(ShellOperation operation, bool fail);

private:
    WindowSystem& system_;
};

}  // namespace quillo::platform
