/*
 * Runs an open menu as a stack of pop-up windows: levels_ holds the root pop-up first and the
 * deepest last, and keys act on the deepest. Open and OpenSelected add a level through OpenLevel,
 * CloseDeepest removes one, and Close or Drop ends the whole menu. The owner is sent messages
 * along the way and may close the menu or go away in answer, so open_ and IsCreated are checked
 * again after them. The session owns its pop-up windows, but neither the menus they show nor the
 * owner.
 */
#include "platform/ui/MenuSession.h"

#include <algorithm>

#include "platform/Keys.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Theme.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

namespace {

int ItemHeight(const Menu::Item& item) {
    return item.kind == MenuLineKind::kSeparator ? theme::kMenuSeparatorHeight : theme::kMenuItemHeight;
}

bool HasChecks(const Menu& menu) {
    for (int i = 0; i < menu.ItemCount(); ++i) {
        if (menu.ItemAt(i)->checked) return true;
    }
    return false;
}

// Room for the tick Paint draws: its points run from 4 pixels before the end of the padding to 7
// past it, so text moved 16 to the right starts 9 beyond the last one.
constexpr int kCheckMargin = 16;

}  // namespace

// ---- MenuPopup

void MenuPopup::SetSelected(int position) {
    // Selecting the same item again neither repaints nor tells the listeners a second time.
    if (selected_ == position) return;
    selected_ = position;
    Invalidate(false);
    if (WindowSystem* system = System()) system->Events().Tell(InterfaceChange::kMenuSelection, this);
}

Rect MenuPopup::ItemRect(int position) const {
    // Items start at 1 because the frame takes the outermost pixels. ItemAt adds up the same
    // heights from the same start, so a tap finds the item painted there; change both together.
    int y = 1;
    for (int i = 0; i < menu_->ItemCount(); ++i) {
        const int h = ItemHeight(*menu_->ItemAt(i));
        if (i == position) return {1, y, ClientRect().right - 1, y + h};
        y += h;
    }
    return {};
}

int MenuPopup::ItemAt(int y) const {
    int top = 1;
    for (int i = 0; i < menu_->ItemCount(); ++i) {
        const int h = ItemHeight(*menu_->ItemAt(i));
        if (y >= top && y < top + h) return i;
        top += h;
    }
    return -1;
}

Point MenuPopup::MeasureSize(const Menu& menu, const Font& font) {
    int width = 0;
    int height = 2;
    bool popups = false;
    for (int i = 0; i < menu.ItemCount(); ++i) {
        const Menu::Item& item = *menu.ItemAt(i);
        height += ItemHeight(item);
        if (item.kind == MenuLineKind::kSeparator) continue;
        width = std::max(width, font.Measure(item.text));
        popups = popups || item.kind == MenuLineKind::kPopup;
    }
    // One pop-up or one checked item makes room for the whole menu, which keeps the labels in
    // line. Paint asks HasChecks again for the text's left edge, so both places must use the same
    // margin.
    width += 2 * theme::kMenuPaddingX + (popups ? theme::kMenuArrowWidth : 0) + (HasChecks(menu) ? kCheckMargin : 0) + 2;
    return {std::max(width, theme::kMenuMinWidth), height};
}

void MenuPopup::Paint(Canvas& canvas) {
    WindowSystem* system = System();
    if (!system) return;
    const Font& font = system->Fonts().SystemFont();
    const Rect client = ClientRect();
    canvas.FillRect(client, theme::kWindow);
    canvas.FrameRect(client, theme::kText, 1);
    const int textLeft = 1 + theme::kMenuPaddingX + (HasChecks(*menu_) ? kCheckMargin : 0);
    canvas.SetBackgroundMode(BackgroundMode::kTransparent);
    for (int i = 0; i < menu_->ItemCount(); ++i) {
        const Menu::Item& item = *menu_->ItemAt(i);
        const Rect r = ItemRect(i);
        if (item.kind == MenuLineKind::kSeparator) {
            const int y = r.top + r.Height() / 2;
            canvas.FillRect({r.left + 6, y, r.right - 6, y + 1}, theme::kBorder);
            continue;
        }
        const bool selected = i == selected_;
        if (selected) canvas.FillRect(r, theme::kSelection);
        const Color color = item.grayed ? theme::kGrayText : selected ? theme::kSelectionText : theme::kText;
        canvas.SetTextColor(color);
        canvas.DrawText(font, {textLeft, r.top + (r.Height() - font.Height()) / 2}, item.text);
        if (item.checked) {
            const int cx = r.left + theme::kMenuPaddingX - 4;
            const int cy = r.top + r.Height() / 2;
            const Point tick[] = {{cx, cy}, {cx + 4, cy + 4}, {cx + 11, cy - 5}};
            canvas.Polyline(tick, 2, color);
        }
        if (item.kind == MenuLineKind::kPopup) {
            // A small triangle pointing right: this item opens a pop-up.
            const int ax = r.right - theme::kMenuArrowWidth + 2;
            const int ay = r.top + r.Height() / 2;
            // The columns shrink from 11 pixels high to 3, so the point is on the right.
            for (int col = 0; col < 5; ++col) canvas.FillRect({ax + col, ay - 5 + col, ax + col + 1, ay + 6 - col}, color);
        }
    }
}

