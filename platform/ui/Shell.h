// The shell's services to a program's windows: setting a dialog up (full-screen size, done
// button), soft-key bars from resources, finding a top-level window by class and title, going
// back, the beep, the desktop window and the small file icons. Each reaches the window system
// through the window it is given; a window that is not created gets nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/Message.h"

namespace quillo::platform {

class Dialog;
class ImageList;
class MenuBar;
class Window;

// Flags of InitDialog; the program's dialogs pass kShellDoneButton | kShellSizeFullScreen |
// kShellSipDown, 13 together.
enum : std::uint32_t {
    kShellDoneButton = 0x01,      // a done button in the task bar sends OK
    kShellSizeDialog = 0x02,      // accepted; every dialog here is already sized by its template
    kShellSizeFullScreen = 0x04,  // the dialog fills the screen between the two bars
    kShellSipDown = 0x08,         // accepted; this device has no input panel to lower
};

// Sets the dialog up. Full-screen sizing lays its controls out again from the template for the
// new size. False when the dialog is not running (or the test asked the shell to fail).
bool InitDialog(Dialog& dialog, std::uint32_t flags);

// Gives the window the soft-key bar of the menu-bar resource, at the bottom of the screen. A
// window has one bar: a second call replaces the first. Nothing when the resource (or the menu it
// names) is missing, or the window is not a created top-level window.
MenuBar* CreateMenuBar(Window& window, int menuBarId);

// The first top-level window on the same window system as `near` with the class name and title,
// for example the task bar ("Tray", "Tray"); nothing when there is none.
Window* FindWindow(const Window& near, std::u16string_view className, std::u16string_view title);

// Going back to the program that was in front before: this device runs one program, so there is
// nowhere to go; the call does nothing and answers false.
bool NavigateBack(Window& window);

// The device's warning sound.
void WarningBeep(const Window& window);

// ---- The program's window on a desktop (the device's screen is that window).
// Asks for another screen size; the windows follow (WindowSystem::ResizeScreen). False when the
// device keeps its size.
bool ResizeScreen(const Window& window, int width, int height);
// The desktop window covers the whole desktop, or is an ordinary window again; the screen's new
// size comes back as a resize, like any other.
void SetDesktopFullScreen(const Window& window, bool fullScreen);
// The text the desktop shows in the window's title bar and task switcher.
void SetDesktopTitle(const Window& window, const std::u16string& title);
// The desktop window's icon, from an image resource. False when the resource is missing.
bool SetDesktopIcon(const Window& window, int imageId);

// The small icons of files and folders, and which of them a path gets.
enum : std::uint32_t {
    kFileIconUseAttributes = 0x10,  // do not look at the disk: the path names a file (or a folder with kFileIconFolder)
    kFileIconFolder = 0x20,
};
struct FileIcon {
    const ImageList* imageList = nullptr;
    int index = -1;
};
FileIcon FileIconFor(const std::u16string& path, std::uint32_t flags = 0);

}  // namespace quillo::platform
