// Menu: the model of a menu — items with texts and command ids, separators and pop-ups that hold
// menus of their own. Built from a menu resource, and changed at run time by position (the
// reader rebuilds its recent-file items by deleting and appending). A menu resource's top-level
// entries are pop-ups; a soft key opens one of them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Resources.h"

namespace quillo::platform {

class Menu {
public:
    struct Item {
        MenuLineKind kind = MenuLineKind::kItem;
        std::u16string text;
        int id = 0;
        bool checked = false;
        bool grayed = false;
        std::unique_ptr<Menu> subMenu{};  // pop-ups only
    };

    Menu() = default;
    Menu(Menu&&) = default;
    Menu& operator=(Menu&&) = default;

    // The menu of a resource: its depth-0 lines become this menu's items.
    static Menu FromTemplate(const MenuTemplate& menuTemplate);

    int ItemCount() const { return static_cast<int>(items_.size()); }
    // The item at a position; nothing outside the menu.
    const Item* ItemAt(int position) const;
    Item* ItemAt(int position);
    // The pop-up's menu at a position; nothing when the item there is not a pop-up.
    Menu* SubMenu(int position) const;

    // Inserts before the position; a position past the end (or negative) appends.
    void InsertItem(int position, Item item);
    void AppendItem(int id, std::u16string_view text);
    void AppendSeparator();
    void AppendPopup(std::u16string_view text, Menu menu);
    // Deletes the item at the position (a pop-up with its menu). False when there is none.
    bool DeleteItem(int position);
    void Clear() { items_.clear(); }

    // The position of the first item with exactly this text, or -1.
    int FindText(std::u16string_view text) const;
    // The first item with the command id, in this menu or any pop-up inside it.
    Item* FindCommand(int id);
    // Check or grey an item by command id; false when no item has it.
    bool CheckItem(int id, bool checked);
    bool EnableItem(int id, bool enabled);

    // An item the user can choose or open: not a separator and not greyed.
    static bool IsSelectable(const Item& item) {
        return item.kind != MenuLineKind::kSeparator && !item.grayed;
    }

private:
    std::vector<Item> items_;
};

}  // namespace quillo::platform