// ---- MenuSession

MenuSession::MenuSession(WindowSystem& system, Menu& root, Window& owner, const Rect& anchor, bool alignLeft,
                         int rootPosition)
    : system_(system), root_(&root), owner_(&owner), anchor_(anchor), alignLeft_(alignLeft), rootPosition_(rootPosition) {}

MenuSession::~MenuSession() { levels_.clear(); }

void MenuSession::Open() {
    if (open_) return;
    // Set before the owner is told, because Close ignores a session that is not open: a Cancel
    // from the owner's handler then takes effect, and the test after the send keeps the root from
    // opening.
    open_ = true;
    system_.Send(*owner_, kMsgEnterMenuLoop);
    if (!open_ || !owner_->IsCreated()) return;
    OpenLevel(*root_, rootPosition_);
    if (!levels_.empty()) MoveSelection(1);
}

void MenuSession::OpenLevel(Menu& menu, int positionInParent) {
    // The owner may change the pop-up's items now; it is measured afterwards.
    system_.Send(*owner_, kMsgInitMenuPopup, PopupMenuParam(menu), positionInParent);
    if (!open_ || !owner_->IsCreated()) return;
    auto popup = std::make_unique<MenuPopup>(menu);
    // Placed before it joins levels_, because Place takes the last entry as the parent. If the
    // window cannot be created, the stack stays as it was.
    const Rect rect = Place(MenuPopup::MeasureSize(menu, system_.Fonts().SystemFont()));
    if (!system_.CreateTopLevel(*popup, owner_, rect, WindowBand::kPopup)) return;
    levels_.push_back(std::move(popup));
}

Rect MenuSession::Place(const Point& size) const {
    const Rect screen = system_.Shell().ScreenBounds();
    const int w = size.x;
    const int h = size.y;
    // Menus open above the bar; a bar moved below the screen still has the screen's edge above it.
    const int limit = std::min(anchor_.top, screen.bottom);
    int x = 0;
    int y = 0;
    if (levels_.empty()) {
        x = alignLeft_ ? anchor_.left : anchor_.right - w;
        // A root pop-up 100 high over a bar whose top is at 294 covers y 194 to 294.
        y = limit - h;
    } else {
        const MenuPopup& parent = *levels_.back();
        const Rect parentRect = parent.ScreenRect();
        const Rect item = parent.ItemRect(parent.Selected()).Offset(parentRect.left, parentRect.top);
        // A nested pop-up opens beside its item, away from the screen edge its menu hangs from.
        if (alignLeft_) {
            // The pop-ups overlap by 2 pixels. Without room on this side the other is taken, and
            // the clamp below pulls back what still sticks out.
            x = parentRect.right - 2;
            if (x + w > screen.right) x = parentRect.left - w + 2;
        } else {
            x = parentRect.left - w + 2;
            if (x < 0) x = parentRect.right - 2;
        }
        // One pixel up for the new pop-up's own frame, which puts its first item level with the
        // item that opened it.
        y = item.top - 1;
        if (y + h > limit) y = limit - h;
    }
    // The inner max keeps the upper bound from falling below 0 when the pop-up is wider than the
    // screen; it then starts at x 0.
    x = std::clamp(x, 0, std::max(0, screen.right - w));
    y = std::max(y, 0);
    return {x, y, x + w, y + h};
}

void MenuSession::MoveSelection(int delta) {
    if (levels_.empty()) return;
    MenuPopup& level = *levels_.back();
    const Menu& menu = level.GetMenu();
    const int n = menu.ItemCount();
    int index = level.Selected();
    for (int step = 0; step < n; ++step) {
        // With nothing selected, down starts at the first item and up at the last. Otherwise the
        // index wraps: among 4 items, up from 0 gives (0 - 1 + 4) % 4 = 3. If no item can be
        // selected, the loop ends after n steps and the selection stays as it was.
        index = index < 0 ? (delta > 0 ? 0 : n - 1) : (index + delta + n) % n;
        if (Menu::IsSelectable(*menu.ItemAt(index))) {
            level.SetSelected(index);
            return;
        }
    }
}

void MenuSession::OpenSelected(bool selectFirst) {
    if (levels_.empty()) return;
    MenuPopup& level = *levels_.back();
    const int selected = level.Selected();
    const Menu::Item* item = level.GetMenu().ItemAt(selected);
    Menu* sub = level.GetMenu().SubMenu(selected);
    if (!item || !sub || item->grayed) return;
    OpenLevel(*sub, selected);
    // The owner may have closed the menu during OpenLevel, so open_ is tested before back(). If no
    // window was created, the last level is still the parent, and comparing its menu with sub
    // keeps the parent's selection from moving.
    if (selectFirst && open_ && levels_.back()->Selected() < 0 && &levels_.back()->GetMenu() == sub) MoveSelection(1);
}

