// Dialog: a modal window made from a dialog template, with the template's controls. RunModal
// opens it over a window (or over the active window of a window system) and runs a nested loop
// until EndDialog; the result comes back to the caller (−1 when the dialog cannot be made).
//
// The dialog owns the skeleton every dialog of the program shares, described by a DialogShape:
// on kMsgInitDialog it sets itself up with the shell (full-screen size, done button) and gets its
// soft-key bar, ending at once with Cancel when either fails; then OnOpen fills the controls and
// the focus goes to the shape's control. OK runs OnOk, Cancel OnCancel (both end the dialog by
// default), every other command OnCommand. A derived dialog therefore holds only its own controls
// and answers; it may still answer any message itself in OnMessage. What is left is the default
// dialog handling: Up and Down move the focus, Action sends OK, Back and a close request send
// Cancel, a Back key the soft-key bar hands over reaches the focused control, and a dialog given
// the focus passes it to its control.
//
// After kMsgInitDialog the dialog asks the shell to set it up once more with the done button, the
// full-screen size and the input panel lowered, as every dialog of the program does; the dialog is
// shown then. When it ends, the window below it gets the focus back before it hears kMsgDestroy.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Window.h"

namespace quillo::platform {

class MenuBar;
class WindowSystem;

// What a dialog is besides its own controls and answers.
struct DialogShape {
    int templateId = 0;
    // The soft-key bar from the resources; 0 for a dialog that sets itself up.
    int menuBarId = 0;
    // The control that has the focus when the dialog opens; -1 for the first that can take it.
    int focusId = -1;
    // The Back key reaches the focused control (an edit deletes before its caret) rather than
    // cancelling the dialog at once.
    bool backKeyToFocus = false;
};

// Where a full-screen dialog's template is laid out across its window: a column centred in the
// width, kept off both edges, and never wider than a readable 640 pixels, so that on a large
// window the controls keep their shape instead of spreading over the screen.
inline constexpr int kDialogMaxContentWidth = 640;
inline constexpr int kDialogMinMargin = 6;
struct DialogColumn {
    int left = 0;
    int width = 0;
};
DialogColumn ContentColumn(int clientWidth);

class Dialog : public Window {
public:
    // A dialog with the shared skeleton; the template comes from the window system's resources
    // when the dialog runs.
    explicit Dialog(const DialogShape& shape);
    // A bare dialog, without the skeleton: its class answers kMsgInitDialog and every command
    // itself (a dialog of the tools or the tests that sets itself up its own way).
    explicit Dialog(int templateId);
    // A bare dialog over a template of the caller's own (it must outlive the dialog).
    explicit Dialog(const DialogTemplate& dialogTemplate);
    ~Dialog() override;

    WindowKind Kind() const override { return WindowKind::kDialog; }
    std::u16string_view ClassName() const override { return u"Dialog"; }
    bool IsFocusable() const override { return true; }

    // Runs over the owner, which must be a created window; −1 without one.
    int RunModal(Window* owner, std::intptr_t parameter = 0);
    // Runs over the system's active window (the program's first window, a test's dialog).
    int RunModal(WindowSystem& system, std::intptr_t parameter = 0);
    // Ends the dialog's loop with the result; the dialog closes when its handler returns.
    void EndDialog(int result);
    bool HasEnded() const { return ended_; }
    bool IsRunning() const { return running_; }

    int TemplateId() const;
    const DialogTemplate* Template() const;

    // ---- Controls
    Control* ControlById(int id) const;
    template <class T>
    T* ControlAs(int id) const {
        return dynamic_cast<T*>(ControlById(id));
    }
    std::u16string ControlText(int id) const;
    void SetCellText(int id, std::u16string_view text);
    // The control's text as a signed decimal number; nothing when it is not one (or out of range).
    std::optional<int> ControlNumber(int id) const;
    void SetControlNumber(int id, int value);
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);
    void EnableControl(int id, bool enabled);
    void FocusControl(int id);
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
    // Adds a control made at run time, at a place in pixels. Only while the dialog runs.
    Control* AddControl(std::unique_ptr<Control> control, const Rect& rect, int id);

    // ---- Layout
    const Font& DialogFont() const;
    // The dialog font's average character width and height: the two dialog base units.
    Point BaseUnits() const;
    // A template rectangle in pixels for the dialog's current layout. Sized to the full screen,
    // the template's width is spread over the dialog's content column (ContentColumn; never
    // narrowed below the template's own width).
    Rect ToPixels(int x, int y, int cx, int cy) const;
    // Puts the template's controls where the template says, for the dialog's current size.
    void LayOutFromTemplate();

    // ---- Shell set-up (Shell.h)
    bool IsSizedToFullScreen() const { return sizedFullScreen_; }
    bool HasDoneButton() const { return doneButton_; }
    void SetSizedToFullScreen(bool sized) { sizedFullScreen_ = sized; }
    void SetDoneButton(bool shown);
    MenuBar* GetMenuBar() const;

    // ---- Focus
    // Moves the focus to the next (or previous) control that can take it, wrapping round.
    bool MoveFocus(bool forward);
    Control* FirstFocusable() const;

    // Hands a Back key that the soft-key bar passed over (as a hot-key message) to the control
    // with the focus, where an edit deletes the character before its caret; anywhere else the
    // dialog is cancelled. False when the message is not the Back key or the dialog is not active.
    bool PassBackKeyToFocus(const Message& hotKeyMessage);

protected:
    std::intptr_t DefaultHandling(const Message& message) override;

    // ---- The skeleton's hooks.
    // Fills the controls once the dialog is set up with its bar; false ends it with Cancel.
    virtual bool OnOpen() { return true; }
    virtual void OnOk() { EndDialog(kIdOk); }
    virtual void OnCancel() { EndDialog(kIdCancel); }
    // Any other command: a soft-key menu item, or a control's notification (code not 0).
    virtual void OnCommand(int /*id*/, int /*code*/) {}

private:
    int Run(WindowSystem& system, Window* owner, std::intptr_t parameter);
    std::intptr_t Open();
    void CreateControls();
    Rect NominalRect() const;

    int templateId_ = 0;
    int menuBarId_ = 0;
    int focusId_ = -1;
    bool backKeyToFocus_ = false;
    bool skeleton_ = false;
    const DialogTemplate* ownTemplate_ = nullptr;
    // The window system the dialog runs on, known from the start of RunModal: the template and
    // the dialog font come from it before the dialog is created.
    WindowSystem* host_ = nullptr;
    std::vector<std::unique_ptr<Control>> controls_;
    bool ended_ = false;
    bool running_ = false;
    int result_ = 0;
    bool sizedFullScreen_ = false;
    bool doneButton_ = false;
};

}  // namespace quillo::platform
