// What every settings dialog does first when it opens: the shell's full-screen set-up and its
// soft-key bar. A dialog that cannot have either ends at once with Cancel, so its caller sees a
// cancelled dialog and changes nothing.
#pragma once

#include "platform/ui/Dialog.h"

namespace quillo {

// True when the dialog is set up and has its bar; otherwise it has been ended with Cancel.
bool SetUpSettingsDialog(platform::Dialog& dialog, int menuBarId);

}  // namespace quillo
