// The window system: one per process, on the UI thread, over one Device. It keeps the windows and
// their stacking, the message queue (Post may be called from any thread and wakes the loop), the
// timers on the device clock, the hot keys, the focus and the modal stack, routes the device's
// input to the window it belongs to, paints windows that need it and puts them together on the
// screen.
//
// The loop runs nested: a modal dialog, a message box and an open menu each run RunUntil until
// they end, and every loop delivers posted messages, timer ticks and paints to all windows, so the
// reader window below a dialog still gets its clock tick.
//
// Input routing, in order: while the device is locked, the lock screen takes every key and tap; a
// registered hot key goes to its window; an open menu takes keys and
// taps; the soft keys (F1, F2) and the Back key go to the active window's soft-key bar; every
// other key goes to the window with the focus, and what the focused control does not use the
// dialog turns into focus moves (Up, Down), OK (Action) and Cancel (Back).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Device.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Message.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Window.h"

namespace quillo::platform {

class LockScreen;
class Menu;
class MenuBar;
class MenuSession;
class TaskBar;
struct ScreenModel;

// Shell services a test can make fail, to reach the program's failure paths.
enum class ShellOperation : std::uint8_t { kInitDialog, kCreateMenuBar };

class WindowSystem {
public:
    explicit WindowSystem(Device& device, const ResourceCatalog& resources = ResourceCatalog{});
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // The window system of the process, or nothing before one is made.
    static WindowSystem* Current();

    Device& GetDevice() const { return device_; }
    const ResourceCatalog& Resources() const { return resources_; }
    // The whole screen, and the part between the task bar and the soft-key bar that a window
    // sized to the full screen fills.
    Rect ScreenBounds() const;
    Rect WorkArea() const;
    Rect SoftKeyBarRect() const;

    // ---- Windows
    bool CreateTopLevel(Window& window, Window* owner, const Rect& rect, WindowBand band = WindowBand::kNormal);
    bool CreateChild(Window& window, Window& parent, const Rect& rect, int id);
    // Sends kMsgDestroy to the window and then to its children, and forgets them all. Timers, hot
    // keys and the focus they held go with them.
    void DestroyWindow(Window& window);
    Window* FromHandle(WindowHandle handle) const;
    // The first top-level window with this class name and title.
    Window* FindWindow(std::u16string_view className, std::u16string_view title) const;
    // Top-level windows, bottom to top.
    const std::vector<Window*>& TopLevelWindows() const { return topLevels_; }
    // Puts a top-level window right above another one (a soft-key bar above its dialog).
    void PlaceAbove(Window& window, Window& below);

