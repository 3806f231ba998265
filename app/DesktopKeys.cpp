/*
 * Two constant tables translate virtual keys, one into commands and one into sentence steps, and
 * both lookups consult BoundKey so that a key-map binding can claim a key. Nothing is kept between
 * calls: the map passed in decides each time. The window title is built separately.
 */
#include "app/DesktopKeys.h"

#include "app/HotKeys.h"
#include "platform/Keys.h"
#include "resources/ResourceIds.h"
#include "settings/Settings.h"

namespace quillo {

namespace {

struct DesktopKey {
    int virtualKey;
    int command;
};

constexpr DesktopKey kDesktopKeys[] = {
    {platform::kKeyPageDown, resources::kCmdNextPage},  // the wheel turned down arrives as Page Down
    {platform::kKeySpace, resources::kCmdNextPage},
    {platform::kKeyRight, resources::kCmdNextPage},
    {platform::kKeyPageUp, resources::kCmdPrevPage},  // and turned up as Page Up
    {platform::kKeyBackspace, resources::kCmdPrevPage},
    {platform::kKeyLeft, resources::kCmdPrevPage},
    {platform::kKeyF11, resources::kCmdFullScreen},
};

struct StepKey {
    int virtualKey;
    int direction;
    bool always;  // even while the key map binds the key
};

// Unbound Left and Right also turn pages through kDesktopKeys, so the order in which a caller asks
// the two lookups decides what they do.
constexpr StepKey kStepKeys[] = {
    {platform::kKeyCtrlLeft, -1, true},
    {platform::kKeyCtrlRight, +1, true},
    {platform::kKeyLeft, -1, false},
    {platform::kKeyRight, +1, false},
};

constexpr char16_t kProgramName[] = u"Quillo";

}  // namespace

std::optional<int> DesktopKeyCommand(int virtualKey, const KeyMap& keyMap) {
    if (BoundKey(keyMap, virtualKey)) return std::nullopt;
    for (const DesktopKey& key : kDesktopKeys) {
        if (key.virtualKey == virtualKey) return key.command;
    }
    return std::nullopt;
}

std::optional<int> SentenceStepKey(int virtualKey, const KeyMap& keyMap) {
    for (const StepKey& key : kStepKeys) {
        if (key.virtualKey != virtualKey) continue;
        // With Left bound, kKeyLeft gives nothing here, while kKeyCtrlLeft skips this test and
        // still gives -1.
        if (!key.always && BoundKey(keyMap, virtualKey)) return std::nullopt;
        return key.direction;
    }
    return std::nullopt;
}

WideString DesktopTitle(const WideString& windowTitle) {
    // "book.txt" becomes "book.txt — Quillo"; an empty or default title is replaced, not extended.
    if (windowTitle.empty() || windowTitle == kDefaultWindowTitle) return kProgramName;
    return windowTitle + u" \u2014 " + kProgramName;
}

}  // namespace quillo
