/*
 * Turns a press on one of two soft keys into a command for the owner window or an open drop-down
 * menu, and draws the keys. Taps reach Press through OnMessage, while OpenDropDown starts a menu
 * without a press. A key names its menu by index into the bar's own Menu, so reordering that
 * menu's top-level items changes what the keys open. pressed_ holds the side whose menu is open,
 * and MenuClosed sets it back to -1.
 */
#include "platform/ui/MenuBar.h"

#include <utility>

#include "platform/ui/MenuSession.h"
#include "platform/ui/Theme.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

MenuBar::MenuBar(int resourceId, SoftKey left, SoftKey right, Menu menu)
    : resourceId_(resourceId), left_(std::move(left)), right_(std::move(right)), menu_(std::move(menu)) {
    SetText(u"MenuBar");
}

std::unique_ptr<MenuBar> MenuBar::FromTemplate(const MenuBarTemplate& barTemplate, const ResourceCatalog& catalog) {
    Menu menu;
    // Menu id 0 means a bar without a menu; a drop-down key on it finds no pop-up and does
    // nothing.
    if (barTemplate.menuId != 0) {
        const MenuTemplate* menuTemplate = catalog.FindMenu(barTemplate.menuId);
        if (!menuTemplate) return nullptr;
        menu = Menu::FromTemplate(*menuTemplate);
    }
    const auto key = [&catalog](const SoftKeyTemplate& t) {
        SoftKey k;
        k.kind = t.kind;
        k.text = std::u16string(t.stringId != 0 ? catalog.String(t.stringId) : t.text);
        k.command = t.command;
        k.popupIndex = t.popupIndex;
        return k;
    };
    return std::make_unique<MenuBar>(barTemplate.id, key(barTemplate.left), key(barTemplate.right), std::move(menu));
}

Color MenuBar::BackgroundColor() const {
    const WindowSystem* system = System();
    return system ? system->Shell().Bars().bar : theme::kBar;
}

void MenuBar::SetKey(int side, SoftKey key) {
    (side == kLeft ? left_ : right_) = std::move(key);
    Invalidate(true);
}

void MenuBar::EnableKey(int side, bool enabled) {
    (side == kLeft ? left_ : right_).enabled = enabled;
    Invalidate(true);
}

void MenuBar::Press(int side) {
    WindowSystem* system = System();
    const SoftKey& key = Key(side);
    if (!system || !Owner() || !key.enabled) return;
    if (key.kind == SoftKeyKind::kCommand) {
        // The command goes to the window at once: the key press is the user's, and nothing waits
        // between it and the answer.
        Owner()->Send(kMsgCommand, MakeCommandParam(key.command), 0);
        return;
    }
    if (key.kind != SoftKeyKind::kDropDown) return;
    Menu* popup = menu_.SubMenu(key.popupIndex);
    if (!popup || system->Menus().OpenMenu()) return;
    // The side is marked before the menu starts, because MenuClosed clears it when the menu
    // closes; marking it afterwards would leave the key drawn pressed.
    pressed_ = side;
    Invalidate(true);
    system->Menus().TrackMenu(*popup, *Owner(), ScreenRect(), side == kLeft, this);
}

bool MenuBar::OpenDropDown() {
    WindowSystem* system = System();
    if (!system || !Owner() || system->Menus().OpenMenu()) return false;
    // The right key is tried before the left. A key that is disabled or whose index names no
    // pop-up is passed over, but a menu that fails to begin ends the search.
    for (int side : {kRight, kLeft}) {
        const SoftKey& key = Key(side);
        if (key.kind != SoftKeyKind::kDropDown || !key.enabled) continue;
        Menu* popup = menu_.SubMenu(key.popupIndex);
        if (!popup) continue;
        pressed_ = side;
        Invalidate(true);
        if (system->Menus().BeginMenu(*popup, *Owner(), ScreenRect(), side == kLeft, this)) return true;
        pressed_ = -1;
        return false;
    }
    return false;
}

void MenuBar::MenuClosed() {
    pressed_ = -1;
    Invalidate(true);
}

Rect MenuBar::HalfRect(int side) const {
    const Rect client = ClientRect();
    // An odd width gives the spare pixel to the right half: 241 makes 0 to 120 and 120 to 241.
    // OnMessage splits at the same middle, so a tap hits the key drawn under it.
    const int middle = client.Width() / 2;
    return side == kLeft ? Rect{0, 0, middle, client.bottom} : Rect{middle, 0, client.right, client.bottom};
}

std::optional<std::intptr_t> MenuBar::OnMessage(const Message& message) {
    if (message.id == kMsgTap) {
        const int x = SignedLowWord(message.lParam);
        Press(x < ClientRect().Width() / 2 ? kLeft : kRight);
        return 0;
    }
    return std::nullopt;
}

void MenuBar::Paint(Canvas& canvas) {
    WindowSystem* system = System();
    if (!system) return;
    const Font& font = system->Fonts().BoldSystemFont();
    const Rect client = ClientRect();
    const theme::BarColors& colors = system->Shell().Bars();
    canvas.FillRect(client, colors.bar);
    for (int side : {kLeft, kRight}) {
        const SoftKey& key = Key(side);
        const Rect half = HalfRect(side);
        if (key.kind == SoftKeyKind::kNone) continue;
        const bool pressed = pressed_ == side;
        if (pressed) canvas.FillRect({half.left + 2, 2, half.right - 2, half.bottom - 2}, colors.pressed);
        const Color color = !key.enabled ? theme::kGrayText : pressed ? colors.pressedText : colors.text;
        const int textWidth = font.Measure(key.text);
        // A drop-down key carries a small upward triangle after its label: its menu opens upwards.
        const int arrow = key.kind == SoftKeyKind::kDropDown ? 12 : 0;
        // Label and arrow are centred as one: in a half 120 wide, a drop-down label of 40 starts
        // (120 - 40 - 12) / 2 = 34 in. The 12 is a gap of 5 plus the triangle's width of 7.
        const int x = half.left + (half.Width() - textWidth - arrow) / 2;
        const int y = (client.Height() - font.Height()) / 2;
        canvas.SetTextColor(color);
        canvas.SetBackgroundMode(BackgroundMode::kTransparent);
        canvas.DrawText(font, {x, y}, key.text);
        if (arrow) {
            const int ax = x + textWidth + 5;
            const int ay = client.Height() / 2 + 2;
            // The rows are 1, 3, 5 and 7 pixels wide from the top down, which makes the tip point
            // up.
            for (int row = 0; row < 4; ++row) canvas.FillRect({ax + 3 - row, ay - 3 + row, ax + 4 + row, ay - 2 + row}, color);
        }
    }
    // The divider between the two keys.
    const int middle = client.Width() / 2;
    canvas.FillRect({middle, 5, middle + 1, client.bottom - 5}, colors.divider);
}

}  // namespace quillo::platform
