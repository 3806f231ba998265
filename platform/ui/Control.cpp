/*
 * Supplies what the dialog controls share: turning window messages into the OnKey, OnChar and
 * OnTap hooks, reporting changes, choosing a font and drawing frames, text and scroll thumbs. A
 * derived control handles its input in a hook and calls Notify, which sends the dialog a command
 * and, for value changes, also informs the interface events.
 */
#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/ui/Dialog.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/Theme.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

Control::Control(ControlKind kind, std::uint32_t style) : kind_(kind), style_(style) {}

std::u16string_view Control::ClassName() const {
    switch (kind_) {
        case ControlKind::kLabel: return u"label";
        case ControlKind::kCheckBox: return u"checkbox";
        case ControlKind::kEdit: return u"edit";
        case ControlKind::kListBox: return u"list";
        case ControlKind::kUpDown: return u"updown";
        case ControlKind::kListView: return u"listview";
        case ControlKind::kPreview: return u"preview";
        case ControlKind::kIcon: return u"icon";
    }
    return u"control";
}

const char* ControlKindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::kLabel: return "label";
        case ControlKind::kCheckBox: return "checkbox";
        case ControlKind::kEdit: return "edit";
        case ControlKind::kListBox: return "list";
        case ControlKind::kUpDown: return "updown";
        case ControlKind::kListView: return "listview";
        case ControlKind::kPreview: return "preview";
        case ControlKind::kIcon: return "icon";
    }
    return "control";
}

bool Control::IsFocusable() const {
    // Checked afresh on each call, so disabling or hiding a control takes it out of the dialog's
    // focus order at once.
    return TakesFocus() && !(style_ & kStyleNoTabStop) && IsEnabled() && IsShown() && IsCreated();
}

// Fills in the common part; a derived control calls this first and then adds its own fields, as
// CheckBox does with checked.
void Control::Describe(ControlModel& model) const {
    model.id = Id();
    model.kind = ControlKindName(kind_);
    model.text = Text();
    model.enabled = IsEnabled();
    model.visible = IsShown();
    model.focus = HasFocus();
    model.rect = ScreenRect();
    model.hasSpinner = Spinner() != nullptr;
}

const Font& Control::GetFont() const {
    // The control's own font wins, then the dialog's, then the system font. The empty static font
    // gives the returned reference something to refer to before the control has a window system.
    if (font_) return *font_;
    if (Dialog* dialog = ParentDialog()) return dialog->DialogFont();
    WindowSystem* system = System();
    static const Font none;
    return system ? system->Fonts().SystemFont() : none;
}

void Control::SetFont(const Font& font) {
    font_ = font;
    Invalidate(true);
}

void Control::ResetFont() {
    font_.reset();
    Invalidate(true);
}

// Null when there is no parent or the parent is not a dialog.
Dialog* Control::ParentDialog() const { return dynamic_cast<Dialog*>(Parent()); }

void Control::Notify(int code) {
    // The dialog is told first; the id and code share wParam, and lParam carries the control's
    // handle.
    if (Window* parent = Parent()) parent->Send(kMsgCommand, MakeCommandParam(Id(), code), static_cast<std::intptr_t>(Handle()));
    // What the user changed is news for a voice that tells it; the focus moving is told apart.
    const bool valueChanged = code == kNotifyClicked || code == kNotifySelectionChanged || code == kNotifyEditChanged ||
                              code == kNotifyScrolled || code == kNotifyItemChanged;
    if (WindowSystem* system = System(); system && valueChanged) system->Events().Tell(InterfaceChange::kValue, this);
}

std::intptr_t Control::DefaultHandling(const Message& message) {
    switch (message.id) {
        case kMsgKeyDown: OnKey(static_cast<int>(message.wParam)); return 0;
        case kMsgChar: OnChar(static_cast<char16_t>(message.wParam)); return 0;
        // The tap position is packed as two signed halves, x low and y high, so negative
        // coordinates survive.
        case kMsgTap: OnTap(SignedLowWord(message.lParam), SignedHighWord(message.lParam)); return 0;
        case kMsgSetFocus:
        case kMsgKillFocus:
            Invalidate(false);
            // The dialog hears of it, as a file list that holds a key only while it has the focus needs.
            Notify(message.id == kMsgSetFocus ? kNotifySetFocus : kNotifyKillFocus);
            return 0;
        case kMsgEnable: Invalidate(false); return 0;
        default: return Window::DefaultHandling(message);
    }
}

void Control::DrawFrame(Canvas& canvas, const Rect& rect, Color fill) const {
    const bool enabled = IsEnabled();
    canvas.FillRect(rect, enabled ? fill : theme::kDisabledFill);
    if (HasFocus()) {
        canvas.FrameRect(rect, theme::kFocus, theme::kFocusWidth);
    } else {
        canvas.FrameRect(rect, enabled ? theme::kBorder : theme::kDisabledBorder, 1);
    }
}

void Control::DrawScrollThumb(Canvas& canvas, const Rect& track, int first, int shown, int count) {
    // Also keeps the divisions below from dividing by zero.
    if (count <= 0) return;
    const int thumbTop = track.top + track.Height() * first / count;
    const int thumbBottom = track.top + track.Height() * std::min(count, first + shown) / count;
    canvas.FillRect({track.left, thumbTop, track.right, std::max(thumbBottom, thumbTop + 6)}, theme::kScrollThumb);
}

Color Control::TextColor() const { return IsEnabled() ? theme::kText : theme::kGrayText; }

void Control::DrawTextCentredVertically(Canvas& canvas, const Rect& rect, std::u16string_view text, Color color) const {
    const Font& font = GetFont();
    canvas.SetBackgroundMode(BackgroundMode::kTransparent);
    canvas.SetTextColor(color);
    // A 13-pixel font in a 20-pixel rectangle starts 3 pixels down.
    canvas.DrawText(font, {rect.left, rect.top + (rect.Height() - font.Height()) / 2}, text);
}

}  // namespace quillo::platform
