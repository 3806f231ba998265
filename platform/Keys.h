// Virtual-key codes of the device's keys, as the window system and the key map see them. On a PC
// keyboard F1 and F2 are the soft keys, Enter is Action, Escape is the Back key, and '*' and '#'
// arrive as the two codes the device gives them. Space, Page Up, Page Down and F11 exist only on
// the desktop (the mouse wheel arrives as Page Up and Page Down); the pocket computer has no such
// keys, so no key binding names them.
#pragma once

namespace quillo::platform {

enum Key : int {
    kKeyAction = 13,
    kKeyBack = 27,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKey0 = 48,  // '0' … '9' are 48 … 57
    kKey9 = 57,
    kKeySoftLeft = 112,
    kKeySoftRight = 113,
    kKeyStar = 119,
    kKeyHash = 120,
    kKeyBackspace = 8,
    kKeyDelete = 46,
    kKeyHome = 36,
    kKeyEnd = 35,
    kKeyTab = 9,
    kKeySpace = 32,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyF11 = 122,
    // Ctrl with Left or Right: the desktop's word steps, which the reader takes as sentence steps
    // while it reads aloud. Codes of their own, beyond the device's keys.
    kKeyCtrlLeft = 0x125,
    kKeyCtrlRight = 0x127,
    // Ctrl+Alt with S, W and R: the keys of a reader who does not see the screen (the interface
    // speaking on and off, the status bar said, the last words said again).
    kKeyCtrlAltS = 0x253,
    kKeyCtrlAltW = 0x257,
    kKeyCtrlAltR = 0x252,
    // Ctrl+A selects the whole text of an edit box.
    kKeyCtrlA = 0x141,
    // Shift with an arrow, Home or End: an edit box's selection grows or shrinks with the caret.
    kKeyShiftEnd = 0x423,
    kKeyShiftHome = 0x424,
    kKeyShiftLeft = 0x425,
    kKeyShiftRight = 0x427,
};

// The key a Shift combination moves the caret by (kKeyShiftLeft gives kKeyLeft); the key itself
// when it is none.
constexpr int UnshiftedKey(int key) {
    return key == kKeyShiftEnd || key == kKeyShiftHome || key == kKeyShiftLeft || key == kKeyShiftRight ? key - 0x400
                                                                                                          : key;
}

}  // namespace quillo::platform
