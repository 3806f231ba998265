// An open menu: the pop-up the soft key opened and the nested pop-ups opened from it, one window
// each, driven by keys (Up and Down move, Right and Action open a pop-up, Left and Back close one,
// Action chooses an item) and by taps (a tap opens or chooses, a tap outside closes the menu).
// The owner hears kMsgEnterMenuLoop when the menu opens, kMsgInitMenuPopup before each pop-up is
// shown, kMsgExitMenuLoop when it closes, and then the chosen command as a posted kMsgCommand.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

namespace quillo::platform {

class MenuBar;
class WindowSystem;

// The window of one open pop-up.
class MenuPopup final : public Window {
public:
    explicit MenuPopup(Menu& menu) : menu_(&menu) {}

    WindowKind Kind() const override { return WindowKind::kMenuPopup; }
    std::u16string_view ClassName() const override { return u"Menu"; }

    Menu& GetMenu() const { return *menu_; }
    int Selected() const { return selected_; }
    void SetSelected(int position);
    // The item position under a point in the pop-up's pixels, or -1.
    int ItemAt(int y) const;
    // An item's rectangle in the pop-up's pixels.
    Rect ItemRect(int position) const;

    // The size the pop-up needs to show the menu in the font.
    static Point MeasureSize(const Menu& menu, const Font& font);

protected:
    void Paint(Canvas& canvas) override;

private:
    Menu* menu_;
    int selected_ = -1;
};

class MenuSession {
public:
    MenuSession(WindowSystem& system, Menu& root, Window& owner, const Rect& anchor, bool alignLeft,
                int rootPosition);
    ~MenuSession();
    MenuSession(const MenuSession&) = delete;
    MenuSession& operator=(const MenuSession&) = delete;

    // Sends kMsgEnterMenuLoop, then kMsgInitMenuPopup for the root, and shows it.
    void Open();
    bool IsOpen() const { return open_; }
    // The command chosen, 0 when the menu was cancelled (or is still open).
    int Result() const { return result_; }
    Window& Owner() const { return *owner_; }
    // The soft-key bar whose key opened the menu, shown pressed while it is open.
    void SetSourceBar(MenuBar* bar) { sourceBar_ = bar; }
    // True while a loop waits for this menu to close.
    bool IsTracked() const { return tracked_; }
    void SetTracked(bool tracked) { tracked_ = tracked; }

    void HandleKey(int key);
    void HandleTap(int x, int y);
    // Closes every pop-up without a command.
    void Cancel() { Close(0); }
    // Closes the menu at once without telling the owner (the owner is being destroyed).
    void Drop();
    // Follows the texts from the root pop-up and chooses the last one. False (and the menu
    // cancelled) when a text is missing, names a separator or greyed item, or the last one is a
    // pop-up.
    bool FollowPath(const std::vector<std::u16string>& path);

    int LevelCount() const { return static_cast<int>(levels_.size()); }
    const MenuPopup& Level(int index) const { return *levels_[static_cast<std::size_t>(index)]; }

private:
    // Opens the pop-up of the selected item of the deepest level.
    void OpenSelected(bool selectFirst);
    void OpenLevel(Menu& menu, int positionInParent);
    void CloseDeepest();
    void ChooseSelected();
    void MoveSelection(int delta);
    void Close(int command);
    Rect Place(const Point& size) const;

    WindowSystem& system_;
    Menu* root_;
    Window* owner_;
    Rect anchor_;
    bool alignLeft_;
    int rootPosition_;
    MenuBar* sourceBar_ = nullptr;
    std::vector<std::unique_ptr<MenuPopup>> levels_;
    bool open_ = false;
    bool tracked_ = false;
    int result_ = 0;
};

}  // namespace quillo::platform
