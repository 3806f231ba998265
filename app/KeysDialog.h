// The Keys dialog (resource 223) and the "Keys" command. The dialog binds the hardware keys to
// actions: the list "Key" steps through the 17 keys of the key map, the list "Action" through the
// 16 actions, and choosing an action binds the key shown. It works on a copy of the key map; only
// the command installs the edited copy, and only on "Ok".
#pragma once

#include <optional>

#include "platform/ui/Dialog.h"
#include "settings/KeyMap.h"

namespace quillo {

struct ReaderContext;

class KeysDialog final : public platform::Dialog {
public:
    KeysDialog(const KeyMap& keyMap, const ActionList& actions);

    // The key map as the user left it.
    const KeyMap& EditedKeyMap() const { return keyMap_; }

protected:
    bool OnOpen() override;
    void OnCommand(int id, int code) override;

private:
    void OnKeySelected();
    void OnActionSelected();
    // Shows the action of the selected key.
    void SelectActionOfKey(int key);

    KeyMap keyMap_;
    ActionList actions_;
};

// "Keys": the dialog on a copy of the key map; on "Ok" the keys of the old map are unregistered,
// the edited map replaces it and its keys are registered. The command's row stops speech before
// and lays the page out again after, whatever the result.
void KeysCommand(ReaderContext& context);

}  // namespace quillo
