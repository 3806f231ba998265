#include "app/KeysDialog.h"

#include "command/ReaderContext.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Shell.h"
#include "resources/ResourceIds.h"
#include "settings/Settings.h"

namespace quillo {

namespace r = resources;
using platform::Message;

KeysDialog::KeysDialog(const KeyMap& keyMap, const ActionList& actions)
    : Dialog(r::kKeysDialog), keyMap_(keyMap), actions_(actions) {}

std::span<const platform::MessageMapEntry<KeysDialog>> KeysDialog::MessageMap() {
    static constexpr platform::MessageMapEntry<KeysDialog> kMap[] = {
        {platform::kMsgInitDialog, &KeysDialog::OnInitDialog},
        {platform::kMsgCommand, &KeysDialog::OnCommand},
        {platform::kMsgHotKey, &KeysDialog::OnHotKey},
    };
    return kMap;
}

std::span<const platform::CommandEntry<KeysDialog>> KeysDialog::CommandTable() {
    static constexpr platform::CommandEntry<KeysDialog> kTable[] = {
        {platform::kIdOk, &KeysDialog::OnOk},
        {platform::kIdCancel, &KeysDialog::OnCancel},
    };
    return kTable;
}

std::optional<std::intptr_t> KeysDialog::OnMessage(const Message& message) {
    return platform::DispatchMessage(*this, MessageMap(), message);
}

std::optional<std::intptr_t> KeysDialog::OnInitDialog(const Message&) {
    if (!platform::InitDialog(*this, platform::kShellSizeFullScreen)) {
        EndDialog(platform::kIdCancel);
        return 0;
    }
    platform::MenuBar* bar = platform::CreateMenuBar(*this, r::kKeysMenuBar);
    if (!bar) {
        EndDialog(platform::kIdCancel);
        return 0;
    }
    // The Back key comes to the dialog, which hands it to the focused control.
    bar->SetBackKeyOverride(true);
    auto* keys = ControlAs<platform::ListBox>(r::kKeysKeyList);
    auto* actions = ControlAs<platform::ListBox>(r::kKeysActionList);
    if (!keys || !actions) {
        EndDialog(platform::kIdCancel);
        return 0;
    }
    for (const KeyBinding& binding : keyMap_) keys->Add(binding.keyName);
    for (const WideString& action : actions_) actions->Add(action);
    keys->SetSelection(0);
    SelectActionOfKey(0);
    FocusControl(r::kKeysKeyList);
    // The focus is set.
    return 0;
}

std::optional<std::intptr_t> KeysDialog::OnCommand(const Message& message) {
    const int id = platform::CommandOf(message);
    if (platform::NotificationOf(message) == platform::kNotifySelectionChanged) {
        if (id == r::kKeysKeyList) OnKeySelected();
        if (id == r::kKeysActionList) OnActionSelected();
        return 0;
    }
    if (platform::NotificationOf(message) == 0 && platform::DispatchCommand(*this, CommandTable(), id)) return 0;
    return std::nullopt;
}

std::optional<std::intptr_t> KeysDialog::OnHotKey(const Message& message) {
    platform::PassBackKeyToFocus(message);
    return 0;
}

void KeysDialog::OnOk() { EndDialog(platform::kIdOk); }

void KeysDialog::OnCancel() { EndDialog(platform::kIdCancel); }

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
