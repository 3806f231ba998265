/*
 * Holds the fixed tables of bindable keys and of actions, and builds the default key map and the
 * list of action names from them. A binding stores its action by name, and FindAction() turns such
 * a name back into a command, so the names link the two tables.
 */
#include "settings/KeyMap.h"

#include "platform/Keys.h"
#include "resources/ResourceIds.h"

namespace quillo {

namespace {

struct KeyInfo {
    std::int32_t virtualKey;
    const char16_t* keyName;
};

// The order here is the order of the bindings in the map. Too few rows would still compile and
// leave null names at the end.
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

// Command 0 marks both kNoAction and kLockAction, so only the name tells them apart.
constexpr std::array<ActionInfo, kActionCount> kActions = {{
    {kNoAction, 0},
    {u"Next page", resources::kCmdNextPage},
    {u"Previous page", resources::kCmdPrevPage},
    {u"Open file", resources::kCmdOpen},
    {u"Speak", resources::kCmdSpeak},
    {u"Pause", resources::kCmdPause},
    {u"Stop", resources::kCmdStop},
    {u"Full-screen", resources::kCmdFullScreen},
    {u"Find", resources::kCmdFindStart},
    {u"Find next", resources::kCmdFindNext},
    {u"Add bookmark", resources::kCmdAddBookmark},
    {u"All bookmarks", resources::kCmdAllBookmarks},
    {u"Mark read", resources::kCmdMarkRead},
    {u"Mark unread", resources::kCmdMarkUnread},
    {kLockAction, 0},
    {u"Exit", resources::kCmdExit},
}};

}  // namespace

const std::array<ActionInfo, kActionCount>& ActionTable() { return kActions; }

KeyMap MakeDefaultKeyMap() {
    KeyMap keyMap;
    for (std::size_t i = 0; i < kKeyBindingCount; ++i) {
        // Every key starts out bound to kNoAction.
        keyMap[i] = KeyBinding{kKeys[i].virtualKey, kKeys[i].keyName, kNoAction};
    }
    return keyMap;
}

ActionList ActionNames() {
    ActionList names;
    // Index i here matches index i of ActionTable().
    for (std::size_t i = 0; i < kActionCount; ++i) names[i] = kActions[i].name;
    return names;
}

const ActionInfo* FindAction(const WideString& name) {
    for (const ActionInfo& action : kActions) {
        // The whole name must match; an unknown one gives null, while kNoAction gives a real
        // entry.
        if (name == action.name) return &action;
    }
    return nullptr;
}

}  // namespace quillo
