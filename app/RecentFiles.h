// The recent-file list and its menu items. The list holds the full paths of the books opened
// last, newest first; every successful open moves the book to its front and keeps at most ten.
// The "File" pop-up of the reader's menu shows them after "Open..." and its separator, one item
// each, with the command ids kCmdRecentFirst … kCmdRecentLast, rebuilt once each time the menu is entered.
#pragma once

#include <cstddef>
#include <vector>

#include "resources/ResourceIds.h"
#include "support/Strings.h"

namespace quillo::platform {
class Menu;
}

namespace quillo {

inline constexpr std::size_t kRecentFileLimit = 10;
// The command of recent entry i is kFirstRecentCommand + i.
inline constexpr int kFirstRecentCommand = resources::kCmdRecentFirst;
// Where the recent items begin in the "File" pop-up: after "Open..." and its separator.
inline constexpr int kFirstRecentItemPosition = 2;

// Removes every entry equal to path (compared exactly, unit by unit), puts path at the front and
// cuts the list to kRecentFileLimit entries.
void AddRecentFile(std::vector<WideString>& recentFiles, const WideString& path);

// The text of a recent item: the path's last component, or "???" when it has none.
WideString RecentItemText(const WideString& path);

// Replaces the recent items of the "File" pop-up, found at filePosition in the given pop-up:
// every item from kFirstRecentItemPosition on is deleted and one plain item per entry is
// appended, at most kRecentFileLimit. Nothing happens when there is no pop-up at that position.
void RebuildRecentItems(platform::Menu& popup, int filePosition, const std::vector<WideString>& recentFiles);

}  // namespace quillo
