/*
 * Two fixed tables, keys and actions, supply the default key map, the list of action names and the
 * lookup by name. Their row order carries through to the map and the list.
 */
#include "app/KeyMap.h"

#include "platform/Keys.h"

namespace quillo {

namespace {

struct KeyInfo {
    std::int32_t virtualKey;
    const char16_t* keyName;
};

// A row too many does not compile, but a missing one does, leaving a key 0 with a null name.
constexpr std::array<KeyInfo, kKeyBindingCount> kKeys = {{
    {platform::kKey0 + 0, u"Key '0'"},
    {platform::kKey0 + 1, u"Key '1'"},
    {platform::kKey0 + 2, u"Key '2'"},
    {platform::kKey0 + 3, u"Key '3'"},
    {platform::kKey0 + 4, u"Key '4'"},
    {platform::kKey0 + 5, u"Key '5'"},
    {platform::kKey0 + 6, u"Key '6'"},
    {platform::kKey0 + 7, u"Key '7'"},
    {platform::kKey0 + 8, u"Key '8'"},
    {platform::kKey0 + 9, u"Key '9'"},
    {platform::kKeyStar, u"Key '*'"},
    {platform::kKeyHash, u"Key '#'"},
    {platform::kKeyUp, u"Up"},
    {platform::kKeyDown, u"Down"},
    {platform::kKeyLeft, u"Left"},
    {platform::kKeyRight, u"Right"},
    {platform::kKeyAction, u"Action"},
}};

// Command 0 means there is no menu command to run: RunAction recognises kLockAction by name and
// does nothing for kNoAction. Bindings refer to actions by these texts, so a renamed action is no
// longer found by bindings that hold the old name.
constexpr std::array<ActionInfo, kActionCount> kActions = {{
    {kNoAction, 0},
    {u"Next page", 32786},
    {u"Previous page", 32787},
    {u"Open file", 32790},
    {u"Speak", 32793},
    {u"Pause", 32794},
    {u"Stop", 32795},
    {u"Full-screen", 32804},
    {u"Find", 32806},
    {u"Find next", 32807},
    {u"Add bookmark", 32808},
    {u"All bookmarks", 32809},
    {u"Mark read", 32834},
    {u"Mark unread", 32817},
    {kLockAction, 0},
    {u"Exit", 32823},
}};

}  // namespace

const std::array<ActionInfo, kActionCount>& ActionTable() { return kActions; }

// Every key starts unbound, and entry i stays row i of kKeys.
KeyMap MakeDefaultKeyMap() {
    KeyMap keyMap;
    for (std::size_t i = 0; i < kKeyBindingCount; ++i) {
        keyMap[i] = KeyBinding{kKeys[i].virtualKey, kKeys[i].keyName, kNoAction};
    }
    return keyMap;
}

ActionList ActionNames() {
    ActionList names;
    for (std::size_t i = 0; i < kActionCount; ++i) names[i] = kActions[i].name;
    return names;
}

// The result points into the constant table, so it stays valid when the key map changes; callers
// must expect null for an unknown name.
const ActionInfo* FindAction(const WideString& name) {
    for (const ActionInfo& action : kActions) {
        if (name == action.name) return &action;
    }
    return nullptr;
}

}  // namespace quillo
