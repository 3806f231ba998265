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

bool InitDialog(Dialog& dialog, std::uint32_t flags) {
    WindowSystem* system = WindowSystem::Current();
    if (!system || !dialog.IsCreated() || system->ShellFails(ShellOperation::kInitDialog)) return false;
    if (flags & kShellSizeFullScreen) {
        dialog.SetSizedToFullScreen(true);
        dialog.Move(system->WorkArea(), true);
        dialog.LayOutFromTemplate();
    }
    if (flags & kShellDoneButton) dialog.SetDoneButton(true);
    return true;
}

MenuBar* CreateMenuBar(Window& window, int menuBarId) {
    WindowSystem* system = WindowSystem::Current();
    if (!system || system->ShellFails(ShellOperation::kCreateMenuBar)) return nullptr;
    const MenuBarTemplate* barTemplate = system->Resources().FindMenuBar(menuBarId);
    if (!barTemplate) return nullptr;
    std::unique_ptr<MenuBar> bar = MenuBar::FromTemplate(*barTemplate, system->Resources());
    if (!bar) return nullptr;
    return system->AttachMenuBar(window, std::move(bar));
}

Window* FindWindow(std::u16string_view className, std::u16string_view title) {
    WindowSystem* system = WindowSystem::Current();
    return system ? system->FindWindow(className, title) : nullptr;
}

bool PassBackKeyToFocus(const Message& hotKeyMessage) {
    WindowSystem* system = WindowSystem::Current();
    if (!system || hotKeyMessage.id != kMsgHotKey || HotKeyVirtualKey(hotKeyMessage.lParam) != kKeyBack) return false;
    Window* active = system->ActiveWindow();
    if (!active) return false;
    Window* focus = system->Focus();
    auto* control = dynamic_cast<Control*>(focus);
    if (control && control->TopLevel() == active && control->WantsKey(kKeyBackspace)) {
        control->Send(kMsgKeyDown, static_cast<std::uintptr_t>(kKeyBack));
        return true;
    }
    active->Send(kMsgCommand, MakeCommandParam(kIdCancel), 0);
    return true;
}

bool NavigateBack(Window&) { return false; }

void WarningBeep() {
    if (WindowSystem* system = WindowSystem::Current()) system->GetDevice().Beep();
}

bool ResizeScreen(int width, int height) {
    WindowSystem* system = WindowSystem::Current();
    return system && system->ResizeScreen(width, height);
}

void SetDesktopFullScreen(bool fullScreen) {
    if (WindowSystem* system = WindowSystem::Current()) system->GetDevice().SetDesktopFullScreen(fullScreen);
}

void SetDesktopTitle(const std::u16string& title) {
    if (WindowSystem* system = WindowSystem::Current()) system->GetDevice().SetTitle(title);
}

bool SetDesktopIcon(int imageId) {
    WindowSystem* system = WindowSystem::Current();
    const ImageResource* image = system ? system->Resources().FindImage(imageId) : nullptr;
    if (!image) return false;
    const auto [picture, mask] = DecodeImage(*image);
    system->GetDevice().SetIcon(picture, mask);
    return true;
}

FileIcon FileIconFor(const std::u16string& path, std::uint32_t flags) {
    bool folder = (flags & kFileIconFolder) != 0;
    if (!(flags & kFileIconUseAttributes)) folder = QueryPath(path) == PathKind::kFolder;
    return {&SmallFileIcons(), SmallFileIconIndex(path, folder)};
}

}  // namespace quillo::platform
