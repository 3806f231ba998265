#include "app/KeysDialog.h"

#include "command/ReaderContext.h"
#include "platform/ui/ListBox.h"
#include "resources/ResourceIds.h"
#include "settings/Settings.h"

namespace quillo {

namespace r = resources;

// The Back key comes to the dialog, which hands it to the focused control.
KeysDialog::KeysDialog(const KeyMap& keyMap, const ActionList& actions)
    : Dialog({r::kKeysDialog, r::kKeysMenuBar, r::kKeysKeyList, true}), keyMap_(keyMap), actions_(actions) {}

bool KeysDialog::OnOpen() {
    auto* keys = ControlAs<platform::ListBox>(r::kKeysKeyList);
    auto* actions = ControlAs<platform::ListBox>(r::kKeysActionList);
    if (!keys || !actions) return false;
    for (const KeyBinding& binding : keyMap_) keys->Add(binding.keyName);
    for (const WideString& action : actions_) actions->Add(action);
    keys->SetSelection(0);
    SelectActionOfKey(0);
    return true;
}

void KeysDialog::OnCommand(int id, int code) {
    if (code != platform::kNotifySelectionChanged) return;
    if (id == r::kKeysKeyList) OnKeySelected();
    if (id == r::kKeysActionList) OnActionSelected();
}

void KeysDialog::OnKeySelected() {
    if (auto* keys = ControlAs<platform::ListBox>(r::kKeysKeyList)) SelectActionOfKey(keys->Selection());
}

void KeysDialog::SelectActionOfKey(int key) {
    auto* actions = ControlAs<platform::ListBox>(r::kKeysActionList);
    if (!actions || key < 0 || static_cast<std::size_t>(key) >= keyMap_.size()) return;
    // The first action that begins with the bound name, ignoring capitals, so that "Find" shows
    // "Find" and not "Find next". A name no action begins with (a hand-edited configuration)
    // shows no action rather than the one of the key shown before, which this key does not run.
    const int found = actions->FindPrefix(-1, keyMap_[static_cast<std::size_t>(key)].actionName);
    actions->SetSelection(found);
}

void KeysDialog::OnActionSelected() {
    auto* keys = ControlAs<platform::ListBox>(r::kKeysKeyList);
    auto* actions = ControlAs<platform::ListBox>(r::kKeysActionList);
    if (!keys || !actions) return;
    const int key = keys->Selection();
    if (key < 0 || static_cast<std::size_t>(key) >= keyMap_.size() || actions->Selection() < 0) return;
    keyMap_[static_cast<std::size_t>(key)].actionName = actions->SelectedText();
}

void KeysCommand(ReaderContext& context) {
    KeysDialog dialog(context.settings.keyMap, ActionNames());
    if (dialog.RunModal(&context.services.DialogOwner()) != platform::kIdOk) return;
    context.services.ReplaceKeyMap(dialog.EditedKeyMap());
}

}  // namespace quillo
