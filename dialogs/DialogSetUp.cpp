/*
 * The menu bar is created only after the shell set-up succeeds, and a failure of either ends the
 * dialog with Cancel.
 */
#include "dialogs/DialogSetUp.h"

#include "platform/ui/Shell.h"

namespace quillo {

bool SetUpSettingsDialog(platform::Dialog& dialog, int menuBarId) {
    if (platform::InitDialog(dialog, platform::kShellDoneButton | platform::kShellSizeFullScreen | platform::kShellSipDown) &&
        platform::CreateMenuBar(dialog, menuBarId)) {
        return true;
    }
    dialog.EndDialog(platform::kIdCancel);
    return false;
}

}  // namespace quillo
