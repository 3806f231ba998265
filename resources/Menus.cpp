// The menus, the soft-key bars and the strings their keys show.
#include "resources/Catalog.h"

namespace quillo::resources {

using platform::MenuBarTemplate;
using platform::MenuLine;
using platform::MenuTemplate;
using platform::SoftKeyKind;
using platform::SoftKeyTemplate;
using platform::StringResource;

namespace {

// In the line tables below, the leading number is the depth: a line belongs to the nearest pop-up
// above it that is one level shallower. In the reader's menu, "Start" at depth 3 thus sits under
// "Find" at 2, inside "Book" at 1. Moving a line or changing its depth can therefore put it, and
// what follows it, under another pop-up.
constexpr auto kItem = platform::MenuLineKind::kItem;
constexpr auto kPopup = platform::MenuLineKind::kPopup;
constexpr auto kSeparator = platform::MenuLineKind::kSeparator;

// The reader's menu: one pop-up, "Menu", opened by the right soft key.
constexpr MenuLine kReaderMenuLines[] = {
    {0, kPopup, u"Menu"},
    {1, kPopup, u"Speech"},
    {2, kItem, u"Speak", kCmdSpeak},
    {2, kItem, u"Pause", kCmdPause},
    {2, kItem, u"Stop", kCmdStop},
    {2, kItem, u"Save as audio...", kCmdSaveAudio},
    {1, kPopup, u"Navigation"},
    {2, kItem, u"Next page", kCmdNextPage},
    {2, kItem, u"Prev page", kCmdPrevPage},
    {1, kPopup, u"File"},
    {2, kItem, u"Open...", kCmdOpen},
    {2, kSeparator},
    {2, kItem, u"Mru1", kCmdRecentFirst + 0},
    {2, kItem, u"Mru2", kCmdRecentFirst + 1},
    {2, kItem, u"Mru3", kCmdRecentFirst + 2},
    {2, kItem, u"Mru4", kCmdRecentFirst + 3},
    {2, kItem, u"Mru5", kCmdRecentFirst + 4},
    {2, kItem, u"Mru6", kCmdRecentFirst + 5},
    {2, kItem, u"Mru7", kCmdRecentFirst + 6},
    {2, kItem, u"Mru8", kCmdRecentFirst + 7},
    {2, kItem, u"Mru9", kCmdRecentFirst + 8},
    {2, kItem, u"Mru10", kCmdRecentFirst + 9},
    {1, kPopup, u"Book"},
    {2, kPopup, u"Find"},
    {3, kItem, u"Start", kCmdFindStart},
    {3, kItem, u"Next", kCmdFindNext},
    {2, kPopup, u"Bookmarks"},
    {3, kItem, u"Add", kCmdAddBookmark},
    {3, kItem, u"All", kCmdAllBookmarks},
    {2, kPopup, u"Mark"},
    {3, kItem, u"Read", kCmdMarkRead},
    {3, kItem, u"Unread", kCmdMarkUnread},
    {2, kItem, u"Go to page", kCmdGoToPage},
    {1, kPopup, u"Misc"},
    {2, kItem, u"Full-screen", kCmdFullScreen},
    {1, kSeparator},
    {1, kPopup, u"Settings"},
    {2, kItem, u"Voice", kCmdVoice},
    {2, kItem, u"Font", kCmdFont},
    {2, kItem, u"Colors", kCmdColors},
    {2, kItem, u"Keys", kCmdKeys},
    {2, kItem, u"Text", kCmdTextParams},
    {2, kItem, u"Status", kCmdStatusParams},
    {1, kItem, u"Convert...", kCmdConvert},
    {1, kSeparator},
    {1, kItem, u"About", kCmdAbout},
    {1, kItem, u"Exit", kCmdExit},
};

// Shared by the dialogs whose left soft key already sends kIdOk, so the menu needs only the way
// out. A line added here appears in all of their menus.
constexpr MenuLine kCancelOnlyLines[] = {
    {0, kPopup, u"Menu"},
    {1, kItem, u"Cancel", platform::kIdCancel},
};

// The left key here sends kCmdBookmarkGo, not kIdOk, which is why Ok has a line of its own.
constexpr MenuLine kBookmarksLines[] = {
    {0, kPopup, u"Menu"},
    {1, kItem, u"Ok", platform::kIdOk},
    {1, kItem, u"Cancel", platform::kIdCancel},
    {1, kSeparator},
    {1, kItem, u"Delete", kCmdBookmarkDelete},
    {1, kItem, u"Delete all", kCmdBookmarkDeleteAll},
};

// Ok is on the left key. Test has its own command, separate from the kIdOk and kIdCancel that the
// dialog's other choices send.
constexpr MenuLine kVoiceLines[] = {
    {0, kPopup, u"Menu"},
    {1, kItem, u"Test", kCmdVoiceTest},
    {1, kSeparator},
    {1, kItem, u"Cancel", platform::kIdCancel},
};

// Ok and the left key "Convert" are different commands: kIdOk here, kCmdConvertRun there.
constexpr MenuLine kConverterLines[] = {
    {0, kPopup, u"Menu"},
    {1, kItem, u"Browse", kCmdConvertBrowse},
    {1, kSeparator},
    {1, kItem, u"Ok", platform::kIdOk},
    {1, kItem, u"Cancel", platform::kIdCancel},
};

// Choosing a file is left to the soft key, which sends kCmdFileSelect; no line here sends kIdOk.
constexpr MenuLine kFileBrowserLines[] = {
    {0, kPopup, u"Menu"},
    {1, kItem, u"Delete", kCmdFileDelete},
    {1, kSeparator},
    {1, kItem, u"Cancel", platform::kIdCancel},
};

// New and Delete carry the preset commands, while Ok stays on the left key.
constexpr MenuLine kColorsLines[] = {
    {0, kPopup, u"Menu"},
    {1, kItem, u"New", kCmdPresetNew},
    {1, kItem, u"Delete", kCmdPresetDelete},
    {1, kSeparator},
    {1, kItem, u"Cancel", platform::kIdCancel},
};

// The number in each row is what a bar in kMenuBarList names as its menu, so the two lists must
// agree. The reader, About and Keys menus have numbers of their own, such as menu 129 for bar 1;
// the others reuse the bar's number, so 222 is both the voice bar and its menu.
constexpr MenuTemplate kMenuList[] = {
    {kReaderMenu, kReaderMenuLines},
    {kAboutMenu, kCancelOnlyLines},
    {kKeysMenu, kCancelOnlyLines},
    {kBookmarksMenuBar, kBookmarksLines},
    {kFindMenuBar, kCancelOnlyLines},
    {kOkCancelMenuBar, kCancelOnlyLines},
    {kVoiceMenuBar, kVoiceLines},
    {kConverterMenuBar, kConverterLines},
    {kFileBrowserMenuBar, kFileBrowserLines},
    {kFontMenuBar, kCancelOnlyLines},
    {kColorsMenuBar, kColorsLines},
    {kParamsMenuBar, kCancelOnlyLines},
};

// Makes a key that carries its text directly and leaves the string number 0. The text is only
// viewed, not copied, so it must outlive the tables; the literals passed below do.
constexpr SoftKeyTemplate Command(std::u16string_view text, int command) {
    return {SoftKeyKind::kCommand, 0, text, command, 0};
}
// The reverse of Command(): the label comes from string 7 and the text stays empty. The key has no
// command and names no menu, so the same value serves every bar, and each bar's second field says
// which menu belongs to it.
constexpr SoftKeyTemplate kMenuKey{SoftKeyKind::kDropDown, kMenuString, {}, 0, 0};

// Every dialog's bar: its main action on the left, "Menu" on the right.
constexpr MenuBarTemplate kMenuBarList[] = {
    {kReaderMenuBar, kReaderMenu, {SoftKeyKind::kCommand, kNextPageString, {}, kCmdNextPage, 0}, kMenuKey},
    {kAboutMenuBar, kAboutMenu, Command(u"Ok", platform::kIdOk), kMenuKey},
    {kKeysMenuBar, kKeysMenu, Command(u"Ok", platform::kIdOk), kMenuKey},
    {kBookmarksMenuBar, kBookmarksMenuBar, Command(u"Go", kCmdBookmarkGo), kMenuKey},
    {kFindMenuBar, kFindMenuBar, Command(u"Find", platform::kIdOk), kMenuKey},
    {kOkCancelMenuBar, kOkCancelMenuBar, Command(u"Ok", platform::kIdOk), kMenuKey},
    {kVoiceMenuBar, kVoiceMenuBar, Command(u"Ok", platform::kIdOk), kMenuKey},
    {kConverterMenuBar, kConverterMenuBar, Command(u"Convert", kCmdConvertRun), kMenuKey},
    {kFileBrowserMenuBar, kFileBrowserMenuBar, Command(u"Select", kCmdFileSelect), kMenuKey},
    {kFontMenuBar, kFontMenuBar, Command(u"Ok", platform::kIdOk), kMenuKey},
    {kColorsMenuBar, kColorsMenuBar, Command(u"Ok", platform::kIdOk), kMenuKey},
    {kParamsMenuBar, kParamsMenuBar, Command(u"Ok", platform::kIdOk), kMenuKey},
};

// Holds the labels that soft keys refer to by number; keys made with Command() need no row here.
// The value 32851 is both kNextPageString and kCmdBookmarkDelete, so a string number must not be
// used where a command is expected.
constexpr StringResource kStringList[] = {
    {kMenuString, u"Menu"},
    {kNextPageString, u"Next page"},
};

}  // namespace

// These spans view constant arrays that last as long as the program, so callers may keep them, and
// a new row is counted without further changes.
std::span<const MenuTemplate> Menus() { return kMenuList; }
std::span<const MenuBarTemplate> MenuBars() { return kMenuBarList; }
std::span<const StringResource> Strings() { return kStringList; }

}  // namespace quillo::resources
