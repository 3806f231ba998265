// FileBrowser: the reader's own file selection dialog (resource 134, caption "Select file",
// soft-key bar 135: "Select", and "Menu" with "Delete" and "Cancel"), made for a small touch screen
// and a few keys. One list fills the dialog: a ".." row to climb outside the root, the sub-folders,
// then the files, each with its small icon, in the order of FolderRows. The caller sets
// `initialPath` (a file or folder to start from, or nothing for the root), runs the dialog, and on
// OK reads the full path of the chosen file from `chosenPath`.
//
// A line above the list shows the folder listed (its start cut off when it is too long to fit).
//
// Keys while the list has the focus: Up and Down move, Page Up, Page Down and the wheel move by a
// page, typing the start of a name selects its row, "Select" and Action open the selected row (a
// folder is entered, ".." climbs, a file is chosen and ends the dialog), a double click does the
// same, Right does the same except on "..", and Left climbs from ".." and otherwise jumps to the
// first row. The list holds
// Action as a hot key while it has the focus and no menu is open, so the key reaches it whatever
// else would take it. "Delete" deletes the selected file after asking; folders are never deleted.
//
// A folder that cannot be read shows as an empty folder: its ".." row alone (nothing at the root).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "browser/FolderRows.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageMap.h"
#include "support/Strings.h"

namespace quillo::platform {
class ListView;
}

namespace quillo {

inline constexpr char16_t kCantDeleteFolderMessage[] = u"Can't delete directory!";
inline constexpr char16_t kCantDeleteFileMessage[] = u"Can't delete file! It is possibly opened by Quillo or another app.";
inline constexpr char16_t kInternalErrorMessage[] = u"Internal error!";
inline constexpr char16_t kErrorCaption[] = u"Error";
inline constexpr char16_t kConfirmCaption[] = u"Confirm.";

class FileBrowser final : public platform::Dialog {
public:
    // The list made at run time carries this control id, the line with the folder's path the next.
    static constexpr int kListId = 1000;
    static constexpr int kPathId = 1001;

    FileBrowser();
    ~FileBrowser() override;

    // Given by the caller before the dialog runs.
    WideString initialPath;
    // After OK: the chosen file, currentFolder + its name.
    WideString chosenPath;

    const WideString& CurrentFolder() const { return currentFolder_; }
    const FolderContents& Contents() const { return contents_; }
    platform::ListView* List() const { return list_; }
    bool HoldsActionKey() const { return holdsActionKey_; }

    // Lists currentFolder again, the first row selected.
    void ListFolder();
    // To the folder above, its row of the folder left selected; at the root, selects row 0.
    void GoUp();
    // Acts on the selected row; true when a file was chosen (chosenPath is set).
    bool OpenRow();
    // Deletes the selected file after asking the user.
    void DeleteRow();

    void DescribeState(std::vector<std::pair<std::string, std::string>>& state) const override;

protected:
    std::optional<std::intptr_t> OnMessage(const platform::Message& message) override;
    bool OnOpen() override;
    // The task bar's done button sends OK; it chooses as "Select" does, so the dialog never ends
    // with OK and no file.
    void OnOk() override { SelectCommand(); }
    void OnCommand(int id, int code) override;

private:
    static std::span<const platform::MessageMapEntry<FileBrowser>> MessageMap();
    static std::span<const platform::CommandEntry<FileBrowser>> Commands();

    std::optional<std::intptr_t> OnSize(const platform::Message&);
    std::optional<std::intptr_t> OnKeyDown(const platform::Message&);
    std::optional<std::intptr_t> OnHotKey(const platform::Message&);
    std::optional<std::intptr_t> OnEnterMenuLoop(const platform::Message&);
    std::optional<std::intptr_t> OnExitMenuLoop(const platform::Message&);

    // The soft keys and the menu.
    void SelectCommand();
    void DeleteCommand();
    // The keys of the list.
    void ActionKey();
    void LeftKey();
    void RightKey();
    // Ends the dialog with OK when OpenRow chose a file.
    void OpenRowAndChoose();

    void CreateList();
    void StartFolder();
    // Puts the path line and the list in the client area, and the path's text in the line.
    void LayOutControls();
    void ShowFolderPath();
    void SelectRow(int row);
    int SelectedRow() const;
    bool ParentRowSelected() const;
    bool AtRoot() const { return IsRootFolder(currentFolder_); }
    void HoldActionKey();
    void ReleaseActionKey();

    WideString currentFolder_ = kRootFolder;
    FolderContents contents_;
    platform::ListView* list_ = nullptr;
    platform::Control* pathLine_ = nullptr;
    bool holdsActionKey_ = false;
    bool menuOpen_ = false;
};

// The text of a path that fits `width` pixels in the font: the path itself, or "…" and as much of
// its end as fits, since the end names the folder listed.
WideString FittedPathText(const platform::Font& font, const WideString& path, int width);

// Runs the browser modally over the active window of the system from the initial path; the chosen
// file, or nothing when the user cancelled.
std::optional<WideString> BrowseForFile(const WideString& initialPath, platform::WindowSystem& system);

}  // namespace quillo
