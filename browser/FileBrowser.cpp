/*
 * Lets the user walk through folders in a modal list and choose or delete a file. The current
 * folder's path and its sorted contents are the shared state: rows are built from them, and a
 * selected row number is later turned back into a parent, folder or file through the same
 * contents, so list and contents must change together. Moving to another folder sets the path
 * first and then lists again. Soft keys, list keys and double clicks lead to the same few row
 * actions, and choosing a file stores its full path before the dialog ends with OK.
 */
#include "browser/FileBrowser.h"

#include <algorithm>
#include <memory>

#include "platform/Keys.h"
#include "platform/system/FileSystem.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/Shell.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowSystem.h"
#include "resources/ResourceIds.h"

namespace quillo {

namespace r = resources;
using platform::ListView;
using platform::Message;

namespace {

constexpr int kNoModifiers = 0;
constexpr std::uint32_t kSelectedAndFocused = ListView::kStateSelected | ListView::kStateFocused;

// The hidden first column and its placeholder, and the visible name column.
constexpr char16_t kHiddenColumnHeader[] = u"111";
constexpr char16_t kNameColumnHeader[] = u"333";
constexpr char16_t kHiddenCellText[] = u"1342f";
constexpr int kNameColumnWidth = 165;
constexpr int kNameColumn = 1;

// The list's font: 10 points at the device's dpi, semi-bold, in the stock face.
constexpr int kListFontPoints = 10;
constexpr int kSemiBoldWeight = 600;

platform::LogFont ListFont(const platform::WindowSystem* system) {
    platform::LogFont font = platform::StockSystemFont();
    const int dpi = system ? system->GetDevice().Profile().dpi : 96;
    // A negative height asks for the character height rather than the cell height, as in Windows
    // logical fonts. Multiplying before dividing keeps the precision: at 96 dpi 10 * 96 / 72 gives
    // 13, while 96 / 72 alone would already be cut to 1.
    font.height = -(kListFontPoints * dpi / 72);
    font.weight = kSemiBoldWeight;
    return font;
}

// The path line's padding above and below its text.
constexpr int kPathLinePadding = 3;

WideString LastName(const WideString& path) {
    // For "/books/a.txt" this gives "a.txt"; a path without a slash comes back whole, and one that
    // ends in a slash gives an empty name.
    const std::size_t slash = path.rfind(u'/');
    return slash == WideString::npos ? path : path.substr(slash + 1);
}

}  // namespace

FileBrowser::FileBrowser() : Dialog({r::kFileBrowserDialog, r::kFileBrowserMenuBar, kListId}) {}

FileBrowser::~FileBrowser() = default;

std::span<const platform::MessageMapEntry<FileBrowser>> FileBrowser::MessageMap() {
    // Static, because the returned span only points at the table and must not outlive it.
    static constexpr platform::MessageMapEntry<FileBrowser> kMap[] = {
        {platform::kMsgSize, &FileBrowser::OnSize},
        {platform::kMsgKeyDown, &FileBrowser::OnKeyDown},
        {platform::kMsgHotKey, &FileBrowser::OnHotKey},
        {platform::kMsgEnterMenuLoop, &FileBrowser::OnEnterMenuLoop},
        {platform::kMsgExitMenuLoop, &FileBrowser::OnExitMenuLoop},
    };
    return kMap;
}

std::span<const platform::CommandEntry<FileBrowser>> FileBrowser::Commands() {
    static constexpr platform::CommandEntry<FileBrowser> kTable[] = {
        {r::kCmdFileSelect, &FileBrowser::SelectCommand},
        {r::kCmdFileDelete, &FileBrowser::DeleteCommand},
    };
    return kTable;
}

std::optional<std::intptr_t> FileBrowser::OnMessage(const Message& message) {
    return platform::DispatchMessage(*this, MessageMap(), message);
}

// ---- Opening

bool FileBrowser::OnOpen() {
    CreateList();
    if (!list_) return false;
    StartFolder();
    return true;
}

void FileBrowser::CreateList() {
    pathLine_ = AddControl(std::make_unique<platform::Label>(), {}, kPathId);
    auto list = std::make_unique<ListView>();
    list->SetFont(ListFont(System()));
    // Rows store just an icon index, which has a meaning only within an image list, so the list
    // has to be given one before ListFolder fills it.
    list->SetImageList(platform::FileIconFor(kRootFolder, platform::kFileIconUseAttributes).imageList);
    // Column 0 has no width and stays out of sight; the names and icons go into column 1.
    list->InsertColumn(0, kHiddenColumnHeader, 0);
    list->InsertColumn(kNameColumn, kNameColumnHeader, kNameColumnWidth);
    // The dialog takes ownership of the control and list_ only points to it. The full client area
    // is a first size; LayOutControls then makes room for the path line.
    list_ = static_cast<ListView*>(AddControl(std::move(list), ClientRect(), kListId));
    LayOutControls();
}

void FileBrowser::LayOutControls() {
    const platform::Rect client = ClientRect();
    int top = client.top;
    if (pathLine_) {
        // With a font 16 pixels high the line takes 16 + 2 * 3 = 22 pixels, and the list starts
        // right below it.
        top += pathLine_->GetFont().Height() + 2 * kPathLinePadding;
        pathLine_->Move({client.left + kPathLinePadding, client.top, client.right - kPathLinePadding, top}, true);
    }
    if (list_) list_->Move({client.left, top, client.right, client.bottom});
    // Comes after the move, because the cut of the path depends on the line's new width.
    ShowFolderPath();
}

void FileBrowser::ShowFolderPath() {
    if (!pathLine_) return;
    pathLine_->SetText(FittedPathText(pathLine_->GetFont(), currentFolder_, pathLine_->ClientRect().Width()));
}

void FileBrowser::StartFolder() {
    // Only a full path says where to start; anything else starts at the root, as a missing path does.
    const bool full = !initialPath.empty() && initialPath.front() == u'/';
    const platform::PathKind kind = full ? platform::QueryPath(initialPath) : platform::PathKind::kMissing;
    switch (kind) {
        case platform::PathKind::kFile: {
            currentFolder_ = FolderOfFile(initialPath);
            ListFolder();
            const int row = FileRow(contents_, AtRoot(), LastName(initialPath));
            // ListFolder has already selected the first row, and that selection stays when the
            // file is not among the listed ones.
            if (row >= 0) SelectRow(row);
            break;
        }
        case platform::PathKind::kFolder:
            currentFolder_ = AsFolderPath(initialPath);
            ListFolder();
            break;
        case platform::PathKind::kMissing:
            currentFolder_ = WideString(kRootFolder);
            ListFolder();
            break;
    }
}

std::optional<std::intptr_t> FileBrowser::OnSize(const Message&) {
    LayOutControls();
    return std::nullopt;
}

// ---- The list

void FileBrowser::ListFolder() {
    if (!list_) return;
    platform::WaitCursor wait(*this);
    ShowFolderPath();
    list_->Clear();
    // A folder that cannot be read lists as an empty one.
    const std::optional<std::vector<platform::FolderEntry>> entries = platform::ListFolderEntries(currentFolder_);
    contents_ = entries ? SortFolderEntries(*entries) : FolderContents{};
    const auto addRow = [this](const WideString& name, const WideString& iconPath, bool folder) {
        const platform::FileIcon icon = platform::FileIconFor(
            iconPath, platform::kFileIconUseAttributes | (folder ? platform::kFileIconFolder : 0u));
        const int row = list_->InsertRow(list_->RowCount(), kHiddenCellText);
        list_->SetCellText(row, kNameColumn, name);
        list_->SetCellImage(row, kNameColumn, icon.index);
    };
    // Rows are appended in the order parent, folders, files, which the row lookups count on.
    // Outside the root, folders A and B and a file x become rows 1, 2 and 3 below ".." at row 0.
    if (!AtRoot()) addRow(kParentRowName, currentFolder_, true);
    // The name is appended directly, so currentFolder_ must end in a slash.
    for (const WideString& name : contents_.folderNames) addRow(name, currentFolder_ + name, true);
    for (const WideString& name : contents_.fileNames) addRow(name, currentFolder_ + name, false);
    // A default that callers may replace afterwards, as GoUp and StartFolder do.
    if (list_->RowCount() > 0) SelectRow(0);
}

void FileBrowser::SelectRow(int row) {
    // Callers may pass a row that no longer exists: after the last row is deleted, its number
    // equals the row count and nothing is selected.
    if (!list_ || row < 0 || row >= list_->RowCount()) return;
    list_->SetRowState(row, kSelectedAndFocused, kSelectedAndFocused);
    list_->ScrollIntoView(row);
}

int FileBrowser::SelectedRow() const { return list_ ? list_->Selection() : -1; }

bool FileBrowser::ParentRowSelected() const {
    return RowAt(contents_, AtRoot(), SelectedRow()).kind == RowKind::kParent;
}

void FileBrowser::GoUp() {
    if (AtRoot()) {
        SelectRow(0);
        return;
    }
    // The name of the folder being left is taken before currentFolder_ changes, because it is
    // needed to find its row in the new listing. From "/books/old/" the list moves to "/books/"
    // with "old" selected.
    const ParentStep step = FolderAbove(currentFolder_);
    currentFolder_ = step.parentFolder;
    ListFolder();
    const int row = FolderRow(contents_, AtRoot(), step.leftName);
    if (row >= 0) SelectRow(row);
}

bool FileBrowser::OpenRow() {
    const RowTarget target = RowAt(contents_, AtRoot(), SelectedRow());
    switch (target.kind) {
        case RowKind::kParent:
            GoUp();
            return false;
        case RowKind::kFolder:
            // The added slash keeps the path ready for the next name: "/books/" and "old" become
            // "/books/old/".
            currentFolder_ += contents_.folderNames[target.index] + u'/';
            ListFolder();
            return false;
        case RowKind::kFile:
            chosenPath = currentFolder_ + contents_.fileNames[target.index];
            return true;
        case RowKind::kNone:
            return false;
    }
    return false;
}

void FileBrowser::DeleteRow() {
    const int row = SelectedRow();
    // With nothing selected the command does nothing; the internal error below is for a selected
    // row that matches no entry.
    if (row < 0) return;
    const RowTarget target = RowAt(contents_, AtRoot(), row);
    switch (target.kind) {
        case RowKind::kParent:
        case RowKind::kFolder:
            platform::ShowMessageBox(this, kCantDeleteFolderMessage, kErrorCaption, platform::kMessageBoxOk);
            return;
        case RowKind::kNone:
            platform::ShowMessageBox(this, kInternalErrorMessage, kErrorCaption, platform::kMessageBoxOk);
            return;
        case RowKind::kFile: break;
    }
    const WideString name = contents_.fileNames[target.index];
    const WideString question = u"Do You wish to delete \"" + name + u"\"?";
    if (platform::ShowMessageBox(this, question, kConfirmCaption, platform::kMessageBoxOkCancel) != platform::kIdOk) {
        return;
    }
    // The reader holds its open book open, and a file this process holds open is not deleted.
    if (!platform::DeleteFilePath(currentFolder_ + name)) {
        platform::ShowMessageBox(this, kCantDeleteFileMessage, kErrorCaption, platform::kMessageBoxOk);
        return;
    }
    // Entry and row go together, so the rows below still match without reading the folder again.
    // With "..", two folders and files a, b, c, deleting b (row 4, index 1) leaves c at row 4 and
    // index 1.
    contents_.fileNames.erase(contents_.fileNames.begin() + static_cast<std::ptrdiff_t>(target.index));
    list_->DeleteRow(row);
    // The row that took the deleted one's place; none when the last row went.
    SelectRow(row);
}

// ---- Commands and keys

void FileBrowser::OnCommand(int id, int code) {
    if (id == kListId) {
        switch (code) {
            case platform::kNotifySetFocus:
                // If the focus comes back while the menu is still open, the key is left alone and
                // OnExitMenuLoop takes it.
                if (!menuOpen_) HoldActionKey();
                break;
            case platform::kNotifyKillFocus: ReleaseActionKey(); break;
            // A double click opens the row, as Action does.
            case platform::kNotifyItemActivated: ActionKey(); break;
            default: break;
        }
        // The list's notifications end here and do not reach the command table.
        return;
    }
    platform::DispatchCommand(*this, Commands(), id);
}

void FileBrowser::SelectCommand() { OpenRowAndChoose(); }

void FileBrowser::DeleteCommand() { DeleteRow(); }

void FileBrowser::OpenRowAndChoose() {
    if (OpenRow()) EndDialog(platform::kIdOk);
}

void FileBrowser::ActionKey() {
    if (ParentRowSelected()) {
        GoUp();
    } else {
        OpenRowAndChoose();
    }
}

void FileBrowser::LeftKey() {
    if (ParentRowSelected()) {
        GoUp();
    } else {
        SelectRow(0);
    }
}

void FileBrowser::RightKey() {
    if (!ParentRowSelected()) OpenRowAndChoose();
}

std::optional<std::intptr_t> FileBrowser::OnKeyDown(const Message& message) {
    // The keys the list does not use itself come here.
    switch (static_cast<int>(message.wParam)) {
        case platform::kKeyLeft: LeftKey(); return 0;
        case platform::kKeyRight: RightKey(); return 0;
        // Should the key not be held (another program keeps it), it still works when it comes
        // this way.
        case platform::kKeyAction: ActionKey(); return 0;
        default: return std::nullopt;
    }
}

std::optional<std::intptr_t> FileBrowser::OnHotKey(const Message& message) {
    if (platform::HotKeyOf(message).key == platform::kKeyAction) {
        ActionKey();
        return 0;
    }
    // The Back key that the soft-key bar hands over acts as in any dialog.
    PassBackKeyToFocus(message);
    return 0;
}

std::optional<std::intptr_t> FileBrowser::OnEnterMenuLoop(const Message&) {
    // Inside the menu Action chooses a menu item.
    menuOpen_ = true;
    // The flag is set first, so a focus notification while the menu is open cannot take the key
    // back.
    ReleaseActionKey();
    return 0;
}

std::optional<std::intptr_t> FileBrowser::OnExitMenuLoop(const Message&) {
    menuOpen_ = false;
    // The focus may have gone elsewhere by the time the menu closes, and then the key is not taken
    // until the list gets the focus again.
    if (list_ && list_->HasFocus()) HoldActionKey();
    return 0;
}

void FileBrowser::HoldActionKey() {
    // Both the focus notification and the end of the menu lead here, so a second call must not
    // register the key again.
    if (holdsActionKey_) return;
    const int key = platform::kKeyAction;
    // The key code doubles as the hot key's id, which is why ReleaseActionKey unregisters by the
    // key code.
    holdsActionKey_ = RegisterHotKey(key, kNoModifiers, key);
    if (!holdsActionKey_) {
        // Another window holds the key: take it from there, as the reader does with its own keys.
        if (platform::WindowSystem* system = System()) system->Input().ReleaseHotKey(kNoModifiers, key);
        // This attempt may fail too; the flag then stays false, ReleaseActionKey has nothing to
        // undo, and Action is handled in OnKeyDown if it arrives there.
        holdsActionKey_ = RegisterHotKey(key, kNoModifiers, key);
    }
}

void FileBrowser::ReleaseActionKey() {
    if (!holdsActionKey_) return;
    UnregisterHotKey(platform::kKeyAction);
    holdsActionKey_ = false;
}

void FileBrowser::DescribeState(std::vector<std::pair<std::string, std::string>>& state) const {
    state.emplace_back("currentFolder", platform::DumpQuoted(platform::ToUtf8(currentFolder_)));
}

WideString FittedPathText(const platform::Font& font, const WideString& path, int width) {
    if (font.Measure(path) <= width) return path;
    static constexpr char16_t kEllipsis[] = u"\u2026";
    // Negative when the line is narrower than the ellipsis; no character fits then and the result
    // is the ellipsis alone.
    const int room = width - font.Measure(kEllipsis);
    // The longest end of the path that fits after the ellipsis.
    std::size_t start = path.size();
    // Counts back from the end of the path. With a width of 100, an ellipsis of 10 and characters
    // of 8 pixels, the room is 90: 11 characters use 88, a twelfth would need 96, so the last 11
    // are kept.
    int used = 0;
    while (start > 0 && used + font.Advance(path[start - 1]) <= room) used += font.Advance(path[--start]);
    return kEllipsis + path.substr(start);
}

std::optional<WideString> BrowseForFile(const WideString& initialPath, platform::WindowSystem& system) {
    FileBrowser browser;
    // Must be set before RunModal, since StartFolder reads it while the dialog opens.
    browser.initialPath = initialPath;
    if (browser.RunModal(system) != platform::kIdOk) return std::nullopt;
    // OK is sent only after OpenRow has stored a file, so the path is filled here.
    return browser.chosenPath;
}

}  // namespace quillo
