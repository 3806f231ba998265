// Dialog: a modal window made from a dialog template, with the template's controls. RunModal
// opens it over the active window and runs a nested loop until EndDialog; the result comes back
// to the caller (−1 when the dialog cannot be made). The dialog's own class answers kMsgInitDialog
// and the commands of its controls and soft keys in OnMessage; what it leaves is the default
// dialog handling: Up and Down move the focus, Action sends OK, Back and a close request send
// Cancel, and a dialog given the focus passes it to its control.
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

class Dialog : public Window {
public:
    // The template comes from the window system's resources when the dialog runs.
    explicit Dialog(int templateId);
    // A template of the caller's own (it must outlive the dialog).
    explicit Dialog(const DialogTemplate& dialogTemplate);
    ~Dialog() override;

    WindowKind Kind() const override { return WindowKind::kDialog; }
    std::u16string_view ClassName() const override { return u"Dialog"; }
    bool IsFocusable() const override { return true; }

    int RunModal(Window* owner = nullptr, std::intptr_t parameter = 0);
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
    // the template's width is spread over the whole screen width (never narrowed).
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

protected:
    std::intptr_t DefaultHandling(const Message& message) override;

private:
    void CreateControls();
    Rect NominalRect() const;

    int templateId_ = 0;
    const DialogTemplate* ownTemplate_ = nullptr;
    std::vector<std::unique_ptr<Control>> controls_;
    bool ended_ = false;
    bool running_ = false;
    int result_ = 0;
    bool sizedFullScreen_ = false;
    bool doneButton_ = false;
};

}  // namespace quillo::platform
