#include "browser/FolderRows.h"

#include <algorithm>

namespace quillo {

namespace {

void SortUnique(std::vector<WideString>& names) {
    // std::u16string compares code unit by code unit, which is the order the list shows.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
}

int FirstRow(bool atRoot) { return atRoot ? 0 : 1; }

int IndexOf(const std::vector<WideString>& names, const WideString& name) {
    const auto it = std::lower_bound(names.begin(), names.end(), name);
    return it != names.end() && *it == name ? static_cast<int>(it - names.begin()) : -1;
}

}  // namespace

bool IsStateFileName(const WideString& name) {
    static constexpr std::u16string_view kSuffix = u".trc";
    return name.size() >= kSuffix.size() + 1 && std::u16string_view(name).ends_with(kSuffix);
}

FolderContents SortFolderEntries(const std::vector<platform::FolderEntry>& entries) {
    FolderContents contents;
    for (const platform::FolderEntry& entry : entries) {
        if (entry.isDirectory) {
            contents.folderNames.push_back(entry.name);
        } else if (!IsStateFileName(entry.name)) {
            contents.fileNames.push_back(entry.name);
        }
    }
    SortUnique(contents.folderNames);
    SortUnique(contents.fileNames);
    return contents;
}

bool IsRootFolder(const WideString& folder) { return folder == kRootFolder; }

WideString FolderOfFile(const WideString& filePath) {
    const std::size_t slash = filePath.rfind(u'/');
    return slash == WideString::npos ? WideString(kRootFolder) : filePath.substr(0, slash + 1);
}

WideString AsFolderPath(const WideString& folder) {
    if (folder.empty()) return kRootFolder;
    return folder.back() == u'/' ? folder : folder + u'/';
}

ParentStep FolderAbove(const WideString& folder) {
    std::vector<WideString> parts;
    std::size_t start = 0;
    while (start <= folder.size()) {
        const std::size_t slash = std::min(folder.find(u'/', start), folder.size());
        if (slash > start) parts.push_back(folder.substr(start, slash - start));
        start = slash + 1;
    }
    ParentStep step{kRootFolder, {}};
    if (parts.empty()) return step;
    step.leftName = parts.back();
    parts.pop_back();
    for (const WideString& part : parts) step.parentFolder += part + u'/';
    return step;
}

RowTarget RowAt(const FolderContents& contents, bool atRoot, int row) {
    if (row < 0) return {};
    if (!atRoot && row == 0) return {RowKind::kParent, 0};
    const auto k = static_cast<std::size_t>(row - FirstRow(atRoot));
    if (k < contents.folderNames.size()) return {RowKind::kFolder, k};
    const std::size_t file = k - contents.folderNames.size();
    if (file < contents.fileNames.size()) return {RowKind::kFile, file};
    return {};
}

int FolderRow(const FolderContents& contents, bool atRoot, const WideString& name) {
    const int index = IndexOf(contents.folderNames, name);
    return index < 0 ? -1 : FirstRow(atRoot) + index;
}

int FileRow(const FolderContents& contents, bool atRoot, const WideString& name) {
    const int index = IndexOf(contents.fileNames, name);
    return index < 0 ? -1 : FirstRow(atRoot) + static_cast<int>(contents.folderNames.size()) + index;
}

}  // namespace quillo
