// Resources as data: dialog templates, menus, soft-key bars, strings and small images, each under
// its resource number. The window system only defines their shapes and looks them up; the program's
// own resources (the resources/ folder) fill a ResourceCatalog and hand it to the WindowSystem.
//
// Positions and sizes in a dialog template are dialog units: a quarter of the dialog font's average
// character width across, an eighth of its height down (see DialogUnits.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quillo::platform {

enum class ControlKind : std::uint8_t {
    kLabel,     // static text
    kCheckBox,
    kEdit,      // one line, or multi-line with kEditMultiLine
    kListBox,   // a one-line list whose entry is stepped by its up-down
    kUpDown,    // a spinner bound to the control before it in the template
    kListView,  // rows and columns, report view
    kPreview,   // a static the dialog can paint itself or give a font and colours
    kIcon,      // an image resource
};

// Style bits of a control. Bits that do not concern a kind are ignored by it.
enum : std::uint32_t {
    kStyleDisabled = 1u << 0,
    kStyleHidden = 1u << 1,
    kStyleNoTabStop = 1u << 2,  // the control never takes the focus by keys

    kLabelCenter = 1u << 8,
    kLabelRight = 1u << 9,

    kEditDigitsOnly = 1u << 8,
    kEditReadOnly = 1u << 9,
    kEditMultiLine = 1u << 10,  // wraps words, breaks at CR LF, scrolls vertically

    kUpDownHorizontal = 1u << 8,  // arrows left and right instead of up and down
    kUpDownWrap = 1u << 9,        // stepping past one end of the range goes on at the other

    kPreviewOwnerDraw = 1u << 8,  // the dialog paints it on kMsgDrawControl
};

struct ControlTemplate {
    ControlKind kind = ControlKind::kLabel;
    int id = -1;  // -1: a control the program never addresses (most labels)
    std::u16string_view text{};
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::uint32_t style = 0;
    int imageId = 0;  // kIcon: the image resource shown
};

struct DialogTemplate {
    int id = 0;
    std::u16string_view caption{};
    std::u16string_view fontFace = u"System";  // "System": the device's stock font
    int fontPoints = 8;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::span<const ControlTemplate> controls{};
    std::uint32_t style = 0;  // kept as the resource gives it; the device draws every dialog alike
};

// A menu resource written as an outline: each line has a depth (0 for the menu's top-level
// pop-ups), and a pop-up's items are the deeper lines that follow it.
enum class MenuLineKind : std::uint8_t { kItem, kPopup, kSeparator };

enum : std::uint32_t {
    kMenuChecked = 1u << 0,
    kMenuGrayed = 1u << 1,
};

struct MenuLine {
    int depth = 0;
    MenuLineKind kind = MenuLineKind::kItem;
    std::u16string_view text{};
    int id = 0;
    std::uint32_t flags = 0;
};

struct MenuTemplate {
    int id = 0;
    std::span<const MenuLine> lines{};
};

// One of the two soft keys of a soft-key bar.
enum class SoftKeyKind : std::uint8_t {
    kNone,      // the key is blank and does nothing
    kCommand,   // a plain button: sends its command to the bar's window
    kDropDown,  // opens a pop-up of the bar's menu, upwards
};

struct SoftKeyTemplate {
    SoftKeyKind kind = SoftKeyKind::kNone;
    int stringId = 0;           // the label's string; 0: use text
    std::u16string_view text{};
    int command = 0;            // kCommand
    int popupIndex = 0;         // kDropDown: which top-level pop-up of the menu opens
};

struct MenuBarTemplate {
    int id = 0;
    int menuId = 0;  // the menu whose pop-ups the drop-down keys open; 0 for none
    SoftKeyTemplate left{};
    SoftKeyTemplate right{};
};

struct StringResource {
    int id = 0;
    std::u16string_view text{};
};

// A small image as rows of characters, each character a palette entry: easy to read and to
// review as data. A palette entry marked transparent leaves the destination visible (the image's
// mask is white there).
struct PaletteEntry {
    char symbol = '.';
    std::uint32_t color = 0;  // 0x00BBGGRR
    bool transparent = false;
};

struct ImageResource {
    int id = 0;
    int width = 0;
    int height = 0;
    std::span<const std::string_view> rows{};
    std::span<const PaletteEntry> palette{};
};

class ResourceCatalog {
public:
    constexpr ResourceCatalog() = default;
    constexpr ResourceCatalog(std::span<const DialogTemplate> dialogs, std::span<const MenuTemplate> menus,
                              std::span<const MenuBarTemplate> menuBars, std::span<const StringResource> strings,
                              std::span<const ImageResource> images)
        : dialogs_(dialogs), menus_(menus), menuBars_(menuBars), strings_(strings), images_(images) {}

    // Each gives nothing when the catalog has no resource of that number.
    const DialogTemplate* FindDialog(int id) const { return Find(dialogs_, id); }
    const MenuTemplate* FindMenu(int id) const { return Find(menus_, id); }
    const MenuBarTemplate* FindMenuBar(int id) const { return Find(menuBars_, id); }
    const ImageResource* FindImage(int id) const { return Find(images_, id); }
    // The string's text; empty when there is none.
    std::u16string_view String(int id) const {
        const StringResource* s = Find(strings_, id);
        return s ? s->text : std::u16string_view{};
    }

    std::span<const DialogTemplate> Dialogs() const { return dialogs_; }
    std::span<const MenuTemplate> Menus() const { return menus_; }
    std::span<const MenuBarTemplate> MenuBars() const { return menuBars_; }
    std::span<const StringResource> Strings() const { return strings_; }
    std::span<const ImageResource> Images() const { return images_; }

private:
    template <class T>
    static const T* Find(std::span<const T> items, int id) {
        for (const T& item : items) {
            if (item.id == id) return &item;
        }
        return nullptr;
    }

    std::span<const DialogTemplate> dialogs_;
    std::span<const MenuTemplate> menus_;
    std::span<const MenuBarTemplate> menuBars_;
    std::span<const StringResource> strings_;
    std::span<const ImageResource> images_;
};

}  // namespace quillo::platform
