// The shell: the task bar at the top of the screen, the soft-key bar of each window at the bottom,
// the area between them that a window sized to the full screen fills, the screen's size and what a
// change of it does to the windows, and the shell operations a test can make fail.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/Theme.h"
#include "platform/gfx/Canvas.h"

namespace quillo::platform {

class Device;
class MenuBar;
class TaskBar;
class Window;
class WindowSystem;

// Shell services a test can make fail, to reach the program's failure paths.
enum class ShellOperation : std::uint8_t { kInitDialog, kCreateMenuBar };

class ShellServices {
public:
    ShellServices(WindowSystem& system, Device& device);
    ~ShellServices();
    ShellServices(const ShellServices&) = delete;
    ShellServices& operator=(const ShellServices&) = delete;

    // Makes the task bar; the window system calls it once its parts exist.
    void Open();
    // Lets go of the bars without messages, when the system goes.
    void Close();

    // ---- Screen
    // The whole screen, the part between the task bar and the soft-key bar that a window sized to
    // the full screen fills, and the soft-key bar's place.
    Rect ScreenBounds() const;
    Rect WorkArea() const;
    Rect SoftKeyBarRect() const;
    // Asks the device for another screen size (see Device::ResizeScreen) and, when it takes it,
    // re-sizes the windows as ScreenResized does. False when the device refused.
    bool ResizeScreen(int width, int height);
    // The screen has changed size: the task bar, the soft-key bars, the dialogs sized to the full
    // screen (laid out again from their templates) and the message boxes take the new size, an
    // open menu is closed, and then every top-level window hears kMsgDisplayChange. Everything is
    // painted again at the next update.
    void ScreenResized();

    // ---- The bars' colours, the theme's until the program gives others; both bars are painted
    // again when they change.
    const theme::BarColors& Bars() const { return barColors_; }
    void SetBarColors(const theme::BarColors& colors);

    // ---- Task bar
    TaskBar& GetTaskBar() { return *taskBar_; }
    // Tells the task bar that the active window or its title changed.
    void ActiveTitleChanged();

    // ---- Soft-key bars: owned by the shell, destroyed with the window they belong to.
    MenuBar* AttachMenuBar(Window& owner, std::unique_ptr<MenuBar> bar);
    MenuBar* MenuBarOf(const Window& owner) const;
    // Destroys the bars of a window that is being destroyed.
    void DestroyBarsOf(Window& owner, bool notify);

    // ---- Failures a test asks for
    void SetFailure(ShellOperation operation, bool fail);
    bool Fails(ShellOperation operation) const;

private:
    void ResizeDialogs();

    WindowSystem& system_;
    Device& device_;
    std::unique_ptr<TaskBar> taskBar_;
    std::vector<std::unique_ptr<MenuBar>> menuBars_;
    theme::BarColors barColors_;
    bool failInitDialog_ = false;
    bool failCreateMenuBar_ = false;
};

}  // namespace quillo::platform
