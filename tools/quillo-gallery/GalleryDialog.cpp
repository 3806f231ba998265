/*
 * Runs the gallery's window. OnMessage sorts what arrives into set-up, commands, the wait timer
 * and owner drawing, and hands the larger jobs to their own methods. Menu commands and control
 * notifications both reach OnCommand, which answers most of them with a short text for Report.
 * Report keeps that text in lastEvent_ and shows it on the status label, so LastEvent() and the
 * label tell the same story. The wait spans two messages: a command shows the cursor and starts a
 * timer, and the timer's message restores the cursor.
 */
#include "tools/quillo-gallery/GalleryDialog.h"

#include <string>

#include "platform/gfx/Canvas.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FileIcons.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Preview.h"
#include "platform/ui/Shell.h"
#include "platform/ui/UpDown.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::gallery {

using namespace platform;

namespace {

// The digits and a minus sign are ASCII, so widening each char by itself already gives valid
// UTF-16: -5 becomes u"-5".
std::u16string Number(long value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

constexpr int kWaitTimer = 2;

}  // namespace

// A value means the message was dealt with here; nullopt marks it as not handled by this class.
std::optional<std::intptr_t> GalleryDialog::OnMessage(const Message& message) {
    switch (message.id) {
        case kMsgInitDialog:
            Initialise();
            return 0;  // the gallery put the focus where it wants it
        case kMsgCommand:
            OnCommand(CommandId(message.wParam), NotifyCode(message.wParam));
            return 0;
        case kMsgTimer:
            if (message.wParam == kWaitTimer) {
                // One wait is one tick: the timer is killed first, so a later wait starts from a
                // fresh SetTimer.
                KillTimer(kWaitTimer);
                RestoreCursor(*this);
                Report(u"Wait over");
            }
            return 0;
        case kMsgDrawControl:
            return DrawSwatch(message) ? 1 : 0;
        default:
            return std::nullopt;
    }
}

void GalleryDialog::Initialise() {
    // The || stops at the first failure, so the menu bar is tried only after InitDialog succeeds.
    // Either failure ends the dialog as cancelled, before a control is filled.
    if (!InitDialog(*this, kShellSizeFullScreen) || !CreateMenuBar(*this, kGalleryDialog)) {
        EndDialog(kIdCancel);
        return;
    }
    if (auto* spin = ControlAs<UpDown>(kPagesSpin)) {
        // The range comes before the position, so that 12 is set against the final limits of 1 to
        // 999.
        spin->SetRange(1, 999);
        spin->SetPosition(12);
    }
    if (auto* list = ControlAs<ListBox>(kCodePageList)) {
        for (const char16_t* name : {u"Auto", u"Win", u"DOS", u"KOI8R", u"ISO"}) list->Add(name);
        list->SetSelection(1);
    }
    SetChecked(kHyphenateCheck, true);
    SetCellText(kNotesEdit,
                u"A read-only box wraps its words to its width.\r\nLines break at CR LF.\r\n"
                u"Up and Down scroll it a line at a time; past either end they move the focus on.\r\n"
                u"Последняя строка по-русски: чтение и прослушивание книг.");
    if (auto* files = ControlAs<ListView>(kFilesList)) {
        files->SetImageList(&SmallFileIcons());
        files->InsertColumn(0, u"111", 0);
        // The file names and icons go into column 1, while column 0 gets the same fixed text in
        // every row. OnCommand therefore reads column 1 when it reports a row.
        files->InsertColumn(1, u"333", 300);
        const struct {
            const char16_t* name;
            bool folder;
        } rows[] = {{u"..", true}, {u"Books", true}, {u"Anna Karenina.txt", false}, {u"notes.fb2", false},
                    {u"War and Peace.txt", false}, {u"readme.htm", false}};
        for (const auto& row : rows) {
            // Inserting at RowCount() appends, which keeps the rows in the order of the array. The
            // index that comes back addresses the same row for its name and icon.
            const int r = files->InsertRow(files->RowCount(), u"1342f");
            files->SetCellText(r, 1, row.name);
            files->SetCellImage(r, 1, SmallFileIconIndex(row.name, row.folder));
        }
        files->SetRowState(0, ListView::kStateSelected | ListView::kStateFocused,
                            ListView::kStateSelected | ListView::kStateFocused);
    }
    // Reported after the controls are filled, so that u"Ready" replaces whatever a notification
    // raised by the filling may have left on the status line.
    Report(u"Ready");
    FocusControl(kNameEdit);
}

// Only the label carries the prefix: Report(u"Leaf") stores u"Leaf" and shows u"Last: Leaf".
void GalleryDialog::Report(std::u16string text) {
    lastEvent_ = std::move(text);
    SetCellText(kStatusLabel, u"Last: " + lastEvent_);
}

// The switch looks at the id alone, which is enough for menu commands. Controls fall through to
// the chain below, where the id and the notification code must both match, so other notifications
// of the same control change nothing.
void GalleryDialog::OnCommand(int id, int code) {
    switch (id) {
        case kIdOk:
        case kIdCancel: EndDialog(id); return;
        case kCmdMessageBox: {
            const int result = ShowMessageBox(this, u"The book was saved.", u"Quillo", kMessageBoxOk);
            Report(u"Message box " + Number(result));
            return;
        }
        case kCmdErrorBox: {
            const int result = ShowMessageBox(this, u"ERROR: can't open file!", u"", kMessageBoxOkCancel | kMessageBoxIconError);
            Report(u"Error box " + Number(result));
            return;
        }
        case kCmdNestedDialog: {
            struct Nested final : Dialog {
                Nested() : Dialog(kNestedDialog) {}
                std::u16string typed;
                std::optional<std::intptr_t> OnMessage(const Message& m) override {
                    if (m.id == kMsgInitDialog) {
                        // The bar is built here, yet the result stays nullopt, so the init message
                        // still counts as unhandled, unlike in the gallery's own OnMessage.
                        if (!CreateMenuBar(*this, kNestedDialog)) EndDialog(kIdCancel);
                        return std::nullopt;
                    }
                    if (m.id == kMsgCommand && (CommandId(m.wParam) == kIdOk || CommandId(m.wParam) == kIdCancel)) {
                        // Copied before EndDialog, so the caller can read the text after RunModal
                        // without needing the edit control. Cancel takes the same path as Ok, so
                        // the typed text is reported for both.
                        typed = ControlText(kNestedEdit);
                        EndDialog(CommandId(m.wParam));
                        return 0;
                    }
                    return std::nullopt;
                }
            } dialog;
            const int result = dialog.RunModal(this);
            Report(u"Nested " + Number(result) + u" \"" + dialog.typed + u"\"");
            return;
        }
        case kCmdWait:
            ShowWaitCursor(*this);
            // The tour moves its clock on by the same 1500 to end the wait; change the two numbers
            // together.
            SetTimer(kWaitTimer, 1500);
            Report(u"Waiting");
            return;
        case kCmdChecked:
            // The flag starts as true to agree with kMenuChecked in the menu template, so the
            // first choice reports u"Unchecked".
            checkedItem_ = !checkedItem_;
            if (MenuBar* bar = GetMenuBar()) bar->GetMenu().CheckItem(kCmdChecked, checkedItem_);
            Report(checkedItem_ ? u"Checked" : u"Unchecked");
            return;
        case kCmdLeaf: Report(u"Leaf"); return;
        default: break;
    }
    // The controls' notifications.
    if (id == kStatusLabel) return;
    if (id == kCodePageList && code == kNotifySelectionChanged) {
        Report(u"Code page " + ControlAs<ListBox>(kCodePageList)->SelectedText());
    } else if (id == kHyphenateCheck && code == kNotifyClicked) {
        Report(IsChecked(kHyphenateCheck) ? u"Hyphenate on" : u"Hyphenate off");
    } else if (id == kPagesSpin && code == kNotifyScrolled) {
        // The number is read from the edit beside the spin, as text, and not from the spin's
        // position.
        Report(u"Pages " + ControlText(kPagesEdit));
    } else if (id == kFilesList && code == kNotifyItemChanged) {
        auto* files = ControlAs<ListView>(kFilesList);
        Report(u"Row " + files->CellText(files->Selection(), 1));
    } else if (id == kNameEdit && code == kNotifyEditChanged) {
        Report(u"Name " + ControlText(kNameEdit));
    }
}

bool GalleryDialog::DrawSwatch(const Message& message) {
    const auto* info = DrawControlOf(message);
    // False for another control or a missing canvas; OnMessage turns that into 0, and a finished
    // drawing into 1.
    if (!info || info->id != kSwatch || !info->canvas) return false;
    Canvas& canvas = *info->canvas;
    const Rect r = info->rect;
    // A night colour scheme: light text on a dark blue ground, with a framed sample.
    canvas.FillRect(r, Rgb(20, 30, 60));
    // The frame follows the fill, which covers the whole rectangle and would paint over it.
    canvas.FrameRect(r, kBlack, 1);
    // Starting from the system font keeps its other properties; only height and weight differ.
    LogFont big = StockSystemFont();
    big.height = -28;
    big.weight = LogFont::kBoldWeight;
    const Font& font = System()->Fonts().GetFont(big);
    canvas.SetBackgroundMode(BackgroundMode::kTransparent);
    canvas.SetTextColor(Rgb(250, 230, 160));
    const int w = font.Measure(u"Abc");
    // Half of the spare room goes on each side: in a rectangle 92 wide, a text 40 wide starts 26
    // from the left edge.
    canvas.DrawText(font, {r.left + (r.Width() - w) / 2, r.top + (r.Height() - font.Height()) / 2}, u"Abc");
    return true;
}

}  // namespace quillo::gallery
