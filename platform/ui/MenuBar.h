// MenuBar: the soft-key bar at the bottom of the screen, 26 pixels high, one per window that asks
// for it. Made from a menu-bar resource: each of the two keys is blank, a plain button that sends
// its command to the window, or a drop-down that opens one of the bar's menu pop-ups upwards. F1
// and F2 press the keys, and so does a tap on either half of the bar. The bar also owns the Back
// key: it cancels the window, unless the window asked to get the key as a hot-key message.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Menu.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Window.h"

namespace quillo::platform {

class MenuBar final : public Window {
public:
    static constexpr int kLeft = 0;
    static constexpr int kRight = 1;

    struct SoftKey {
        SoftKeyKind kind = SoftKeyKind::kNone;
        std::u16string text;
        int command = 0;
        int popupIndex = 0;
        bool enabled = true;
    };

    MenuBar(int resourceId, SoftKey left, SoftKey right, Menu menu);
    // The bar of a resource, with its menu and its labels looked up in the catalog. Nothing when
    // the bar names a menu the catalog does not have.
    static std::unique_ptr<MenuBar> FromTemplate(const MenuBarTemplate& barTemplate, const ResourceCatalog& catalog);

    WindowKind Kind() const override { return WindowKind::kMenuBar; }
    std::u16string_view ClassName() const override { return u"MenuBar"; }
    Color BackgroundColor() const override;

    int ResourceId() const { return resourceId_; }
    Menu& GetMenu() { return menu_; }
    const SoftKey& Key(int side) const { return side == kLeft ? left_ : right_; }
    void SetKey(int side, SoftKey key);
    void EnableKey(int side, bool enabled);

    // What a press of the key does: a command is posted to the window, a drop-down runs its menu
    // until it closes.
    void Press(int side);
    // Opens the first drop-down key's menu without waiting for it to close (for automation).
    // False when the bar has no drop-down key.
    bool OpenDropDown();
    // Called by the menu when it closes.
    void MenuClosed();
    int PressedSide() const { return pressed_; }

    void SetBackKeyOverride(bool override) { overrideBack_ = override; }
    bool OverridesBackKey() const { return overrideBack_; }

protected:
    std::optional<std::intptr_t> OnMessage(const Message& message) override;
    void Paint(Canvas& canvas) override;

private:
    Rect HalfRect(int side) const;

    int resourceId_;
    SoftKey left_;
    SoftKey right_;
    Menu menu_;
    bool overrideBack_ = false;
    int pressed_ = -1;
};

}  // namespace quillo::platform
