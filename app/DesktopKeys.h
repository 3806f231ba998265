// The desktop's conventions that the pocket computer never had: Page Down, Space and the wheel
// turn to the next page, Page Up and Backspace to the previous one, the arrows Left and Right do
// so too while no key binding claims them, and F11 switches full-screen mode. The reader window
// answers these keys only while it has the focus and no menu or dialog is open, which is when the
// window system delivers them to it. Also the title the desktop shows for the reader's window.
#pragma once

#include <optional>

#include "settings/KeyMap.h"
#include "support/Strings.h"

namespace quillo {

// The command a desktop key gives (kCmdNextPage, kCmdPrevPage, kCmdFullScreen), or nothing for a
// key that is not one of them or that the key map binds to an action (the binding wins).
std::optional<int> DesktopKeyCommand(int virtualKey, const KeyMap& keyMap);

// While the book is read aloud, the sentence step a desktop key gives: -1 back, +1 forward, for
// Ctrl+Left and Ctrl+Right always, and for Left and Right while the key map binds them to nothing.
std::optional<int> SentenceStepKey(int virtualKey, const KeyMap& keyMap);

// The desktop window's title for the reader window's own title: the book's file name followed by
// " — Quillo", or "Quillo" alone while no book is open.
WideString DesktopTitle(const WideString& windowTitle);

}  // namespace quillo
