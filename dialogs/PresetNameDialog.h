// PresetNameDialog (resource 194, "Preset name"): asks the name of a new colour preset in one
// empty edit box that has the focus. OK gives the typed text; Cancel gives an empty name.
#pragma once

#include "platform/ui/Dialog.h"
#include "support/Strings.h"

namespace quillo {

class PresetNameDialog final : public platform::Dialog {
public:
    PresetNameDialog();

    // The text typed when the dialog ended with OK; empty after Cancel.
    const WideString& Name() const { return name_; }

protected:
    void OnOk() override;
    void OnCancel() override;

private:
    WideString name_;
};

// Runs the dialog over the owner and gives the name (empty for Cancel).
WideString AskPresetName(platform::Window* owner);

}  // namespace quillo
