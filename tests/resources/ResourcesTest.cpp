// The reader's resources: the menu and soft-key bars exactly as the program documents them, every
// dialog template with its controls, and every dialog laid out on the device's screen without a
// control off the screen, on top of another or too narrow for its text.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/gfx/Png.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/Shell.h"
#include "platform/ui/WindowSystem.h"
#include "resources/Resources.h"

namespace quillo::resources {
namespace {

using namespace platform;

// Walks down the menu one text at a time and returns the item the last text names. It returns null
// when a text isn't found, when the path goes on below an item without a sub-menu, and for an
// empty path. The result points into the menu, so the menu has to outlive it.
const Menu::Item* Follow(const Menu& menu, const std::vector<std::u16string>& path) {
    const Menu* level = &menu;
    const Menu::Item* item = nullptr;
    for (const std::u16string& text : path) {
        if (!level) return nullptr;
        item = level->ItemAt(level->FindText(text));
        if (!item) return nullptr;
        // Null for a plain command. That is fine at the end of the path; if more texts follow, the
        // next round returns null.
        level = item->subMenu.get();
    }
    return item;
}

// Commands are found by their texts, so this test is indifferent to the order of the items; the
// next one checks the order.
TEST(ReaderMenu, HoldsEveryCommandAtItsPath) {
    const Menu menu = Menu::FromTemplate(*Catalog().FindMenu(kReaderMenu));
    ASSERT_EQ(menu.ItemCount(), 1);
    const struct {
        std::vector<std::u16string> path;
        int id;
    } cases[] = {
        {{u"Menu", u"Speech", u"Speak"}, 32793},        {{u"Menu", u"Speech", u"Pause"}, 32794},
        {{u"Menu", u"Speech", u"Stop"}, 32795},         {{u"Menu", u"Navigation", u"Next page"}, 32786},
        {{u"Menu", u"Navigation", u"Prev page"}, 32787}, {{u"Menu", u"File", u"Open..."}, 32790},
        {{u"Menu", u"Book", u"Find", u"Start"}, 32806}, {{u"Menu", u"Book", u"Find", u"Next"}, 32807},
        {{u"Menu", u"Book", u"Bookmarks", u"Add"}, 32808}, {{u"Menu", u"Book", u"Bookmarks", u"All"}, 32809},
        {{u"Menu", u"Book", u"Mark", u"Read"}, 32834},  {{u"Menu", u"Book", u"Mark", u"Unread"}, 32817},
        {{u"Menu", u"Book", u"Go to page"}, 32821},     {{u"Menu", u"Misc", u"Full-screen"}, 32804},
        {{u"Menu", u"Settings", u"Voice"}, 32854},      {{u"Menu", u"Settings", u"Font"}, 32857},
        {{u"Menu", u"Settings", u"Colors"}, 32858},     {{u"Menu", u"Settings", u"Keys"}, 32859},
        {{u"Menu", u"Settings", u"Text"}, 32855},       {{u"Menu", u"Settings", u"Status"}, 32856},
        {{u"Menu", u"Convert..."}, 32835},              {{u"Menu", u"About"}, 32822},
        {{u"Menu", u"Exit"}, 32823},
    };
    for (const auto& c : cases) {
        const Menu::Item* item = Follow(menu, c.path);
        // Stops before the item is dereferenced and names the last text of the path that failed.
        ASSERT_NE(item, nullptr) << ToUtf8(c.path.back());
        EXPECT_EQ(item->kind, MenuLineKind::kItem);
        EXPECT_EQ(item->id, c.id) << ToUtf8(c.path.back());
        // The template itself leaves each of these commands unchecked and enabled.
        EXPECT_FALSE(item->checked || item->grayed);
    }
}

// The order matters because the File pop-up is fetched by position through kFilePopupPosition.
// Inserting an entry before it would make that constant point at another pop-up.
TEST(ReaderMenu, ListsItsPopUpsInOrderWithFileThird) {
    const Menu menu = Menu::FromTemplate(*Catalog().FindMenu(kReaderMenu));
    const Menu& top = *menu.SubMenu(0);
    // An empty text stands for a separator. Separators take up positions too, here 5 and 8, so
    // they count when a position is worked out.
    const std::vector<std::u16string> texts = {u"Speech", u"Navigation", u"File", u"Book", u"Misc", u"",
                                               u"Settings", u"Convert...", u"", u"About", u"Exit"};
    ASSERT_EQ(top.ItemCount(), static_cast<int>(texts.size()));
    for (int i = 0; i < top.ItemCount(); ++i) EXPECT_EQ(top.ItemAt(i)->text, texts[static_cast<std::size_t>(i)]);
    EXPECT_EQ(top.ItemAt(5)->kind, MenuLineKind::kSeparator);
    EXPECT_EQ(top.ItemAt(8)->kind, MenuLineKind::kSeparator);

    const Menu* file = top.SubMenu(kFilePopupPosition);
    ASSERT_NE(file, nullptr);
    // Open, one separator and ten entries for recent files make 12.
    ASSERT_EQ(file->ItemCount(), 12);
    EXPECT_EQ(file->ItemAt(0)->text, u"Open...");
    EXPECT_EQ(file->ItemAt(1)->kind, MenuLineKind::kSeparator);
    // The recent entries start at position 2 and their commands run on without a gap: Mru1 is at 2
    // with kCmdRecentFirst, Mru10 at 11 with kCmdRecentFirst + 9. An entry's index can therefore
    // be had from its command by subtraction.
    for (int i = 0; i < 10; ++i) {
        const std::string name = "Mru" + std::to_string(i + 1);
        EXPECT_EQ(file->ItemAt(2 + i)->text, std::u16string(name.begin(), name.end()));
        EXPECT_EQ(file->ItemAt(2 + i)->id, kCmdRecentFirst + i);
    }
}

// Each bar must have a command on its left key and a pop-up titled Menu on its right key. The
// pop-up is then compared line by line with the expected texts and commands.
TEST(MenuBars, EveryDialogBarHasItsKeysAndMenu) {
    const struct {
        int bar;
        std::u16string left;
        int leftCommand;
        std::vector<std::pair<std::u16string, int>> menu;  // separators as ("", 0)
    } cases[] = {
        {kReaderMenuBar, u"Next page", kCmdNextPage, {}},
        {kAboutMenuBar, u"Ok", kIdOk, {{u"Cancel", kIdCancel}}},
        {kKeysMenuBar, u"Ok", kIdOk, {{u"Cancel", kIdCancel}}},
        {kBookmarksMenuBar, u"Go", 32850, {{u"Ok", 1}, {u"Cancel", 2}, {u"", 0}, {u"Delete", 32851}, {u"Delete all", 32852}}},
        {kFindMenuBar, u"Find", kIdOk, {{u"Cancel", kIdCancel}}},
        {kOkCancelMenuBar, u"Ok", kIdOk, {{u"Cancel", kIdCancel}}},
        {kVoiceMenuBar, u"Ok", kIdOk, {{u"Test", 32853}, {u"", 0}, {u"Cancel", 2}}},
        {kConverterMenuBar, u"Convert", 1067, {{u"Browse", 1068}, {u"", 0}, {u"Ok", 1}, {u"Cancel", 2}}},
        {kFileBrowserMenuBar, u"Select", 32837, {{u"Delete", 32836}, {u"", 0}, {u"Cancel", 2}}},
        {kFontMenuBar, u"Ok", kIdOk, {{u"Cancel", kIdCancel}}},
        {kColorsMenuBar, u"Ok", kIdOk, {{u"New", 32843}, {u"Delete", 32844}, {u"", 0}, {u"Cancel", 2}}},
        {kParamsMenuBar, u"Ok", kIdOk, {{u"Cancel", kIdCancel}}},
    };
    for (const auto& c : cases) {
        const MenuBarTemplate* t = Catalog().FindMenuBar(c.bar);
        ASSERT_NE(t, nullptr) << c.bar;
        // The template holds only the number of its menu, so the catalog is passed along to find
        // the menu by that number.
        std::unique_ptr<MenuBar> bar = MenuBar::FromTemplate(*t, Catalog());
        ASSERT_NE(bar, nullptr) << c.bar;
        EXPECT_EQ(bar->Key(MenuBar::kLeft).kind, SoftKeyKind::kCommand);
        EXPECT_EQ(bar->Key(MenuBar::kLeft).text, c.left) << c.bar;
        EXPECT_EQ(bar->Key(MenuBar::kLeft).command, c.leftCommand) << c.bar;
        EXPECT_EQ(bar->Key(MenuBar::kRight).kind, SoftKeyKind::kDropDown);
        EXPECT_EQ(bar->Key(MenuBar::kRight).text, u"Menu");
        // The right key names its pop-up by index within the bar's menu, so a wrong index shows up
        // here as a null or as the wrong list.
        const Menu* popup = bar->GetMenu().SubMenu(bar->Key(MenuBar::kRight).popupIndex);
        ASSERT_NE(popup, nullptr) << c.bar;
        if (c.bar == kReaderMenuBar) continue;  // menu 129 has its own tests
        // The loop below indexes c.menu by the pop-up's positions, so the counts must agree before
        // it starts.
        ASSERT_EQ(popup->ItemCount(), static_cast<int>(c.menu.size())) << c.bar;
        for (int i = 0; i < popup->ItemCount(); ++i) {
            const auto& [text, id] = c.menu[static_cast<std::size_t>(i)];
            EXPECT_EQ(popup->ItemAt(i)->text, text) << c.bar;
            EXPECT_EQ(popup->ItemAt(i)->id, id) << c.bar;
            // Holds in both directions: a line without text has to be a separator, and a separator
            // must not have text.
            EXPECT_EQ(popup->ItemAt(i)->kind == MenuLineKind::kSeparator, text.empty()) << c.bar;
        }
    }
    // Checks the menu number in the template itself, which the comparison of texts would not show
    // if two menus read the same.
    EXPECT_EQ(Catalog().FindMenuBar(kReaderMenuBar)->menuId, kReaderMenu);
    EXPECT_EQ(Catalog().FindMenuBar(kAboutMenuBar)->menuId, kAboutMenu);
    EXPECT_EQ(Catalog().FindMenuBar(kKeysMenuBar)->menuId, kKeysMenu);
}

TEST(DialogTemplates, TheReaderWindowIsAnEmptyTemplate103) {
    const DialogTemplate* reader = Catalog().FindDialog(kReaderDialog);
    // Null for an unknown dialog; ASSERT stops here before the fields are read.
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->caption, u"Quillo");
    EXPECT_EQ(reader->fontFace, u"System");
    EXPECT_EQ(reader->fontPoints, 10);
    EXPECT_EQ(reader->cx, 102);
    EXPECT_EQ(reader->cy, 86);
    EXPECT_EQ(reader->style, 0x00C00040u);
    EXPECT_TRUE(reader->controls.empty());
}

// The controls are compared in template order. Each list box and its up-down overlap by one unit:
// the first list runs from 30 to 93 and its up-down starts at 92.
TEST(DialogTemplates, TheKeysDialogIsLaidOutAsDocumented) {
    const DialogTemplate* keys = Catalog().FindDialog(kKeysDialog);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->caption, u"Keys");
    EXPECT_EQ(keys->fontPoints, 8);
    const struct {
        ControlKind kind;
        // -1 marks labels that are never addressed; several controls of one dialog may share it.
        int id;
        std::u16string text;
        int x, y, cx, cy;
    } expected[] = {
        {ControlKind::kLabel, -1, u"Key", 4, 4, 13, 8},       {ControlKind::kListBox, 1094, u"", 30, 2, 63, 12},
        {ControlKind::kUpDown, 1095, u"", 92, 1, 10, 14},     {ControlKind::kLabel, -1, u"Action", 4, 20, 24, 8},
        {ControlKind::kListBox, 1096, u"", 30, 19, 63, 12},   {ControlKind::kUpDown, 1097, u"", 92, 17, 10, 14},
    };
    // The loop indexes both lists together, so a differing count has to end the test first.
    ASSERT_EQ(keys->controls.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const ControlTemplate& c = keys->controls[i];
        EXPECT_EQ(c.kind, expected[i].kind);
        EXPECT_EQ(c.id, expected[i].id);
        EXPECT_EQ(c.text, expected[i].text);
        // Packed into vectors so that one failed comparison prints position and size together.
        EXPECT_EQ((std::vector<int>{c.x, c.y, c.cx, c.cy}),
                  (std::vector<int>{expected[i].x, expected[i].y, expected[i].cx, expected[i].cy}));
    }
}

