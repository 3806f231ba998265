/*
 * Builds a window from a dialog template, runs it modally and returns a result. RunModal leads to
 * Run, which creates the window and its controls, sends kMsgInitDialog and then turns a nested
 * event loop until EndDialog sets ended_ or the window is gone. Template positions are in dialog
 * units, which ToPixels converts with the size of the dialog's font. A dialog made from a
 * DialogShape also has its opening, OK, Cancel and other commands routed to the OnOpen, OnOk,
 * OnCancel and OnCommand hooks.
 */
#include "platform/ui/Dialog.h"

#include <algorithm>
#include <utility>

#include "platform/Keys.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MenuSession.h"
#include "platform/ui/Shell.h"
#include "platform/ui/UpDown.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

namespace {

// a × b ÷ c rounded to the nearest whole number, as the dialog-unit conversion has it.
int MulDivRounded(int a, int b, int c) {
    if (c == 0) return 0;
    // 64 bits hold the product of two ints. Half the divisor is added away from zero: 5 × 6 ÷ 4
    // gives 32 / 4 = 8, and -5 × 6 ÷ 4 gives -8.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

Dialog::Dialog(int templateId) : templateId_(templateId) {}

Dialog::Dialog(const DialogShape& shape)
    : templateId_(shape.templateId),
      menuBarId_(shape.menuBarId),
      focusId_(shape.focusId),
      backKeyToFocus_(shape.backKeyToFocus),
      skeleton_(true) {}

// Only the address is kept, so the template must outlive the dialog.
Dialog::Dialog(const DialogTemplate& dialogTemplate)
    : templateId_(dialogTemplate.id), ownTemplate_(&dialogTemplate) {}

Dialog::~Dialog() {
    // The controls go first, while the dialog can still let go of them.
    controls_.clear();
}

int Dialog::TemplateId() const { return templateId_; }

const DialogTemplate* Dialog::Template() const {
    // A template given directly wins over the catalog, which can be searched only once Run has set
    // host_.
    if (ownTemplate_) return ownTemplate_;
    return host_ ? host_->Resources().FindDialog(templateId_) : nullptr;
}

const Font& Dialog::DialogFont() const {
    // host_ rather than System(), since Run measures the dialog before its window exists.
    WindowSystem* system = host_;
    static const Font none;
    if (!system) return none;
    const DialogTemplate* t = Template();
    // "System" names the device's stock font, whatever size the template gives it, so that every
    // dialog shows the same clear 13-pixel text.
    if (!t || t->fontFace.empty() || t->fontFace == u"System") return system->Fonts().SystemFont();
    LogFont description = StockDialogFont();
    description.faceName = std::u16string(t->fontFace.substr(0, LogFont::kMaxFaceName));
    // Points to pixels at the device's resolution: 9 points at 96 dpi give a height of -12.
    description.height = -MulDivRounded(t->fontPoints, system->GetDevice().Profile().dpi, 72);
    return system->Fonts().GetFont(description);
}

Point Dialog::BaseUnits() const {
    const Font& font = DialogFont();
    static constexpr std::u16string_view kAlphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // 52 letters measuring 338 pixels average 6.5: 338 / 26 is 13, and (13 + 1) / 2 gives 7.
    const int width = font.Measure(kAlphabet);
    // The average width of the letters, rounded: the classic definition of the horizontal unit.
    const int average = (width / 26 + 1) / 2;
    return {std::max(1, average), std::max(1, font.Height())};
}

Rect Dialog::ToPixels(int x, int y, int cx, int cy) const {
    const Point base = BaseUnits();
    // A horizontal unit is a quarter of the base width, a vertical one an eighth of the base
    // height. Far edges are converted from x + cx, not from cx alone, so neighbours meet: with a
    // base width of 6, a control at 1 and 1 wide ends at pixel 3, where one at 2 begins.
    Rect rect{MulDivRounded(x, base.x, 4), MulDivRounded(y, base.y, 8), MulDivRounded(x + cx, base.x, 4),
              MulDivRounded(y + cy, base.y, 8)};
    const DialogTemplate* t = Template();
    // On a full-screen dialog the template's width is stretched over the content column, never
    // shrunk, and heights stay as they are. With 160 units over a column of 320 pixels starting at
    // 8, x = 80 lands at 168.
    if (sizedFullScreen_ && t && t->cx > 0) {
        const DialogColumn column = ContentColumn(ClientRect().Width());
        const int nominalWidth = MulDivRounded(t->cx, base.x, 4);
        if (column.width > nominalWidth) {
            rect.left = column.left + MulDivRounded(x, column.width, t->cx);
            rect.right = column.left + MulDivRounded(x + cx, column.width, t->cx);
        }
    }
    return rect;
}

DialogColumn ContentColumn(int clientWidth) {
    // A margin of about a sixtieth of the width, never less than a few pixels, keeps the controls
    // off the window's edges; past the widest column they sit centred.
    const int margin = std::max(kDialogMinMargin, clientWidth / 60);
    const int width = std::max(0, std::min(clientWidth - 2 * margin, kDialogMaxContentWidth));
    return {(clientWidth - width) / 2, width};
}

Rect Dialog::NominalRect() const {
    WindowSystem* system = host_;
    const DialogTemplate* t = Template();
    const Rect work = system ? system->Shell().WorkArea() : Rect{};
    const Point base = BaseUnits();
    const int left = work.left + MulDivRounded(t ? t->x : 0, base.x, 4);
    const int top = work.top + MulDivRounded(t ? t->y : 0, base.y, 8);
    return {left, top, left + MulDivRounded(t ? t->cx : 0, base.x, 4), top + MulDivRounded(t ? t->cy : 0, base.y, 8)};
}

void Dialog::CreateControls() {
    WindowSystem* system = host_;
    const DialogTemplate* t = Template();
    if (!system || !t) return;
    Control* previous = nullptr;
    for (std::size_t i = 0; i < t->controls.size(); ++i) {
        const ControlTemplate& ct = t->controls[i];
        std::unique_ptr<Control> control = MakeControl(ct, system->Resources());
        if (!control) continue;
        // The index is the template line's, not the place in controls_, as skipped lines make the
        // two differ; LayOutFromTemplate finds the line again by it.
        control->SetTemplateIndex(static_cast<int>(i));
        control->SetText(ct.text);
        if (ct.style & kStyleDisabled) control->Enable(false);
        if (ct.style & kStyleHidden) control->Show(false);
        if (!system->CreateChild(*control, *this, ToPixels(ct.x, ct.y, ct.cx, ct.cy), ct.id)) continue;
        // An up-down steps the control made just before it.
        if (auto* upDown = dynamic_cast<UpDown*>(control.get()); upDown && previous) upDown->SetBuddy(previous);
        previous = control.get();
        controls_.push_back(std::move(control));
    }
}

void Dialog::LayOutFromTemplate() {
    const DialogTemplate* t = Template();
    if (!t) return;
    for (const auto& control : controls_) {
        const int index = control->TemplateIndex();
        // Controls added at run time carry -1 and stay where they are.
        if (index < 0 || static_cast<std::size_t>(index) >= t->controls.size()) continue;
        const ControlTemplate& ct = t->controls[static_cast<std::size_t>(index)];
        control->Move(ToPixels(ct.x, ct.y, ct.cx, ct.cy), true);
    }
    Invalidate(true);
}

int Dialog::RunModal(Window* owner, std::intptr_t parameter) {
    if (!owner || !owner->System()) return -1;
    return Run(*owner->System(), owner, parameter);
}

int Dialog::RunModal(WindowSystem& system, std::intptr_t parameter) {
    return Run(system, system.Input().ActiveWindow(), parameter);
}

int Dialog::Run(WindowSystem& host, Window* owner, std::intptr_t parameter) {
    // One object cannot run twice at the same time, but it can run again after it has ended, so
    // the state below is reset.
    if (IsCreated()) return -1;
    // Must come before Template(), which looks in this host's resources.
    host_ = &host;
    WindowSystem* system = &host;
    const DialogTemplate* t = Template();
    if (!t) return -1;
    // A dialog never opens under a menu: the menu closes first.
    if (MenuSession* menu = system->Menus().OpenMenu()) menu->Cancel();

    ended_ = false;
    result_ = 0;
    sizedFullScreen_ = false;
    doneButton_ = false;
    SetText(t->caption);
    // Hidden until it is set up, as a dialog shows itself only after kMsgInitDialog.
    Show(false);
    if (!system->CreateTopLevel(*this, owner, NominalRect())) return -1;
    // Measured again now that the window system knows the dialog.
    Move(NominalRect(), false);
    CreateControls();
    running_ = true;
    system->Input().PushModal(*this);

    Control* first = FirstFocusable();
    // The handler gets the first control's handle and the caller's parameter; a non-zero answer
    // leaves the choice of focus to the code below.
    const std::intptr_t init = Send(kMsgInitDialog, first ? first->Handle() : 0, parameter);
    // The handler may already have ended the dialog, which is then not shown here.
    if (!ended_ && IsCreated()) {
        InitDialog(*this, kShellDoneButton | kShellSizeFullScreen | kShellSipDown);
        Show(true);
        if (!IsInside(system->Input().Focus(), this)) {
            // Looked up again, as the handler may have changed the controls. With none, or a zero
            // answer, the dialog itself is focused and its kMsgSetFocus handling picks a control.
            Control* target = init != 0 ? FirstFocusable() : nullptr;
            system->Input().SetFocus(target ? static_cast<Window*>(target) : this);
        }
        Invalidate(true);
        system->Loop().RunUntil([this] { return ended_ || !IsCreated(); });
    }

    const int result = result_;
    running_ = false;
    if (IsCreated()) {
        Show(false);
        system->Input().PopModal(*this);
        // The owner is activated before the window is destroyed, and without a living owner the
        // focus is cleared, so it does not stay on a control about to go.
        if (owner && owner->IsCreated()) {
            system->Input().Activate(*owner->TopLevel());
        } else if (IsInside(system->Input().Focus(), this)) {
            system->Input().SetFocus(nullptr);
        }
        system->DestroyWindow(*this);
    }
    // The next run builds its controls anew; pointers to the old ones end here.
    controls_.clear();
    return result;
}

void Dialog::EndDialog(int result) {
    // Only marks the end: the window and its controls stay until the loop in Run sees ended_, so
    // they can still be read after this call. A second call replaces the result.
    result_ = result;
    ended_ = true;
    // An open menu of this dialog closes too, so its loop gives way to the dialog's.
    if (WindowSystem* system = System()) {
        if (MenuSession* menu = system->Menus().OpenMenu(); menu && IsInside(&menu->Owner(), this)) menu->Cancel();
    }
}

Control* Dialog::ControlById(int id) const {
    // -1 means no id here, so it finds nothing; for duplicate ids the first created control wins.
    if (id == -1) return nullptr;
    for (const auto& control : controls_) {
        if (control->Id() == id && control->IsCreated()) return control.get();
    }
    return nullptr;
}

std::u16string Dialog::ControlText(int id) const {
    Control* control = ControlById(id);
    return control ? control->Text() : std::u16string();
}

void Dialog::SetCellText(int id, std::u16string_view text) {
    if (Control* control = ControlById(id)) control->SetText(text);
}

std::optional<int> Dialog::ControlNumber(int id) const {
    Control* control = ControlById(id);
    return control ? ParseBoxNumber(control->Text()) : std::nullopt;
}

void Dialog::SetControlNumber(int id, int value) { SetCellText(id, BoxNumberText(value)); }

bool Dialog::IsChecked(int id) const {
    auto* box = ControlAs<CheckBox>(id);
    return box && box->IsChecked();
}

void Dialog::SetChecked(int id, bool checked) {
    if (auto* box = ControlAs<CheckBox>(id)) box->SetChecked(checked);
}

void Dialog::EnableControl(int id, bool enabled) {
    if (Control* control = ControlById(id)) control->Enable(enabled);
}

void Dialog::FocusControl(int id) {
    if (Control* control = ControlById(id)) control->SetFocus();
}

Control* Dialog::AddControl(std::unique_ptr<Control> control, const Rect& rect, int id) {
    WindowSystem* system = System();
    if (!control || !system || !IsCreated()) return nullptr;
    if (!system->CreateChild(*control, *this, rect, id)) return nullptr;
    // The dialog owns the control from here; the returned pointer holds until the controls are
    // cleared at the end of Run.
    controls_.push_back(std::move(control));
    return controls_.back().get();
}

void Dialog::SetDoneButton(bool shown) {
    doneButton_ = shown;
    if (WindowSystem* system = System()) system->Shell().ActiveTitleChanged();
}

MenuBar* Dialog::GetMenuBar() const {
    WindowSystem* system = System();
    return system ? system->Shell().MenuBarOf(*this) : nullptr;
}

Control* Dialog::FirstFocusable() const {
    for (const auto& control : controls_) {
        if (control->IsCreated() && control->IsFocusable()) return control.get();
    }
    return nullptr;
}

bool Dialog::MoveFocus(bool forward) {
    std::vector<Control*> focusable;
    for (const auto& control : controls_) {
        if (control->IsCreated() && control->IsFocusable()) focusable.push_back(control.get());
    }
    if (focusable.empty()) return false;
    WindowSystem* system = System();
    Window* focus = system ? system->Input().Focus() : nullptr;
    auto it = std::find(focusable.begin(), focusable.end(), focus);
    std::size_t next = 0;
    const std::size_t n = focusable.size();
    if (it == focusable.end()) {
        next = forward ? 0 : n - 1;
    } else {
        const std::size_t at = static_cast<std::size_t>(it - focusable.begin());
        // Wraps around at both ends; adding n before taking 1 keeps the unsigned index from
        // underflowing: from 0 of 3, backward gives (0 + 3 - 1) % 3 = 2.
        next = forward ? (at + 1) % n : (at + n - 1) % n;
    }
    focusable[next]->SetFocus();
    return true;
}

// The return value answers kMsgInitDialog and is read by Run: 0 means the first control is not to
// be focused by default.
std::intptr_t Dialog::Open() {
    // A bare dialog leaves the focus to the loop, which gives it to the first control.
    if (!skeleton_) return 1;
    if (menuBarId_ != 0) {
        MenuBar* bar = InitDialog(*this, kShellDoneButton | kShellSizeFullScreen | kShellSipDown)
                           ? CreateMenuBar(*this, menuBarId_)
                           : nullptr;
        if (!bar) {
            EndDialog(kIdCancel);
            return 0;
        }
        bar->SetBackKeyOverride(backKeyToFocus_);
    }
    if (!OnOpen()) {
        // A failed OnOpen counts as cancelled unless it has already ended the dialog with a result
        // of its own.
        if (!ended_) EndDialog(kIdCancel);
        return 0;
    }
    if (!ended_ && focusId_ != -1) FocusControl(focusId_);
    return 0;
}

bool Dialog::PassBackKeyToFocus(const Message& hotKeyMessage) {
    WindowSystem* system = System();
    if (!system || hotKeyMessage.id != kMsgHotKey || HotKeyVirtualKey(hotKeyMessage.lParam) != kKeyBack) return false;
    Window* active = system->Input().ActiveWindow();
    if (!active) return false;
    auto* control = dynamic_cast<Control*>(system->Input().Focus());
    // The control must belong to the active window and use backspace itself to get the key;
    // otherwise the active window is told to cancel.
    if (control && control->TopLevel() == active && control->WantsKey(kKeyBackspace)) {
        control->Send(kMsgKeyDown, static_cast<std::uintptr_t>(kKeyBack));
        return true;
    }
    active->Send(kMsgCommand, MakeCommandParam(kIdCancel), 0);
    return true;
}

std::intptr_t Dialog::DefaultHandling(const Message& message) {
    switch (message.id) {
        case kMsgInitDialog:
            return Open();
        case kMsgCommand: {
            if (!skeleton_) return 0;
            const int id = CommandOf(message);
            const int code = NotificationOf(message);
            // Only a zero code is a plain command; a control with the same id that sends another
            // code goes to OnCommand.
            if (code == 0 && id == kIdOk) {
                OnOk();
            } else if (code == 0 && id == kIdCancel) {
                OnCancel();
            } else {
                OnCommand(id, code);
            }
            return 0;
        }
        case kMsgHotKey:
            if (skeleton_) PassBackKeyToFocus(message);
            return 0;
        case kMsgClose:
            Send(kMsgCommand, MakeCommandParam(kIdCancel), 0);
            return 0;
        case kMsgSetFocus: {
            // A dialog that gets the focus passes it to the control that had it last, or to its
            // first control; a dialog without controls keeps it.
            WindowSystem* system = System();
            if (!system) return 0;
            Control* target = nullptr;
            for (const auto& control : controls_) {
                // The remembered child is only compared, never followed, so it counts only while
                // the dialog still owns it.
                if (control.get() == LastFocusedChild() && control->IsFocusable()) target = control.get();
            }
            if (!target) target = FirstFocusable();
            if (target) system->Input().SetFocus(target);
            return 0;
        }
        case kMsgKeyDown:
            // These are keys the focused control did not claim. OK and Cancel go back through
            // kMsgCommand, so a handler of that message sees them too; other keys end here.
            switch (static_cast<int>(message.wParam)) {
                case kKeyUp: MoveFocus(false); return 0;
                case kKeyDown:
                case kKeyTab: MoveFocus(true); return 0;
                case kKeyAction: Send(kMsgCommand, MakeCommandParam(kIdOk), 0); return 0;
                case kKeyBack: Send(kMsgCommand, MakeCommandParam(kIdCancel), 0); return 0;
                default: return 0;
            }
        default:
            return Window::DefaultHandling(message);
    }
}

}  // namespace quillo::platform
