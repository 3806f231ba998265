/*
 * Free functions that carry a program's request to the shell, the resources or the device. Most
 * take a window, get its window system and forward the call; when there is no system they return
 * false or null, or do nothing. NavigateBack and FileIconFor work without one.
 */
#include "platform/ui/Shell.h"

#include <utility>

#include "platform/Keys.h"
#include "platform/system/FileSystem.h"
#include "platform/ui/Control.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileIcons.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

// The failure check comes before any change, so a false result leaves the dialog as it was. With
// flags 13 (1 + 4 + 8) both branches run; with 0 nothing changes and the result is still true.
bool InitDialog(Dialog& dialog, std::uint32_t flags) {
    WindowSystem* system = dialog.System();
    if (!system || system->Shell().Fails(ShellOperation::kInitDialog)) return false;
    if (flags & kShellSizeFullScreen) {
        dialog.SetSizedToFullScreen(true);
        dialog.Move(system->Shell().WorkArea(), true);
        dialog.LayOutFromTemplate();
    }
    if (flags & kShellDoneButton) dialog.SetDoneButton(true);
    return true;
}

// The template is looked up and the bar built before anything is attached, so a missing resource
// leaves the window's present bar in place. Ownership of the new bar moves to the shell, and the
// caller must not delete the returned pointer.
MenuBar* CreateMenuBar(Window& window, int menuBarId) {
    WindowSystem* system = window.System();
    if (!system || system->Shell().Fails(ShellOperation::kCreateMenuBar)) return nullptr;
    const MenuBarTemplate* barTemplate = system->Resources().FindMenuBar(menuBarId);
    if (!barTemplate) return nullptr;
    std::unique_ptr<MenuBar> bar = MenuBar::FromTemplate(*barTemplate, system->Resources());
    if (!bar) return nullptr;
    return system->Shell().AttachMenuBar(window, std::move(bar));
}

Window* FindWindow(const Window& near, std::u16string_view className, std::u16string_view title) {
    WindowSystem* system = near.System();
    return system ? system->FindWindow(className, title) : nullptr;
}

bool NavigateBack(Window&) { return false; }

void WarningBeep(const Window& window) {
    if (WindowSystem* system = window.System()) system->GetDevice().Beep();
}

bool ResizeScreen(const Window& window, int width, int height) {
    WindowSystem* system = window.System();
    return system && system->Shell().ResizeScreen(width, height);
}

void SetDesktopFullScreen(const Window& window, bool fullScreen) {
    if (WindowSystem* system = window.System()) system->GetDevice().SetDesktopFullScreen(fullScreen);
}

void SetDesktopTitle(const Window& window, const std::u16string& title) {
    if (WindowSystem* system = window.System()) system->GetDevice().SetTitle(title);
}

bool SetDesktopIcon(const Window& window, int imageId) {
    WindowSystem* system = window.System();
    // A missing system and a missing image both end up as null here, so one check covers the two.
    const ImageResource* image = system ? system->Resources().FindImage(imageId) : nullptr;
    if (!image) return false;
    const auto [picture, mask] = DecodeImage(*image);
    system->GetDevice().SetIcon(picture, mask);
    return true;
}

FileIcon FileIconFor(const std::u16string& path, std::uint32_t flags) {
    bool folder = (flags & kFileIconFolder) != 0;
    // Unless kFileIconUseAttributes is set, the disk's answer replaces the folder flag: 0x20 alone
    // still queries the path, while 0x30 gives a folder without a query. A path that is not found
    // to be a folder counts as a file.
    if (!(flags & kFileIconUseAttributes)) folder = QueryPath(path) == PathKind::kFolder;
    return {&SmallFileIcons(), SmallFileIconIndex(path, folder)};
}

}  // namespace quillo::platform