// Compares the controls that have an id of their own, by id and kind in template order; positions
// are left to the layout test.
TEST(DialogTemplates, EveryDialogHasItsCaptionAndControls) {
    const struct {
        int id;
        std::u16string caption;
        // Ids are unique within a dialog, not across dialogs: 1053 is an up-down in the voice
        // dialog and an edit field in the colour dialog. The kind is therefore compared along with
        // the id.
        std::vector<std::pair<int, ControlKind>> controls;
    } cases[] = {
        {kAboutDialog, u"About Quillo", {{1111, ControlKind::kLabel}}},
        {kBookmarksDialog, u"Bookmarks",
         {{1060, ControlKind::kListBox}, {1061, ControlKind::kUpDown}, {1044, ControlKind::kEdit}}},
        {kFindDialog, u"Find text",
         {{1057, ControlKind::kEdit}, {1058, ControlKind::kCheckBox}, {1059, ControlKind::kCheckBox}}},
        {kGoToPageDialog, u"Go to page", {{1062, ControlKind::kEdit}}},
        {kVoiceDialog, u"Voice settings",
         {{1089, ControlKind::kCheckBox}, {1090, ControlKind::kListBox}, {1093, ControlKind::kUpDown},
          {1091, ControlKind::kEdit}, {1092, ControlKind::kUpDown}, {1052, ControlKind::kEdit},
          {1053, ControlKind::kUpDown}, {1054, ControlKind::kEdit}, {1055, ControlKind::kUpDown},
          {1300, ControlKind::kCheckBox}, {1301, ControlKind::kCheckBox}}},
        {kConverterDialog, u"Converters",
         {{1021, ControlKind::kListBox}, {1063, ControlKind::kUpDown}, {1065, ControlKind::kEdit},
          {1066, ControlKind::kEdit}}},
        {kFileBrowserDialog, u"Select file", {}},
        {kFontDialog, u"Select font",
         {{1073, ControlKind::kListBox}, {1075, ControlKind::kUpDown}, {1074, ControlKind::kListBox},
          {1076, ControlKind::kUpDown}, {1069, ControlKind::kCheckBox}, {1070, ControlKind::kCheckBox},
          {1071, ControlKind::kCheckBox}, {1072, ControlKind::kCheckBox}, {1009, ControlKind::kPreview}}},
        {kColorsDialog, u"Color",
         {{1047, ControlKind::kListBox}, {1046, ControlKind::kUpDown}, {1048, ControlKind::kListBox},
          {1049, ControlKind::kUpDown}, {1051, ControlKind::kEdit}, {1050, ControlKind::kUpDown},
          {1052, ControlKind::kEdit}, {1054, ControlKind::kUpDown}, {1053, ControlKind::kEdit},
          {1055, ControlKind::kUpDown}, {1056, ControlKind::kPreview}}},
        {kPresetNameDialog, u"Preset name", {{1044, ControlKind::kEdit}}},
        {kTextParamsDialog, u"Text params",
         {{1077, ControlKind::kCheckBox}, {1078, ControlKind::kCheckBox}, {1079, ControlKind::kCheckBox},
          {1080, ControlKind::kListBox}, {1081, ControlKind::kUpDown}, {1087, ControlKind::kListBox},
          {1088, ControlKind::kUpDown}, {1110, ControlKind::kEdit}}},
        {kStatusParamsDialog, u"Status params",
         {{1082, ControlKind::kCheckBox}, {1083, ControlKind::kCheckBox}, {1085, ControlKind::kCheckBox},
          {1084, ControlKind::kCheckBox}, {1086, ControlKind::kCheckBox}}},
    };
    for (const auto& c : cases) {
        const DialogTemplate* t = Catalog().FindDialog(c.id);
        ASSERT_NE(t, nullptr) << c.id;
        EXPECT_EQ(t->caption, c.caption);
        std::vector<std::pair<int, ControlKind>> addressed;
        for (const ControlTemplate& control : t->controls) {
            // Skips the plain labels, so adding or moving one doesn't disturb this comparison.
            if (control.id != -1) addressed.emplace_back(control.id, control.kind);
        }
        EXPECT_EQ(addressed, c.controls) << c.id;
        // 0 means no bar. The layout test creates its bar from this number, so each dialog needs
        // one.
        EXPECT_NE(MenuBarOfDialog(c.id), 0) << c.id;
    }
    // Each up-down follows the control it steps, as the window system binds them.
    const DialogTemplate* colors = Catalog().FindDialog(kColorsDialog);
    for (std::size_t i = 0; i < colors->controls.size(); ++i) {
        if (colors->controls[i].kind == ControlKind::kUpDown) {
            // The index is unsigned: for an up-down in first place, i - 1 would wrap round to a
            // huge value and read far outside the list.
            ASSERT_GT(i, 0u);
            const ControlKind buddy = colors->controls[i - 1].kind;
            EXPECT_TRUE(buddy == ControlKind::kEdit || buddy == ControlKind::kListBox);
            EXPECT_TRUE(colors->controls[i].style & kUpDownHorizontal);
        }
    }
}

