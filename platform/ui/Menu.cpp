/*
 * Builds a menu tree from the flat, depth-marked lines of a resource and changes it by position or
 * by command id. Each pop-up owns its nested Menu through a unique_ptr, so deleting an item
 * deletes everything under it. New items go in through InsertItem. Lookups by position answer null
 * outside the menu, so FindText's -1 can be passed straight to ItemAt or SubMenu. Pointers to
 * items last only until the next insertion or deletion in that menu.
 */
#include "platform/ui/Menu.h"

#include <utility>

namespace quillo::platform {

namespace {

// Builds the items of one level of the outline: the lines from `index` on whose depth is `depth`,
// each pop-up taking the deeper lines after it. Returns the index of the first line not used.
std::size_t BuildLevel(std::span<const MenuLine> lines, std::size_t index, int depth, Menu& menu) {
    while (index < lines.size() && lines[index].depth >= depth) {
        const MenuLine& line = lines[index];
        if (line.depth > depth) {
            // A line deeper than its place allows (an item without its pop-up): skip it rather
            // than guess where it belongs.
            ++index;
            continue;
        }
        Menu::Item item;
        item.kind = line.kind;
        item.text = std::u16string(line.text);
        item.id = line.id;
        item.checked = (line.flags & kMenuChecked) != 0;
        item.grayed = (line.flags & kMenuGrayed) != 0;
        ++index;
        if (line.kind == MenuLineKind::kPopup) {
            auto sub = std::make_unique<Menu>();
            index = BuildLevel(lines, index, depth + 1, *sub);
            item.subMenu = std::move(sub);
        }
        menu.InsertItem(-1, std::move(item));
    }
    return index;
}

}  // namespace

Menu Menu::FromTemplate(const MenuTemplate& menuTemplate) {
    Menu menu;
    BuildLevel(menuTemplate.lines, 0, 0, menu);
    return menu;
}

const Menu::Item* Menu::ItemAt(int position) const {
    if (position < 0 || position >= ItemCount()) return nullptr;
    return &items_[static_cast<std::size_t>(position)];
}

Menu::Item* Menu::ItemAt(int position) {
    if (position < 0 || position >= ItemCount()) return nullptr;
    return &items_[static_cast<std::size_t>(position)];
}

Menu* Menu::SubMenu(int position) const {
    const Item* item = ItemAt(position);
    return item && item->kind == MenuLineKind::kPopup ? item->subMenu.get() : nullptr;
}

void Menu::InsertItem(int position, Item item) {
    // A pop-up given without a menu gets an empty one, so that SubMenu has something to return for
    // it.
    if (item.kind == MenuLineKind::kPopup && !item.subMenu) item.subMenu = std::make_unique<Menu>();
    if (position < 0 || position >= ItemCount()) {
        items_.push_back(std::move(item));
    } else {
        items_.insert(items_.begin() + position, std::move(item));
    }
}

void Menu::AppendItem(int id, std::u16string_view text) {
    Item item;
    item.id = id;
    item.text = std::u16string(text);
    InsertItem(-1, std::move(item));
}

void Menu::AppendSeparator() {
    Item item;
    item.kind = MenuLineKind::kSeparator;
    InsertItem(-1, std::move(item));
}

void Menu::AppendPopup(std::u16string_view text, Menu menu) {
    Item item;
    item.kind = MenuLineKind::kPopup;
    item.text = std::u16string(text);
    item.subMenu = std::make_unique<Menu>(std::move(menu));
    InsertItem(-1, std::move(item));
}

bool Menu::DeleteItem(int position) {
    if (position < 0 || position >= ItemCount()) return false;
    items_.erase(items_.begin() + position);
    return true;
}

int Menu::FindText(std::u16string_view text) const {
    for (int i = 0; i < ItemCount(); ++i) {
        if (items_[static_cast<std::size_t>(i)].text == text) return i;
    }
    return -1;
}

Menu::Item* Menu::FindCommand(int id) {
    for (Item& item : items_) {
        // The kind is tested too, as separators and pop-ups also carry an id, 0 by default. The
        // search goes depth first: a match inside a pop-up wins over a later item of this level.
        if (item.kind == MenuLineKind::kItem && item.id == id) return &item;
        if (item.subMenu) {
            if (Item* found = item.subMenu->FindCommand(id)) return found;
        }
    }
    return nullptr;
}

bool Menu::CheckItem(int id, bool checked) {
    Item* item = FindCommand(id);
    if (!item) return false;
    item->checked = checked;
    return true;
}

bool Menu::EnableItem(int id, bool enabled) {
    Item* item = FindCommand(id);
    if (!item) return false;
    item->grayed = !enabled;
    return true;
}

}  // namespace quillo::platform
