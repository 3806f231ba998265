// The About dialog (resource 184): the program icon, "Quillo" with the program's version (as
// --version gives it) and a one-sentence description,
// full-screen like every dialog, with the soft keys "Ok" and "Menu" (whose pop-up holds "Cancel").
// Both close it.
#pragma once

#include "platform/ui/Dialog.h"

namespace quillo {

class AboutDialog final : public platform::Dialog {
public:
    AboutDialog();

protected:
    bool OnOpen() override;
};

}  // namespace quillo
