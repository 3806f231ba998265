// The words that tell a reader who does not see the screen what it shows: a control with its
// label, kind and value, a dialog's caption, the selected item of a menu, a message box with its
// buttons. Every text is made here from the window system's description of the screen (the same
// one the automation dump prints), so a new dialog is told without a word written for it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui/ScreenModel.h"

namespace quillo {

// A control as the user meets it: "Volume, spin box, 10", "Bold, check box, not checked". The
// label is the control's own text for a check box, else the nearest label before it in the
// dialog, with only up-downs and other labels between them. index is the control's place in
// controls.
std::u16string ControlWords(const std::vector<platform::ControlModel>& controls, std::size_t index);

// A control's value alone, as it is told after the user changed it: "10", "checked", "folder sub".
std::u16string ValueWords(const platform::ControlModel& control);

// A dialog's caption followed by its focused control: "Voice settings. Enable Text-To-Speech,
// check box, checked"; without one, by the texts of its labels.
std::u16string DialogWords(const platform::WindowModel& dialog);

// The selected item of one open pop-up, with its place among the items that are not separators:
// "Find, submenu, 2 of 5"; empty when nothing is selected.
std::u16string MenuItemWords(const std::vector<platform::MenuItemModel>& items);

// A message box: its caption, its text and its buttons, "Delete a.txt? Yes, No buttons".
std::u16string MessageBoxWords(const platform::MessageBoxModel& box);
// The button Action presses now, after the user moved to it: "No button".
std::u16string FocusedButtonWords(const platform::MessageBoxModel& box);

// The index of the focused control, or controls.size() when none has the focus.
std::size_t FocusedControl(const std::vector<platform::ControlModel>& controls);

}  // namespace quillo
