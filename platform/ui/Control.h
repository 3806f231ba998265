// Control: the base of the controls inside a dialog. A control has an id, a kind and style bits
// from its template, may take the focus, says which keys it uses itself while it has the focus
// (the rest go to its dialog: focus moves, OK, Cancel), and tells its dialog what the user did
// with kMsgCommand notifications. Each control can describe itself for the automation dump.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/gfx/Font.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Window.h"

namespace quillo::platform {

class Dialog;
struct ControlModel;

class Control : public Window {
public:
    explicit Control(ControlKind kind, std::uint32_t style = 0);

    WindowKind Kind() const override { return WindowKind::kControl; }
    std::u16string_view ClassName() const override;
    ControlKind Type() const { return kind_; }
    std::uint32_t Style() const { return style_; }
    bool HasStyle(std::uint32_t bits) const { return (style_ & bits) == bits; }

    // Controls that take the focus do so when enabled, shown and not marked kStyleNoTabStop.
    bool IsFocusable() const override;
    // True for the keys this control uses itself while it has the focus.
    virtual bool WantsKey(int) const { return false; }

    // What the automation dump shows of the control.
    virtual void Describe(ControlModel& model) const;

    // The font the control draws with: its own, or its dialog's.
    const Font& GetFont() const;
    void SetFont(const Font& font);
    void SetFont(const LogFont& description) { SetFont(Font(description)); }
    void ResetFont();

    // The up-down bound to this control, if any.
    Control* Spinner() const { return spinner_; }
    void SetSpinner(Control* spinner) { spinner_ = spinner; }

    Dialog* ParentDialog() const;

    // Where the control's template put it (dialog units), for laying it out again; -1 for a
    // control made at run time.
    int TemplateIndex() const { return templateIndex_; }
    void SetTemplateIndex(int index) { templateIndex_ = index; }

protected:
    // Sends kMsgCommand with the notification code to the dialog.
    void Notify(int code);
    std::intptr_t DefaultHandling(const Message& message) override;
    virtual void OnKey(int) {}
    virtual void OnChar(char16_t) {}
    virtual void OnTap(int, int) {}
    // Whether this kind ever takes the focus.
    virtual bool TakesFocus() const { return false; }

    // The control's frame: a thin border, or the thick focus frame; filled inside.
    void DrawFrame(Canvas& canvas, const Rect& rect, Color fill) const;
    // A scroll bar's thumb in the track: as long as the part shown of `count` lines, where that part
    // starts (`first`), and never shorter than a few pixels so that it stays visible.
    static void DrawScrollThumb(Canvas& canvas, const Rect& track, int first, int shown, int count);
    Color TextColor() const;
    // Draws text vertically centred in the rectangle, starting at its left edge.
    void DrawTextCentredVertically(Canvas& canvas, const Rect& rect, std::u16string_view text, Color color) const;

private:
    ControlKind kind_;
    std::uint32_t style_;
    std::optional<Font> font_;
    Control* spinner_ = nullptr;
    int templateIndex_ = -1;
};

// The name the automation dump gives each kind: "label", "checkbox", "edit", "list", "updown",
// "listview", "preview", "icon".
const char* ControlKindName(ControlKind kind);

}  // namespace quillo::platform