// An unknown string number gives an empty text.
TEST(Strings, TheReaderBarLabelsAreStrings) {
    EXPECT_EQ(Catalog().String(kMenuString), u"Menu");
    EXPECT_EQ(Catalog().String(kNextPageString), u"Next page");
    EXPECT_EQ(Catalog().String(12345), u"");
}

// The icon comes as rows of text, which DecodeImage turns into a picture and a mask of the same
// kind as the status icons have: black where the icon is drawn, white where the ground shows
// through.
TEST(Images, TheProgramIconIsABookWithATransparentCorner) {
    const ImageResource* icon = Catalog().FindImage(kProgramIcon);
    ASSERT_NE(icon, nullptr);
    auto [picture, mask] = DecodeImage(*icon);
    EXPECT_EQ(picture.Width(), 32);
    EXPECT_EQ(picture.Height(), 32);
    EXPECT_EQ(mask.Pixel(0, 0), kWhite);      // the corner shows what is under the icon
    EXPECT_EQ(mask.Pixel(8, 12), kBlack);     // the page is drawn
    EXPECT_EQ(picture.Pixel(8, 12), kWhite);  // and it is paper-white
    // One character per pixel, so each row has to be exactly as long as the icon is wide.
    for (const std::string_view row : icon->rows) EXPECT_EQ(row.size(), 32u);
}

