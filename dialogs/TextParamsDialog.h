// TextParamsDialog (resource 216, "Text params"): hyphenation, justification, smart text
// processing, the page orientation and the book's code page, over a copy of the reader's
// ParameterList. It reads and writes only "Hyphenate", "Justify", "Smart", "Orientation", "Code
// page" and "Margins" (the pixels of margin around the text, in a digits-only field); every other
// name passes through unchanged.
//
// The orientation list offers all four turns ("0°", "90°", "180°", "270°"), so the page can be
// turned from the reader itself.
#pragma once

#include "platform/ui/Dialog.h"
#include "settings/ParameterList.h"

namespace quillo {

class TextParamsDialog final : public platform::Dialog {
public:
    explicit TextParamsDialog(ParameterList parameters);

    // The list as OK left it; the list given while the dialog has not ended with OK.
    const ParameterList& Parameters() const { return parameters_; }

protected:
    bool OnOpen() override;
    void OnOk() override;

private:

    ParameterList parameters_;
};

}  // namespace quillo
