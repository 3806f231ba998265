// The key map and the action list: the device's 17 bindable hardware keys in their fixed order,
// and the 16 named actions a key can be bound to. Both are fixed tables. A binding names its action
// by text, as the configuration file stores it; the reader has no other code for an action, so a
// hand-edited name that no action has is kept as it is and simply does nothing.
#pragma once

#include <array>
#include <cstdint>

#include "support/Strings.h"

namespace quillo {

struct KeyBinding {
    std::int32_t virtualKey = 0;  // the device's virtual-key code, also the hot-key id
    WideString keyName;           // as the Keys dialog shows it: "Key '0'", "Up", "Action"
    WideString actionName;        // "None" when the key is unbound

    bool operator==(const KeyBinding&) const = default;
};

inline constexpr std::size_t kKeyBindingCount = 17;
inline constexpr std::size_t kActionCount = 16;

// Always exactly 17 bindings, in the order of the device's keys: '0' … '9', '*', '#', Up, Down,
// Left, Right, Action.
using KeyMap = std::array<KeyBinding, kKeyBindingCount>;
// The 16 action names in the order the Keys dialog offers them.
using ActionList = std::array<WideString, kActionCount>;

// What an action does: the menu command whose handler it runs, or none.
struct ActionInfo {
    const char16_t* name;
    int command;  // 0: no menu command ("None" binds nothing; "Lock" locks the device)
};

inline constexpr char16_t kNoAction[] = u"None";
inline constexpr char16_t kLockAction[] = u"Lock";

// The actions in list order, with their commands.
const std::array<ActionInfo, kActionCount>& ActionTable();

// The 17 bindings, each bound to "None".
KeyMap MakeDefaultKeyMap();
// The 16 action names, in order.
ActionList ActionNames();
// The action of that name, or nothing for a name no action has.
const ActionInfo* FindAction(const WideString& name);

}  // namespace quillo
