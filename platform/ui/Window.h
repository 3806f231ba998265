// Window: the base of everything on the screen — dialogs, the task bar, soft-key bars, menus,
// message boxes and the controls inside dialogs. A window has a handle that other threads may post
// to, a rectangle, a text, enabled and visible states, and a message handler: OnMessage answers the
// messages a window cares about and lets the others fall through to DefaultHandling.
//
// Windows are owned by the code that makes them (a dialog object on its caller's stack, the
// controls by their dialog); the WindowSystem knows them by handle while they exist, and a window
// reaches the system through System() while it is created. A window that
// is destroyed, or whose object goes away, no longer receives anything, and messages posted to it
// are dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Message.h"

namespace quillo::platform {

class WindowSystem;

// What kind of window this is, for the window system's routing and for the automation dump.
enum class WindowKind : std::uint8_t {
    kDialog,
    kMessageBox,
    kMenuBar,
    kTaskBar,
    kMenuPopup,
    kControl,
    kOther,
};

// Where a top-level window sits in the stacking: ordinary windows, then the task bar above them,
// then open menus, and the lock screen above everything.
enum class WindowBand : std::uint8_t { kNormal, kTaskBar, kPopup, kLock };

// The canvas a paint handler draws with, over the window's own area (0, 0 is the window's top-left).
struct PaintSession {
    Canvas canvas;
    Rect area;  // the window's client rectangle
};

class Window {
public:
    Window();
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // 0 until the window is created, and again after it is destroyed.
    WindowHandle Handle() const { return handle_; }
    // The window system the window lives on; nothing before it is created and after it is
    // destroyed. Windows reach the system this way, never through a global.
    WindowSystem* System() const { return system_; }
    bool IsCreated() const { return handle_ != 0; }

    virtual WindowKind Kind() const { return WindowKind::kOther; }
    // The class name FindWindow looks for: "Dialog" for dialogs, "Tray" for the task bar.
    virtual std::u16string_view ClassName() const { return u"Window"; }

    // A control's parent is its dialog; a top-level window has none.
    Window* Parent() const { return parent_; }
    // The window a top-level window was opened over (its modal owner, a soft-key bar's dialog).
    Window* Owner() const { return owner_; }
    // The top-level window this window belongs to (itself for a top-level one).
    Window* TopLevel();
    bool IsTopLevel() const { return parent_ == nullptr; }

    // A control's id within its dialog; -1 for none.
    int Id() const { return id_; }

    // The rectangle in screen pixels, in the parent's pixels, and the client area (0, 0, w, h).
    Rect ScreenRect() const;
    Rect RectInParent() const { return rect_; }
    Rect ClientRect() const { return {0, 0, rect_.Width(), rect_.Height()}; }
    // Moves and sizes the window (for a control: in its parent's pixels). With repaint the window
    // is invalidated; the screen shows the new place at the next update.
    void Move(const Rect& rect, bool repaint = true);

    const std::u16string& Text() const { return text_; }
    void SetText(std::u16string_view text);

    bool IsEnabled() const { return enabled_; }
    void Enable(bool enabled);
    bool IsVisible() const { return visible_; }
    void Show(bool visible);
    // Visible and every parent visible.
    bool IsShown() const;

    // Marks the whole window to be painted again; with erase, the background is erased first
    // (kMsgEraseBackground). Painting happens when the loop is idle, or at once with Update.
    void Invalidate(bool erase = true);
    // Paints the window now if it needs it and puts the result on the screen.
    void Update();
    // After drawing into the window (BeginPaint) outside a paint: puts the parts `clientRects` (in
    // the window's own pixels) on the screen, and only those when nothing else changed.
    void UpdateArea(std::span<const Rect> clientRects);
    bool NeedsPaint() const { return needsPaint_; }
    // For a kMsgPaint handler: the canvas over this window.
    PaintSession BeginPaint();

    // Delivers a message at once and gives its answer (0 when the window is not created).
    std::intptr_t Send(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    // Queues a message for this window (see Post).
    bool PostMessage(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) const;
    // What another thread posts to this window through; it fails once the window is gone (and
    // posts nothing before the window is created).
    MessagePoster Poster() const;

    // Timers on the device clock: kMsgTimer with the id every period. Setting an id again restarts
    // it with the new period.
    bool SetTimer(int id, std::uint32_t periodMs);
    bool KillTimer(int id);

    // Hot keys: while registered, a press of the key reaches this window as kMsgHotKey, whatever
    // window has the focus. Fails when any window holds the key already.
    bool RegisterHotKey(int id, int modifiers, int key);
    bool UnregisterHotKey(int id);

    bool HasFocus() const;
    void SetFocus();

    const std::vector<Window*>& Children() const { return children_; }
    // The child with the control id, or nothing.
    Window* ChildById(int id) const;

    // Facts about the window's own state for the automation dump, as key and value (the reader
    // window adds its page position, for instance). Nothing by default.
    virtual void DescribeState(std::vector<std::pair<std::string, std::string>>&) const {}

    // Whether the window can take the focus by keys and taps.
    virtual bool IsFocusable() const { return false; }
    // The colour the default erase fills with.
    virtual Color BackgroundColor() const { return kWhite; }

protected:
    // Top-level windows: the window inside that had the focus last (nothing when none did).
    Window* LastFocusedChild() const { return lastFocus_; }
    // The window's own handling: an answer, or nothing for the default handling.
    virtual std::optional<std::intptr_t> OnMessage(const Message&) { return std::nullopt; }
    // What a message does when the window does not answer it: erasing fills the background,
    // painting calls Paint, and so on.
    virtual std::intptr_t DefaultHandling(const Message& message);
    // The default paint: draws the window's look into its canvas.
    virtual void Paint(Canvas&) {}

private:
    // The window system's rooms keep the window's place in the tree, the stacking, the focus and
    // the painting state.
    friend class WindowSystem;
    friend class InputRouter;
    friend class ScreenCompositor;

    WindowSystem* system_ = nullptr;
    WindowHandle handle_ = 0;
    Window* parent_ = nullptr;
    Window* owner_ = nullptr;
    std::vector<Window*> children_;
    Rect rect_{};
    std::u16string text_;
    int id_ = -1;
    bool enabled_ = true;
    bool visible_ = true;
    bool needsPaint_ = false;
    bool needsErase_ = false;
    WindowBand band_ = WindowBand::kNormal;
    Bitmap backing_;             // top-level windows: what the window looks like
    Window* lastFocus_ = nullptr;  // top-level windows: the window inside that last had the focus
};

// True when `window` is `ancestor` or one of its children, at any depth; false for a null window.
bool IsInside(const Window* window, const Window* ancestor);

}  // namespace quillo::platform
