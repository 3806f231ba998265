// FindDialog (resource 181, "Find text"): the text to look for, with "Case-sensitive" and
// "Reverse", edited on copies the caller hands in. The edit box has the focus when it opens. The
// left soft key "Find" ends it with OK, after it has read the box and the two check boxes; the
// right key's menu holds "Cancel", after which the caller ignores what it holds.
#pragma once

#include "platform/ui/Dialog.h"
#include "support/Strings.h"

namespace quillo {

class FindDialog final : public platform::Dialog {
public:
    FindDialog(WideString text, bool caseSensitive, bool reverse);

    const WideString& Text() const { return text_; }
    bool CaseSensitive() const { return caseSensitive_; }
    bool Reverse() const { return reverse_; }

protected:
    bool OnOpen() override;
    // "Find".
    void OnOk() override;

private:

    WideString text_;
    bool caseSensitive_;
    bool reverse_;
};

}  // namespace quillo
