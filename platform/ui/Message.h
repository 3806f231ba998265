// Window messages: what the window system tells a window, and the parameter conventions that go
// with each message. The numbers are the device's own and stay fixed, since the reader names some
// of them (its speech notification is kMsgUser + 1 = 1025) and the automation dump prints them.
#pragma once

#include <cstdint>

#include "platform/ui/Post.h"

namespace quillo::platform {

enum : std::uint32_t {
    kMsgCreate = 0x0001,            // the window exists; sent once, before anything else
    kMsgDestroy = 0x0002,           // the window is going away; its children still exist
    kMsgMove = 0x0003,              // the window moved; lParam: MakeLong(left, top)
    kMsgSize = 0x0005,              // the window changed size; lParam: MakeLong(width, height)
    kMsgSetFocus = 0x0007,          // wParam: the window that lost the focus (0 for none)
    kMsgKillFocus = 0x0008,         // wParam: the window that gets the focus (0 for none)
    kMsgEnable = 0x000A,            // wParam: 1 enabled, 0 disabled
    kMsgSetText = 0x000C,           // the window's text was changed
    kMsgPaint = 0x000F,             // paint the window: use Window::BeginPaint
    kMsgClose = 0x0010,             // a close request (the window's close button); a dialog cancels
    kMsgEraseBackground = 0x0014,   // wParam: Canvas*; answer non-zero when the background is done
    kMsgShowWindow = 0x0018,        // wParam: 1 shown, 0 hidden
    kMsgDrawControl = 0x002B,       // to a dialog, for an owner-drawn control; lParam: DrawControlInfo*
    kMsgDisplayChange = 0x007E,     // to every top-level window after the screen changed size and the
                                    // shell re-sized its windows; lParam: MakeLong(width, height)
    kMsgKeyDown = 0x0100,           // wParam: virtual key (platform/Keys.h)
    kMsgKeyUp = 0x0101,             // wParam: virtual key
    kMsgChar = 0x0102,              // wParam: one UTF-16 unit typed
    kMsgInitDialog = 0x0110,        // wParam: the first control that can take the focus; lParam: creation parameter
    kMsgCommand = 0x0111,           // wParam: MakeCommandParam(id, notification); lParam: control handle or 0
    kMsgTimer = 0x0113,             // wParam: timer id
    kMsgInitMenuPopup = 0x0117,     // wParam: Menu*; lParam: position of the pop-up in its parent
    kMsgTap = 0x0201,               // a stylus tap; lParam: MakeLong(x, y) in the window's own pixels
    kMsgEnterMenuLoop = 0x0211,     // a menu opened for this window
    kMsgExitMenuLoop = 0x0212,      // the menu closed (sent before the chosen command arrives)
    kMsgHotKey = 0x0312,            // wParam: hot-key id; lParam: MakeHotKeyParam(modifiers, key)
    kMsgUser = 0x0400,              // the first number free for a program's own messages
};

// Dialog results and the command ids of the two standard buttons.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

// Notifications a control sends to its dialog in the high word of kMsgCommand's wParam.
enum : std::uint16_t {
    kNotifyClicked = 0,           // a check box was toggled by the user
    kNotifySelectionChanged = 1,  // a list's selection was changed by the user
    kNotifyEditChanged = 0x0300,  // the user changed an edit's text
    kNotifyScrolled = 0x0400,     // an up-down stepped its partner
    kNotifyItemChanged = 0x0500,  // a list view's selected row was changed by the user
    kNotifyItemActivated = 0x0501,  // a list view's row was double-tapped (double-clicked)
    kNotifySetFocus = 0x0600,     // the control got the focus
    kNotifyKillFocus = 0x0601,    // the control lost the focus
};

constexpr std::intptr_t MakeLong(int low, int high) {
    return static_cast<std::intptr_t>(static_cast<std::uint32_t>(low & 0xFFFF) |
                                      (static_cast<std::uint32_t>(high & 0xFFFF) << 16));
}
constexpr int LowWord(std::uintptr_t value) { return static_cast<int>(value & 0xFFFF); }
constexpr int HighWord(std::uintptr_t value) { return static_cast<int>((value >> 16) & 0xFFFF); }
// The signed forms, for coordinates.
constexpr int SignedLowWord(std::intptr_t value) { return static_cast<std::int16_t>(value & 0xFFFF); }
constexpr int SignedHighWord(std::intptr_t value) { return static_cast<std::int16_t>((value >> 16) & 0xFFFF); }

constexpr std::uintptr_t MakeCommandParam(int id, int notification = 0) {
    return static_cast<std::uintptr_t>(MakeLong(id, notification)) & 0xFFFFFFFFu;
}
constexpr int CommandId(std::uintptr_t wParam) { return LowWord(wParam); }
constexpr int NotifyCode(std::uintptr_t wParam) { return HighWord(wParam); }

// A hot-key message carries the modifier set in the low word and the virtual key in the high word.
constexpr std::intptr_t MakeHotKeyParam(int modifiers, int key) { return MakeLong(modifiers, key); }
constexpr int HotKeyVirtualKey(std::intptr_t lParam) { return HighWord(static_cast<std::uintptr_t>(lParam)); }
constexpr int HotKeyModifiers(std::intptr_t lParam) { return LowWord(static_cast<std::uintptr_t>(lParam)); }

struct Message {
    WindowHandle window = 0;
    std::uint32_t id = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

class Canvas;
class Menu;
struct DrawControlInfo;

// Typed readings of the parameters, so that no handler above the device layer decodes them by
// hand. Each reads the message it is named after; on another message its answer means nothing.
struct HotKeyParam {
    int id;
    int modifiers;
    int key;
};

// kMsgCommand: the command or control id.
constexpr int CommandOf(const Message& message) { return CommandId(message.wParam); }
// kMsgCommand: the control's notification code (0 for a menu command or a soft key).
constexpr int NotificationOf(const Message& message) { return NotifyCode(message.wParam); }
// kMsgHotKey: the hot-key id, its modifiers and its virtual key.
constexpr HotKeyParam HotKeyOf(const Message& message) {
    return {static_cast<int>(message.wParam), HotKeyModifiers(message.lParam), HotKeyVirtualKey(message.lParam)};
}
// kMsgTimer: the timer id.
constexpr int TimerOf(const Message& message) { return static_cast<int>(message.wParam); }
// kMsgInitMenuPopup: the pop-up about to open.
inline Menu* PopupMenuOf(const Message& message) { return reinterpret_cast<Menu*>(message.wParam); }
inline std::uintptr_t PopupMenuParam(Menu& menu) { return reinterpret_cast<std::uintptr_t>(&menu); }
// kMsgEraseBackground: the canvas to fill.
inline Canvas* CanvasOf(const Message& message) { return reinterpret_cast<Canvas*>(message.wParam); }
inline std::uintptr_t CanvasParam(Canvas& canvas) { return reinterpret_cast<std::uintptr_t>(&canvas); }
// kMsgDrawControl: what the owner-drawn control asks to have drawn.
inline const DrawControlInfo* DrawControlOf(const Message& message) {
    return reinterpret_cast<const DrawControlInfo*>(message.lParam);
}
inline std::intptr_t DrawControlParam(const DrawControlInfo& info) { return reinterpret_cast<std::intptr_t>(&info); }
// kMsgDisplayChange: the screen's new size.
constexpr int DisplayWidthOf(const Message& message) { return LowWord(static_cast<std::uintptr_t>(message.lParam)); }
constexpr int DisplayHeightOf(const Message& message) { return HighWord(static_cast<std::uintptr_t>(message.lParam)); }

}  // namespace quillo::platform
