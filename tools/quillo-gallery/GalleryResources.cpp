// The gallery's dialogs, menus and soft-key bars as data.
#include "platform/ui/Message.h"
#include "resources/Resources.h"
#include "tools/quillo-gallery/GalleryDialog.h"

namespace quillo::gallery {

using namespace platform;

namespace {

constexpr auto kItem = MenuLineKind::kItem;
constexpr auto kPopup = MenuLineKind::kPopup;
constexpr auto kSeparator = MenuLineKind::kSeparator;

// Each up-down follows the edit or list box it belongs to and touches its right edge: the pages
// edit starts at 32 and is 40 wide, so its spin starts at 72. Move or resize the two together.
constexpr ControlTemplate kGalleryControls[] = {
    {ControlKind::kLabel, 901, u"Name", 4, 4, 26, 8},
    {ControlKind::kEdit, kNameEdit, u"War and Peace", 32, 2, 66, 13},
    {ControlKind::kLabel, 903, u"Pages", 4, 21, 26, 8},
    {ControlKind::kEdit, kPagesEdit, u"", 32, 19, 40, 13, kEditDigitsOnly},
    {ControlKind::kUpDown, kPagesSpin, u"", 72, 18, 12, 15},
    {ControlKind::kLabel, 906, u"Code page", 4, 38, 26, 8},
    {ControlKind::kListBox, kCodePageList, u"", 32, 36, 44, 13},
    {ControlKind::kUpDown, kCodePageSpin, u"", 76, 36, 22, 13, kUpDownHorizontal | kUpDownWrap},
    {ControlKind::kCheckBox, kHyphenateCheck, u"Hyphenate", 4, 54, 46, 12},
    {ControlKind::kCheckBox, kDisabledCheck, u"Disabled", 52, 54, 46, 12, kStyleDisabled},
    {ControlKind::kLabel, 911, u"Notes", 4, 70, 94, 8},
    {ControlKind::kEdit, kNotesEdit, u"", 4, 80, 94, 44, kEditMultiLine | kEditReadOnly},
    {ControlKind::kListView, kFilesList, u"", 4, 130, 94, 70},
    {ControlKind::kPreview, kSwatch, u"", 4, 206, 46, 40, kPreviewOwnerDraw},
    {ControlKind::kLabel, kStatusLabel, u"", 52, 206, 46, 40},
};

// The label has the id -1 because no code looks it up; the edit needs a real one, since the nested
// dialog reads its text by id.
constexpr ControlTemplate kNestedControls[] = {
    {ControlKind::kLabel, -1, u"A dialog over the gallery. Type, then Ok.", 4, 4, 94, 20},
    {ControlKind::kEdit, kNestedEdit, u"", 4, 26, 94, 13},
};

// The gallery's controls reach down to 206 + 40 = 246, well past the cy of 86 given here;
// Initialise asks for the full screen.
constexpr DialogTemplate kDialogs[] = {
    {.id = kGalleryDialog, .caption = u"Gallery", .cx = 102, .cy = 86, .controls = kGalleryControls},
    {.id = kNestedDialog, .caption = u"Nested dialog", .cx = 102, .cy = 86, .controls = kNestedControls},
};

// The first number is the depth, and a line belongs to the nearest pop-up above it that is one
// level higher. Leaf at depth 3 thus has the path Menu, More, Deeper, Leaf, and the separator at
// depth 1 is back in Menu. Moving a line can change its parent. The tour finds items by these
// texts, so renaming one affects its steps too.
constexpr MenuLine kGalleryMenu[] = {
    {0, kPopup, u"Menu"},
    {1, kItem, u"Message box", kCmdMessageBox},
    {1, kItem, u"Error box", kCmdErrorBox},
    {1, kItem, u"Nested dialog", kCmdNestedDialog},
    {1, kItem, u"Wait", kCmdWait},
    {1, kPopup, u"More"},
    {2, kItem, u"Checked item", kCmdChecked, kMenuChecked},
    {2, kItem, u"Greyed item", kCmdGreyed, kMenuGrayed},
    {2, kPopup, u"Deeper"},
    {3, kItem, u"Leaf", kCmdLeaf},
    {1, kSeparator},
    {1, kItem, u"Cancel", kIdCancel},
};

constexpr MenuLine kNestedMenu[] = {
    {0, kPopup, u"Menu"},
    {1, kItem, u"Cancel", kIdCancel},
};

constexpr MenuTemplate kMenus[] = {
    {kGalleryDialog, kGalleryMenu},
    {kNestedDialog, kNestedMenu},
};

// The 7 refers to the text in kStrings, so the two must stay equal.
constexpr SoftKeyTemplate kMenuKey{SoftKeyKind::kDropDown, 7, {}, 0, 0};
// The dialogs pass their own ids to CreateMenuBar, so each bar is listed under the id of its
// dialog.
constexpr MenuBarTemplate kMenuBars[] = {
    {kGalleryDialog, kGalleryDialog, {SoftKeyKind::kCommand, 0, u"Ok", kIdOk, 0}, kMenuKey},
    {kNestedDialog, kNestedDialog, {SoftKeyKind::kCommand, 0, u"Ok", kIdOk, 0}, kMenuKey},
};

constexpr StringResource kStrings[] = {{7, u"Menu"}};

}  // namespace

const ResourceCatalog& GalleryResources() {
    // The program icon is the reader's own.
    static const ImageResource images[] = {*resources::Catalog().FindImage(resources::kProgramIcon)};
    // Built on the first call and shared by all later ones. The images are static too, and so last
    // as long as the catalog made from them.
    static const ResourceCatalog catalog(kDialogs, kMenus, kMenuBars, kStrings, images);
    return catalog;
}

}  // namespace quillo::gallery
