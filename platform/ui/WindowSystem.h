// The window system: one per process, on the UI thread, over one Device. It owns the windows'
// handles and their creation and end, and the parts that do the work, each a room of its own:
//
//   EventLoop        the message queue, automation steps, timers and the nested loops
//   InputRouter      the modal stack, focus, hot keys, the lock, and where input goes
//   ScreenCompositor the stacking of top-level windows, painting, putting the screen together
//   ShellServices    the task bar, soft-key bars, the work area and the screen's size
//   MenuTracker      the open pop-up menu
//   FontCache        the shell's fonts and every font asked for by description
//   AutomationHooks  what quillo-script and the tests use to drive and read the screen
//   InterfaceEvents  news of focus, value, menu and lock changes, for an interface that speaks
//
// The parts hold a reference to the system and reach one another through it; a window reaches
// the system through its own pointer (Window::System), never a global. Current() is for the
// program's edge only: its start, and the tools.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/ui/AutomationHooks.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/FontCache.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/InterfaceEvents.h"
#include "platform/ui/Message.h"
#include "platform/ui/MenuTracker.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ScreenCompositor.h"
#include "platform/ui/ShellServices.h"
#include "platform/ui/Window.h"

namespace quillo::platform {

class Device;

class WindowSystem {
public:
    explicit WindowSystem(Device& device, const ResourceCatalog& resources = ResourceCatalog{});
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // The window system of the process, or nothing before one is made. For the program's start
    // and the tools; windows use Window::System.
    static WindowSystem* Current();

    Device& GetDevice() const { return device_; }
    const ResourceCatalog& Resources() const { return resources_; }

    // ---- The rooms.
    EventLoop& Loop() const { return *loop_; }
    InputRouter& Input() const { return *input_; }
    ScreenCompositor& Compositor() const { return *compositor_; }
    ShellServices& Shell() const { return *shell_; }
    MenuTracker& Menus() const { return *menus_; }
    FontCache& Fonts() const { return *fonts_; }
    AutomationHooks& Automation() const { return *automation_; }
    InterfaceEvents& Events() const { return *events_; }

    // ---- Windows
    bool CreateTopLevel(Window& window, Window* owner, const Rect& rect, WindowBand band = WindowBand::kNormal);
    bool CreateChild(Window& window, Window& parent, const Rect& rect, int id);
    // Sends kMsgDestroy to the window and then to its children, and forgets them all. Timers, hot
    // keys, soft-key bars and the focus they held go with them.
    void DestroyWindow(Window& window);
    // Forgets the window and its children without a message (its object is going away).
    void ReleaseWindow(Window& window);
    Window* FromHandle(WindowHandle handle) const;
    // The first top-level window with this class name and title.
    Window* FindWindow(std::u16string_view className, std::u16string_view title) const;
    // Delivers a message at once and gives its answer (0 when the window is not created).
    std::intptr_t Send(Window& window, std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

private:
    bool Register(Window& window, Window* parent, Window* owner, const Rect& rect);
    void Destroy(Window& window, bool notify);
    void Forget(Window& window);

    Device& device_;
    ResourceCatalog resources_;  // a few spans over static tables: cheap to keep by value
    std::unordered_map<WindowHandle, Window*> windows_;
    WindowHandle nextHandle_ = 1;

    std::unique_ptr<EventLoop> loop_;
    std::unique_ptr<ScreenCompositor> compositor_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<MenuTracker> menus_;
    std::unique_ptr<InputRouter> input_;
    std::unique_ptr<ShellServices> shell_;
    std::unique_ptr<AutomationHooks> automation_;
    std::unique_ptr<InterfaceEvents> events_ = std::make_unique<InterfaceEvents>();
};

}  // namespace quillo::platform
