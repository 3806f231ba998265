// The screen as a model, for automation and tests: the windows being run (bottom to top) with
// their controls, an open menu with its items, a message box, the shell's bars. FormatScreenModel
// turns it into stable text, one fact per line, that a script can print and a test can compare.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/Bitmap.h"

namespace quillo::platform {

struct ControlModel {
    int id = -1;
    std::string kind;          // ControlKindName
    std::u16string text;       // the control's text (a list: the selected entry's text)
    std::u16string value;      // an edit's or up-down's number, a list view's selected row text
    bool checked = false;      // check boxes
    int selection = -1;        // lists and list views: the selected index, -1 for none
    std::vector<std::u16string> items;  // lists and list views: every entry (a list view: its columns joined by a tab)
    bool enabled = true;
    bool visible = true;
    bool focus = false;
    Rect rect;                 // in screen pixels
    // Not in the dump's text: an edit or list stepped by an up-down beside it, and the icon of a
    // list view's selected row (FileIcons.h), -1 for none.
    bool hasSpinner = false;
    int valueIcon = -1;
};

struct SoftKeyModel {
    std::u16string text;
    std::string kind;  // "none", "command", "dropdown"
    int command = 0;
    bool enabled = true;
};

struct WindowModel {
    std::string kind;  // "dialog", "messagebox"
    int resourceId = 0;
    std::u16string title;
    Rect rect;
    bool focus = false;  // the window itself has the focus
    std::vector<ControlModel> controls;
    bool hasMenuBar = false;
    SoftKeyModel left;
    SoftKeyModel right;
    Rect menuBarRect;
    std::vector<std::pair<std::string, std::string>> state;  // Window::DescribeState
};

struct MenuItemModel {
    std::string kind;  // "item", "popup", "separator"
    std::u16string text;
    int id = 0;
    bool enabled = true;
    bool checked = false;
    bool selected = false;
};

struct MessageBoxModel {
    std::u16string caption;
    std::u16string text;
    std::vector<std::u16string> buttons;
    std::string icon;  // "error" or "none"
    int focusedButton = 0;  // not in the dump's text: the button Action presses
};

struct ScreenModel {
    std::vector<WindowModel> windows;                  // the modal stack, bottom to top
    std::vector<std::vector<MenuItemModel>> menu;      // open pop-ups from the root; empty when none
    std::optional<MessageBoxModel> messageBox;         // the topmost message box
    bool taskBarVisible = true;
    std::u16string taskBarTitle;
    std::u16string clock;
    bool waitCursor = false;
};

std::string ToUtf8(const std::u16string& text);

class Window;
class MenuPopup;
class WindowSystem;

// One window of the modal stack as the model has it (a dialog with its controls, a message box
// in `box`), and one open pop-up's items: the pieces the screen's model is made of.
WindowModel DescribeWindow(const WindowSystem& system, const Window& window, std::optional<MessageBoxModel>* box = nullptr);
std::vector<MenuItemModel> DescribeMenuLevel(const MenuPopup& popup);

// The model as text. Each line is "<keyword> <fields>"; texts are quoted with \" and \\ escaped,
// lines of a window's controls are indented by two spaces:
//   taskbar visible=1 title="Quillo" clock="12:05"
//   window kind=dialog id=223 title="Keys" focus=0 softkeys="Ok"|"Menu"
//     control id=1094 kind=list text="1" value="" checked=0 selection=0 enabled=1 focus=1 items=17
//     state pageStart=1000                 (what the window itself tells, Window::DescribeState)
//   menu level=0
//     item kind=popup id=0 text="Speech" enabled=1 checked=0 selected=1
//   messagebox caption="" text="..." buttons="OK" icon=error
//   wait 1            (only while the wait cursor shows)
std::string FormatScreenModel(const ScreenModel& model);

// A text of the dump: in double quotes, with the quote, the backslash and \n \r \t escaped and
// every other control byte written as \xNN, so that one fact always stays on one line.
std::string DumpQuoted(std::string_view utf8);

}  // namespace quillo::platform
