/*
 * Keeps list and menu in step by index: entry i answers to command kFirstRecentCommand + i, so a
 * changed list needs its items rebuilt.
 */
#include "app/RecentFiles.h"

#include <algorithm>

#include "settings/Settings.h"
#include "platform/ui/Menu.h"

namespace quillo {

void AddRecentFile(std::vector<WideString>& recentFiles, const WideString& path) {
    std::erase(recentFiles, path);
    recentFiles.insert(recentFiles.begin(), path);
    // Ten other books plus the new one make eleven, and the oldest drops off.
    if (recentFiles.size() > kRecentFileLimit) recentFiles.resize(kRecentFileLimit);
}

WideString RecentItemText(const WideString& path) {
    WideString text = LastPathComponent(path);
    return text.empty() ? WideString(u"???") : text;
}

void RebuildRecentItems(platform::Menu& popup, int filePosition, const std::vector<WideString>& recentFiles) {
    platform::Menu* file = popup.SubMenu(filePosition);
    if (!file) return;
    // Later items move up after each deletion, so one fixed position serves until DeleteItem
    // returns false.
    while (file->DeleteItem(kFirstRecentItemPosition)) {
    }
    const std::size_t count = std::min(recentFiles.size(), kRecentFileLimit);
    for (std::size_t i = 0; i < count; ++i) {
        file->AppendItem(kFirstRecentCommand + static_cast<int>(i), RecentItemText(recentFiles[i]));
    }
}

}  // namespace quillo