    // ---- Messages
    // Safe from any thread. False when the window does not exist; a message whose window is gone
    // by the time it is delivered is dropped.
    bool Post(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    std::intptr_t Send(Window& window, std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    std::size_t PendingMessages() const;

    // ---- Loops
    // Runs the loop until `done` says so; checked after every message, tick and input event.
    void RunUntil(const std::function<bool()>& done);
    // Does everything that waits without waiting for input: posted messages, automation steps, due
    // timers, painting. For tests and for long work that wants the screen current.
    void ProcessPending();

    // ---- Modal stack: dialogs and message boxes being run, the active one on top.
    Window* ActiveWindow() const { return modal_.empty() ? nullptr : modal_.back(); }
    const std::vector<Window*>& ModalStack() const { return modal_; }
    void PushModal(Window& window);
    void PopModal(Window& window);

    // ---- Focus
    Window* Focus() const { return focus_; }
    // Moves the focus: kMsgKillFocus to the window that had it, then kMsgSetFocus to the new one.
    void SetFocus(Window* window);
    // Gives the focus back to a top-level window: to the window inside it that had it last, or to
    // the window itself.
    void Activate(Window& topLevel);

    // ---- Timers on the device clock
    bool SetTimer(Window& window, int id, std::uint32_t periodMs);
    bool KillTimer(Window& window, int id);
    // Milliseconds until the next timer is due (0 when one is due now), or nothing without timers.
    std::optional<std::uint64_t> NextTimerDelay() const;

    // ---- Hot keys
    bool RegisterHotKey(Window& window, int id, int modifiers, int key);
    bool UnregisterHotKey(Window& window, int id);
    // Frees the key from whichever window holds it, for a program that must take a key the shell
    // holds. True when a registration was removed.
    bool ReleaseHotKey(int modifiers, int key);
    // The window holding the key, or nothing.
    Window* HotKeyHolder(int modifiers, int key) const;

    // ---- Menus
    // Runs a pop-up menu for `owner` until an item is chosen or the menu is cancelled; gives the
    // chosen command (also sent to the owner as kMsgCommand) or 0. The menu opens upwards from the
    // anchor's top edge, aligned to its right edge (or its left edge with alignLeft).
    // A soft-key bar that opened the menu is told when it closes.
    int TrackMenu(Menu& menu, Window& owner, const Rect& anchor, bool alignLeft = false, MenuBar* source = nullptr);
    // Opens the menu without waiting for it to close (the automation's way in); the session stays
    // open until a key, a tap or ChooseMenuPath closes it. Nothing when a menu is open already.
    MenuSession* BeginMenu(Menu& menu, Window& owner, const Rect& anchor, bool alignLeft, MenuBar* source = nullptr);
    // The open menu, or nothing.
    MenuSession* OpenMenu() const;
    // Chooses an item of the active window's soft-key menu by the texts of the path (pop-up texts
    // first, the item last), as a user would: the owner sees the menu open and close and then gets
    // the command, which is posted. When a menu is open, the path is followed from its top. False
    // when the path does not lead to an enabled item; the menu is then closed.
    bool ChooseMenuPath(const std::vector<std::u16string>& path);

    // ---- Soft-key bars: owned by the window system, destroyed with the window they belong to.
    MenuBar* AttachMenuBar(Window& owner, std::unique_ptr<MenuBar> bar);
    MenuBar* MenuBarOf(const Window& owner) const;

    // ---- Screen size
    // Asks the device for another screen size (see Device::ResizeScreen) and, when it takes it,
    // re-sizes the windows as ScreenResized does. False when the device refused.
    bool ResizeScreen(int width, int height);
    // The screen has changed size: the task bar, the soft-key bars, the dialogs sized to the full
    // screen (laid out again from their templates) and the message boxes take the new size, an
    // open menu is closed, and then every top-level window hears kMsgDisplayChange. Everything is
    // painted again at the next update.
    void ScreenResized();

    // ---- Shell
    TaskBar& GetTaskBar() { return *taskBar_; }
    // Tells the task bar that the active window or its title changed.
    void ActiveTitleChanged();
    void SetShellFailure(ShellOperation operation, bool fail);
    bool ShellFails(ShellOperation operation) const;
    // Locks the device: the lock screen covers the whole screen and takes every key and tap until
    // the unlock gesture; timers, posted messages and painting go on underneath. A close request
    // (the desktop window's close button) still reaches the program. Locking a locked device does
    // nothing.
    void Lock();
    void Unlock();
    bool IsLocked() const { return lockScreen_ != nullptr; }

    // ---- Painting
    // Paints the window (and its children) if it needs painting.
    void PaintWindow(Window& window);
    // Paints what needs it, puts every visible window on the screen and presents it.
    void UpdateScreen();
    void MarkScreenDirty() { screenDirty_ = true; }

    // ---- Fonts
    // The shell's font (StockDialogFont) and its bold form: bars, menus, message boxes, dialogs.
    const Font& SystemFont() const { return systemFont_; }
    const Font& BoldSystemFont() const { return boldFont_; }
    // A realised font for a description, kept for the life of the window system.
    const Font& GetFont(const LogFont& description);

    // ---- Wait cursor: a busy mark in the middle of the screen while the count is above zero.
    void BeginWait();
    void EndWait();
    bool IsWaiting() const { return waitCount_ > 0; }

    // ---- Automation
    // Runs the step on the UI thread at the top of the innermost loop, as if it were input. Safe
    // from any thread.
    void PostAutomation(std::function<void()> step);
    // The screen as a model: windows, controls, an open menu, a message box.
    ScreenModel Describe() const;

    // The device's keys currently routed. Exposed for the soft-key bar and message boxes.
    void RouteInput(const InputEvent& event);

private:
    struct Timer {
        WindowHandle window;
        int id;
        std::uint32_t period;
        std::uint64_t due;
    };
    struct HotKey {
        WindowHandle window;
        int id;
        int modifiers;
        int key;
    };

    bool Register(Window& window, Window* parent, Window* owner, const Rect& rect);
    void Forget(Window& window);
    void Destroy(Window& window, bool notify);
    friend class Window;
    bool DeliverOnePosted();
    bool RunOneAutomation();
    bool FireDueTimers();
    bool PaintAll();
    bool PaintTree(Window& window, bool force);
    void Compose();
    void DrawWaitMark(Bitmap& screen) const;
    void RouteKeyDown(int key);
    void RouteText(const std::u16string& text);
    void RouteTap(int x, int y);
    void RouteClose();
    Window* TopLevelAt(int x, int y) const;
    Window* DeepestChildAt(Window& topLevel, int x, int y) const;
    void DropMenu();
    // Lets go of a menu that has closed and that no loop waits for.
    void ReleaseClosedMenu();

    friend class MenuSession;

    Device& device_;
    ResourceCatalog resources_;  // a few spans over static tables: cheap to keep by value

    // The queue and the set of live handles are shared with Post on other threads.
    mutable std::mutex queueMutex_;
    std::deque<Message> queue_;
    std::deque<std::function<void()>> automation_;
    std::unordered_set<WindowHandle> liveHandles_;

    std::vector<Window*> topLevels_;
    std::vector<Window*> modal_;
    Window* focus_ = nullptr;
    WindowHandle nextHandle_ = 1;
    std::vector<Timer> timers_;
    std::vector<HotKey> hotKeys_;
    std::unique_ptr<MenuSession> menu_;
    std::vector<std::unique_ptr<MenuBar>> menuBars_;
    std::unordered_map<WindowHandle, Window*> windows_;
    std::unique_ptr<TaskBar> taskBar_;
    std::unique_ptr<LockScreen> lockScreen_;
    bool failInitDialog_ = false;
    bool failCreateMenuBar_ = false;
    bool screenDirty_ = true;
    int waitCount_ = 0;
    // After a key press went to a hot key, the character it types is not typed.
    char16_t swallowText_ = 0;

    Font systemFont_;
    Font boldFont_;
    // A deque, so that the fonts handed out stay where they are as more are made.
    std::deque<std::pair<LogFont, Font>> fonts_;
};

}  // namespace quillo::platform