// Every dialog, run on the device and sized to the full screen with its own bar: each control lies
// inside the area between the bars, controls do not overlap (an up-down may touch its buddy), and
// labels and check boxes are wide enough for their one-line texts. A screenshot of each is left in
// the test's folder to look at.
class DialogLayout : public ::testing::TestWithParam<int> {};

// Works in three steps. The dialog prepares itself when it gets the init message; the idle hook
// then records where each control ended up and closes the dialog; once RunModal has returned, the
// recorded rectangles are checked. The hook has to be set before RunModal, which doesn't return
// until the dialog is ended.
TEST_P(DialogLayout, FitsTheScreen) {
    const int id = GetParam();
    // Declared before the window system, which holds on to it, and so destroyed after it.
    HeadlessDevice device;
    WindowSystem system(device, Catalog());
    // A dialog that does nothing but build itself from a template, so the layout is tested without
    // the logic of the real dialogs.
    struct Probe final : Dialog {
        explicit Probe(int templateId) : Dialog(templateId) {}
        std::optional<std::intptr_t> OnMessage(const Message& m) override {
            if (m.id == kMsgInitDialog) {
                // The size comes first and the bar second; both are in place before the hook
                // measures the work area and the controls.
                EXPECT_TRUE(InitDialog(*this, kShellSizeFullScreen));
                EXPECT_NE(CreateMenuBar(*this, MenuBarOfDialog(TemplateId())), nullptr);
                for (const auto& control : Controls()) {
                    // Controls() hands out base pointers, so the kind is found by a cast. Lists
                    // and edit fields get sample content to make the screenshot show text; other
                    // controls keep the text of the template.
                    if (auto* list = dynamic_cast<ListBox*>(control.get())) {
                        list->Add(u"Sample entry");
                        list->SetSelection(0);
                    } else if (auto* edit = dynamic_cast<Edit*>(control.get())) {
                        edit->SetText(edit->IsMultiLine() ? u"Several lines of text\r\nto read." : u"123");
                    }
                }
            }
            return std::nullopt;
        }
    } dialog(id);
    // Filled in by the idle hook, because the area between the bars is only known while the dialog
    // runs.
    Rect work{};
    // What each control was while the dialog ran (the controls go with the dialog).
    struct Placed {
        // Not enough to find the control again, as all plain labels have -1.
        int id;
        // The position in the template's control list, which leads back to the control's kind and
        // text after the dialog is gone.
        int templateIndex;
        int spinnerOf;  // the id of the control this up-down steps, or the up-down of this control
        Rect rect;
    };
    std::vector<Placed> placed;
    device.SetIdleHook([&] {
        work = system.Shell().WorkArea();
        for (const auto& control : dialog.Controls()) {
            const Control* partner = control->Spinner();
            // -2 stands for no partner. With -1, an edit field without an up-down would count as
            // the partner of every label and its overlaps would be passed over.
            placed.push_back({control->Id(), control->TemplateIndex(), partner ? partner->Id() : -2, control->ScreenRect()});
        }
        WritePng(device.Screen(), "dialog-" + std::to_string(id) + ".png");
        // Ends the modal loop; the code given here is the one RunModal returns below, so another
        // result would mean the dialog was closed some other way.
        dialog.EndDialog(kIdOk);
    });
    EXPECT_EQ(dialog.RunModal(system), kIdOk);
    const DialogTemplate* t = Catalog().FindDialog(id);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& control = placed[i];
        // Cutting a rectangle down to the work area leaves it unchanged only if it lay inside
        // completely.
        EXPECT_EQ(control.rect.Intersect(work), control.rect) << id << " control " << control.id << " leaves the screen";
        // Starting at i + 1 takes each pair once and never compares a control with itself.
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const Placed& other = placed[j];
            // The link may be recorded on either side, so both directions are tried. In the keys
            // dialog it joins list 1094 and up-down 1095, whose overlap is allowed; 1094 and 1097
            // are not partners and must stay apart. The tests for -1 keep labels from counting as
            // partners.
            const bool partners = (control.spinnerOf == other.id && control.id != -1) || (other.spinnerOf == control.id && other.id != -1);
            if (partners) continue;
            EXPECT_TRUE(control.rect.Intersect(other.rect).IsEmpty()) << id << ": " << control.id << " and " << other.id;
        }
        const ControlTemplate& ct = t->controls[static_cast<std::size_t>(control.templateIndex)];
        const bool oneLine = ct.text.find(u'\n') == std::u16string_view::npos;
        // Only texts meant for a single line are measured. Labels 20 pixels high or more have room
        // to wrap, and a text with a line break would be measured as too wide.
        if (oneLine && (ct.kind == ControlKind::kCheckBox || (ct.kind == ControlKind::kLabel && control.rect.Height() < 20))) {
            // Measured in the system font. A check box needs 26 pixels beyond its text, so one
            // with a text 100 pixels wide must be at least 126 wide, while a label needs just the
            // 100.
            const int needed = system.Fonts().SystemFont().Measure(ct.text) + (ct.kind == ControlKind::kCheckBox ? 26 : 0);
            EXPECT_LE(needed, control.rect.Width()) << id << ": \"" << ToUtf8(std::u16string(ct.text)) << "\" does not fit";
        }
    }
}

// Runs the layout test once for each number listed. A new dialog is not covered until its number
// is added here, and it also needs an entry behind MenuBarOfDialog.
INSTANTIATE_TEST_SUITE_P(Resources, DialogLayout,
                         ::testing::Values(kReaderDialog, kAboutDialog, kKeysDialog, kBookmarksDialog, kFindDialog,
                                           kGoToPageDialog, kVoiceDialog, kConverterDialog, kFileBrowserDialog,
                                           kFontDialog, kColorsDialog, kPresetNameDialog, kTextParamsDialog,
                                           kStatusParamsDialog));

}  // namespace
}  // namespace quillo::resources
