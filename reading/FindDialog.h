// FindDialog (resource 181, "Find text"): the text to look for, with "Case-sensitive" and
// "Reverse", edited on copies the caller hands in. The edit box has the focus when it opens. The
// left soft key "Find" ends it with OK, after it has read the box and the two check boxes; the
// right key's menu holds "Cancel", after which the caller ignores what it holds.
#pragma once

#include <span>

#include "platform/ui/Dialog.h"
#include "platform/ui/MessageMap.h"
#include "support/Strings.h"

namespace quillo {

class FindDialog final : public platform::Dialog {
public:
    FindDialog(WideString text, bool caseSensitive, bool reverse);

    const WideString& Text() const { return text_; }
    bool CaseSensitive() const { return caseSensitive_; }
    bool Reverse() const { return reverse_; }

protected:
    std::optional<std::intptr_t> OnMessage(const platform::Message& message) override;

private:
    static std::span<const platform::MessageMapEntry<FindDialog>> MessageMap();
    static std::span<const platform::CommandEntry<FindDialog>> Commands();

    std::optional<std::intptr_t> OnInitDialog(const platform::Message&);
    std::optional<std::intptr_t> OnCommand(const platform::Message& message);
    void OnFind();
    void OnCancel();

    WideString text_;
    bool caseSensitive_;
    bool reverse_;
};

}  // namespace quillo