void MenuSession::CloseDeepest() {
    if (levels_.empty()) return;
    levels_.pop_back();
    system_.Compositor().MarkScreenDirty();
    // The item of the pop-up below is where the user is again.
    if (!levels_.empty()) system_.Events().Tell(InterfaceChange::kMenuSelection, levels_.back().get());
}

void MenuSession::ChooseSelected() {
    if (levels_.empty()) return;
    MenuPopup& level = *levels_.back();
    const Menu::Item* item = level.GetMenu().ItemAt(level.Selected());
    if (!item || !Menu::IsSelectable(*item)) return;
    if (item->kind == MenuLineKind::kPopup) {
        OpenSelected(true);
    } else {
        // Nothing of the level may be used after this call, as Close destroys the pop-ups.
        Close(item->id);
    }
}

void MenuSession::HandleKey(int key) {
    if (!open_) return;
    switch (key) {
        case kKeyUp: MoveSelection(-1); break;
        case kKeyDown: MoveSelection(1); break;
        case kKeyRight: OpenSelected(true); break;
        case kKeyLeft:
            // Left does nothing in the root pop-up, whereas Back there cancels the menu.
            if (levels_.size() > 1) CloseDeepest();
            break;
        case kKeyAction: ChooseSelected(); break;
        case kKeyBack:
            if (levels_.size() > 1) {
                CloseDeepest();
            } else {
                Cancel();
            }
            break;
        case kKeySoftLeft:
        case kKeySoftRight: Cancel(); break;
        default: break;
    }
}

void MenuSession::HandleTap(int x, int y) {
    if (!open_) return;
    // Deepest first, so that a nested pop-up gets the tap where it overlaps its parent.
    for (std::size_t i = levels_.size(); i-- > 0;) {
        MenuPopup& level = *levels_[i];
        const Rect rect = level.ScreenRect();
        if (!rect.Contains(x, y)) continue;
        while (levels_.size() > i + 1) CloseDeepest();
        // The deeper pop-ups are closed by now, so a tap on the frame, a separator or a greyed
        // item still goes back to this level, but leaves it open.
        const int position = level.ItemAt(y - rect.top);
        const Menu::Item* item = level.GetMenu().ItemAt(position);
        if (!item || !Menu::IsSelectable(*item)) return;
        level.SetSelected(position);
        if (item->kind == MenuLineKind::kPopup) {
            OpenSelected(true);
        } else {
            Close(item->id);
        }
        return;
    }
    // A tap anywhere else closes the menu and does nothing more.
    Cancel();
}

bool MenuSession::FollowPath(const std::vector<std::u16string>& path) {
    if (!open_) return false;
    while (levels_.size() > 1) CloseDeepest();
    if (path.empty() || levels_.empty()) {
        Cancel();
        return false;
    }
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (!open_ || levels_.empty()) return false;
        MenuPopup& level = *levels_.back();
        const int position = level.GetMenu().FindText(path[i]);
        const Menu::Item* item = level.GetMenu().ItemAt(position);
        const bool last = i + 1 == path.size();
        // Each step before the last must be a pop-up and the last must not be: for the path File,
        // Exit, File has to be a pop-up and Exit a plain item. A text that is not found gives a
        // null item and fails here too.
        if (!item || !Menu::IsSelectable(*item) || (last == (item->kind == MenuLineKind::kPopup))) {
            Cancel();
            return false;
        }
        level.SetSelected(position);
        if (last) {
            Close(item->id);
            return true;
        }
        const std::size_t depth = levels_.size();
        OpenSelected(false);
        // An unchanged depth means no pop-up was opened. If the owner closed the menu meanwhile,
        // the depth is 0 and the test at the top of the loop ends the walk.
        if (levels_.size() == depth) {
            Cancel();
            return false;
        }
    }
    return false;
}

void MenuSession::Close(int command) {
    if (!open_) return;
    // Cleared first, so that a second Close or a key arriving during the messages below does
    // nothing.
    open_ = false;
    result_ = command;
    levels_.clear();
    system_.Compositor().MarkScreenDirty();
    if (sourceBar_) sourceBar_->MenuClosed();
    if (!owner_->IsCreated()) return;
    system_.Send(*owner_, kMsgExitMenuLoop);
    // Posted rather than sent, so the owner gets it after kMsgExitMenuLoop. The second IsCreated
    // test covers an owner destroyed while handling that message.
    if (command != 0 && owner_->IsCreated()) owner_->PostMessage(kMsgCommand, MakeCommandParam(command), 0);
    system_.Events().Tell(InterfaceChange::kMenuClosed, nullptr);
}

void MenuSession::Drop() {
    // Unlike Close, this tells neither the owner nor the event listeners; the bar still hears of
    // it, so that its key is no longer drawn pressed.
    open_ = false;
    result_ = 0;
    levels_.clear();
    system_.Compositor().MarkScreenDirty();
    if (sourceBar_) sourceBar_->MenuClosed();
}

}  // namespace quillo::platform
