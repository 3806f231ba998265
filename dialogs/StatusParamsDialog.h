// StatusParamsDialog (resource 219, "Status params"): what the status bar shows — the pane, the
// time, the page numbers, the battery and the progress line — as five check boxes over a copy of
// the reader's ParameterList. It reads and writes only "Pane", "Time", "Pages", "Battery" and
// "Progress"; every other name passes through unchanged.
//
// "Show pages" stands for the page numbers in digits: a percent display opens unchecked, and OK
// then writes "No".
#pragma once

#include "platform/ui/Dialog.h"
#include "settings/ParameterList.h"

namespace quillo {

class StatusParamsDialog final : public platform::Dialog {
public:
    explicit StatusParamsDialog(ParameterList parameters);

    // The list as OK left it; the list given while the dialog has not ended with OK.
    const ParameterList& Parameters() const { return parameters_; }

protected:
    bool OnOpen() override;
    void OnOk() override;

private:
    ParameterList parameters_;
};

}  // namespace quillo
