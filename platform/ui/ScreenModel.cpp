/*
 * Builds a snapshot of what the user sees and turns it into text. AutomationHooks::Describe walks
 * the modal stack and the open menu through the window system, and DescribeWindow and
 * DescribeMenuLevel copy each window and pop-up into plain structs. FormatScreenModel then works
 * from those structs alone, so it needs no live window. Text stays UTF-16 in the model and becomes
 * UTF-8 only when it is quoted for the dump.
 */
#include "platform/ui/ScreenModel.h"

#include <cstdio>

#include "platform/system/Unicode.h"
#include "platform/ui/Control.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MenuSession.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TaskBar.h"
#include "platform/ui/AutomationHooks.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/MenuTracker.h"
#include "platform/ui/ScreenCompositor.h"
#include "platform/ui/ShellServices.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

// Works byte by byte on the UTF-8 form. Bytes from 0x80 up pass through unchanged, so accented
// letters and other multi-byte characters stay readable in the dump.
std::string DumpQuoted(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Without the cast, a platform with signed char would see the bytes of a
                // multi-byte character as negative, hence below 0x20, and escape them. The byte
                // 0x1B becomes the four characters \x1B, which fit the buffer with their
                // terminator.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

namespace {

SoftKeyModel DescribeKey(const MenuBar::SoftKey& key) {
    SoftKeyModel model;
    model.text = key.text;
    // Any kind other than command or drop-down is reported as "none".
    model.kind = key.kind == SoftKeyKind::kCommand ? "command" : key.kind == SoftKeyKind::kDropDown ? "dropdown" : "none";
    model.command = key.command;
    model.enabled = key.enabled;
    return model;
}

std::string Quoted(const std::u16string& text) { return DumpQuoted(ToUtf8(text)); }

const char* Flag(bool value) { return value ? "1" : "0"; }

}  // namespace

std::string ToUtf8(const std::u16string& text) { return Utf16ToUtf8(text); }

// The dialog test comes first, then the message box; any other window gets the kind "window" and
// keeps resource id 0. State and soft keys are collected for all three.
WindowModel DescribeWindow(const WindowSystem& system, const Window& window, std::optional<MessageBoxModel>* box) {
    WindowModel w;
    w.title = window.Text();
    w.rect = window.ScreenRect();
    w.focus = system.Input().Focus() == &window;
    if (const auto* dialog = dynamic_cast<const Dialog*>(&window)) {
        w.kind = "dialog";
        w.resourceId = dialog->TemplateId();
        for (const auto& control : dialog->Controls()) {
            // Controls that are not created are skipped, so the model can list fewer controls than
            // the dialog holds.
            if (!control->IsCreated()) continue;
            ControlModel c;
            control->Describe(c);
            w.controls.push_back(std::move(c));
        }
    } else if (const auto* messageBox = dynamic_cast<const MessageBoxWindow*>(&window)) {
        w.kind = "messagebox";
        // A caller that passes no box still gets the window with its kind and title; just the
        // box's contents are left out. A later message box overwrites an earlier one.
        if (box) {
            MessageBoxModel m;
            messageBox->Describe(m);
            *box = std::move(m);
        }
    } else {
        w.kind = "window";
    }
    window.DescribeState(w.state);
    // Without a bar, both soft keys and the rectangle keep their defaults, so check hasMenuBar
    // before reading them.
    if (MenuBar* bar = system.Shell().MenuBarOf(window)) {
        w.hasMenuBar = true;
        w.left = DescribeKey(bar->Key(MenuBar::kLeft));
        w.right = DescribeKey(bar->Key(MenuBar::kRight));
        w.menuBarRect = bar->ScreenRect();
    }
    return w;
}

std::vector<MenuItemModel> DescribeMenuLevel(const MenuPopup& popup) {
    std::vector<MenuItemModel> items;
    const Menu& menu = popup.GetMenu();
    for (int i = 0; i < menu.ItemCount(); ++i) {
        const Menu::Item& item = *menu.ItemAt(i);
        MenuItemModel m;
        m.kind = item.kind == MenuLineKind::kSeparator ? "separator" : item.kind == MenuLineKind::kPopup ? "popup" : "item";
        m.text = item.text;
        m.id = item.id;
        m.enabled = !item.grayed;
        m.checked = item.checked;
        // The index counts separators too, so it must stay the menu's own item index to match the
        // pop-up's selection.
        m.selected = i == popup.Selected();
        items.push_back(std::move(m));
    }
    return items;
}

ScreenModel AutomationHooks::Describe() const {
    ScreenModel model;
    TaskBar& taskBar = system_.Shell().GetTaskBar();
    model.taskBarVisible = taskBar.IsVisible();
    model.taskBarTitle = taskBar.ShownTitle();
    model.clock = taskBar.ClockText();
    model.waitCursor = system_.Compositor().IsWaiting();
    // Each window gets the same messageBox slot. As the stack runs bottom to top, the topmost box
    // is the one that remains.
    for (const Window* window : system_.Input().ModalStack()) {
        model.windows.push_back(DescribeWindow(system_, *window, &model.messageBox));
    }
    // Level 0 is the root pop-up and each further level a submenu opened from it. With no session
    // the menu list stays empty, and the dump has no menu lines.
    if (const MenuSession* session = system_.Menus().OpenMenu()) {
        for (int level = 0; level < session->LevelCount(); ++level) {
            model.menu.push_back(DescribeMenuLevel(session->Level(level)));
        }
    }
    return model;
}

std::string FormatScreenModel(const ScreenModel& model) {
    std::string out;
    // The first piece must be a std::string, since two C string pointers cannot be added.
    out += std::string("taskbar visible=") + Flag(model.taskBarVisible) + " title=" + Quoted(model.taskBarTitle) +
           " clock=" + Quoted(model.clock) + "\n";
    for (const WindowModel& w : model.windows) {
        out += "window kind=" + w.kind + " id=" + std::to_string(w.resourceId) + " title=" + Quoted(w.title) +
               " focus=" + Flag(w.focus);
        // The field is left out entirely for a window without a bar, which tells it apart from a
        // bar whose keys have empty texts.
        if (w.hasMenuBar) out += " softkeys=" + Quoted(w.left.text) + "|" + Quoted(w.right.text);
        out += "\n";
        for (const ControlModel& c : w.controls) {
            out += "  control id=" + std::to_string(c.id) + " kind=" + c.kind + " text=" + Quoted(c.text) +
                   " value=" + Quoted(c.value) + " checked=" + Flag(c.checked) +
                   " selection=" + std::to_string(c.selection) + " enabled=" + Flag(c.enabled) +
                   " focus=" + Flag(c.focus) + " items=" + std::to_string(c.items.size()) + "\n";
        }
        for (const auto& [key, value] : w.state) out += "  state " + key + "=" + value + "\n";
    }
    for (std::size_t level = 0; level < model.menu.size(); ++level) {
        out += "menu level=" + std::to_string(level) + "\n";
        for (const MenuItemModel& item : model.menu[level]) {
            out += "  item kind=" + item.kind + " id=" + std::to_string(item.id) + " text=" + Quoted(item.text) +
                   " enabled=" + Flag(item.enabled) + " checked=" + Flag(item.checked) +
                   " selected=" + Flag(item.selected) + "\n";
        }
    }
    if (model.messageBox) {
        const MessageBoxModel& box = *model.messageBox;
        std::string buttons;
        // The separator test holds even for a button with empty text, because its quoted form is
        // already two characters long. Two buttons OK and Cancel give "OK"|"Cancel".
        for (const std::u16string& b : box.buttons) buttons += (buttons.empty() ? "" : "|") + Quoted(b);
        out += "messagebox caption=" + Quoted(box.caption) + " text=" + Quoted(box.text) + " buttons=" + buttons +
               " icon=" + box.icon + "\n";
    }
    if (model.waitCursor) out += "wait 1\n";
    return out;
}

}  // namespace quillo::platform
