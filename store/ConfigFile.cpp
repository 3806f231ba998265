#include "store/ConfigFile.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

#include "platform/system/NativePath.h"
#include "support/TextFile.h"
#include "support/WriteFaults.h"
#include "text/CodePage.h"
#include "text/TextHelpers.h"

namespace quillo {

namespace fs = std::filesystem;

namespace {

bool IsLeadingBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

NarrowString WithoutLineFeeds(NarrowString value) {
    std::replace(value.begin(), value.end(), '\n', ' ');
    return value;
}

// The file a save really replaces. When the configured path is a symbolic link (a configuration
// kept in a dotfiles folder, say), the link must stay a link: the new text goes beside the file it
// points to and replaces that file. A link that cannot be resolved is replaced as it is.
WideString SaveTarget(const WideString& path) {
    std::error_code error;
    const fs::path native(platform::ToNativePath(path));
    if (!fs::is_symlink(fs::symlink_status(native, error))) return path;
    const fs::path resolved = fs::canonical(native, error);
    if (error) return path;
    // The target's name comes back as its own bytes, whatever they are (NativePath).
    return platform::FromNativePath(resolved.string());
}

// A temporary file left by a save that was cut short is stale and is replaced. Only a file or a
// link is removed; a link is removed as a link, so nothing it points to is ever written through.
void RemoveStaleFile(const fs::path& native) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(native, error);
    if (error) return;
    if (fs::is_regular_file(status) || fs::is_symlink(status)) fs::remove(native, error);
}

// The entry a line holds: the key before the first '=', the value after it, both trimmed and
// neither empty.
bool ParseEntry(const NarrowString& line, NarrowString& key, NarrowString& value) {
    const std::size_t equals = line.find('=');
    if (equals == NarrowString::npos) return false;
    key = Trim(line.substr(0, equals));
    value = Trim(line.substr(equals + 1));
    return !key.empty() && !value.empty();
}

// Writes the entries to a new file with the given permission bits, completely and onto the disk,
// or reports false.
bool WriteEntries(const WideString& path, const ConfigFile::Entries& entries, std::optional<unsigned> permissions) {
    TextFile file;
    if (!file.CreateNew(path, u"wt", permissions)) return false;
    for (const auto& [key, value] : entries) {
        if (!file.WriteLine(key + "=" + value)) return false;
    }
    return file.FlushToDisk();
}

}  // namespace

std::int32_t ParseDecimalInt(const NarrowString& text) {
    std::size_t i = 0;
    while (i < text.size() && IsLeadingBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - '0'), kLimit);
    }
    if (negative) return static_cast<std::int32_t>(-magnitude);
    return static_cast<std::int32_t>(std::min<std::int64_t>(magnitude, kLimit - 1));
}

void ConfigFile::Load(const WideString& path) {
    entries_.clear();
    path_.clear();
    dirty_ = false;
    TextFile file;
    if (file.Open(path, u"rt")) {
        NarrowString line;
        NarrowString key;
        NarrowString value;
        while (file.ReadLine(line, kConfigLineLimit)) {
            if (line.size() > kConfigLineLimit) continue;
            const NarrowString trimmed = Trim(line);
            if (trimmed.empty() || trimmed[0] == '#') continue;
            if (ParseEntry(trimmed, key, value)) entries_[key] = std::move(value);
        }
    }
    path_ = path;
}

NarrowString ConfigFile::FormatText() const {
    NarrowString text;
    for (const auto& [key, value] : entries_) {
        text += key;
        text += '=';
        text += value;
        text += '\n';
    }
    return text;
}

bool ConfigFile::Save(LinkSave links) {
    if (path_.empty()) return false;
    if (!dirty_) return true;
    // A NUL inside the path would end the name early wherever it meets the file system, and the
    // clean-up of the temporary file could then remove some other file. Such a path names nothing.
    if (path_.find(u'\0') != WideString::npos) return false;

    const WideString target = links == LinkSave::kReplaceTarget ? SaveTarget(path_) : path_;
    const WideString temporary = target + u".tmp";
    const fs::path nativeTarget(platform::ToNativePath(target));
    const fs::path nativeTemporary(platform::ToNativePath(temporary));

    // A file the user has made private stays private: the new file has the old one's permission
    // bits from its creation on, so its text is never readable by others, even for a moment. A
    // link that is replaced lends no bits: what it points to is not this file.
    std::error_code error;
    const fs::file_status old = fs::symlink_status(nativeTarget, error);
    std::optional<unsigned> permissions;
    if (!error && fs::is_regular_file(old)) permissions = static_cast<unsigned>(old.permissions());

    RemoveStaleFile(nativeTemporary);
    if (!WriteEntries(temporary, entries_, permissions)) {
        RemoveStaleFile(nativeTemporary);
        return false;
    }

    // The rename is the save's last write; a test may make it fail like the others.
    if (WriteStepFails()) {
        RemoveStaleFile(nativeTemporary);
        return false;
    }
    fs::rename(nativeTemporary, nativeTarget, error);
    if (error) {
        RemoveStaleFile(nativeTemporary);
        return false;
    }
    dirty_ = false;
    return true;
}

void ConfigFile::Store(const NarrowString& key, NarrowString text) {
    auto [it, added] = entries_.try_emplace(key);
    // An empty value reads back as no entry at all, so adding one changes nothing on disk.
    if (added ? text.empty() : it->second == text) return;
    it->second = std::move(text);
    dirty_ = true;
}

void ConfigFile::SetInt(const NarrowString& key, std::int32_t value) { Store(key, std::to_string(value)); }

void ConfigFile::SetFlag(const NarrowString& key, bool value) { Store(key, NarrowString(1, value ? '1' : '0')); }

void ConfigFile::SetText(const NarrowString& key, const NarrowString& value) { Store(key, WithoutLineFeeds(value)); }

void ConfigFile::SetWide(const NarrowString& key, const WideString& value) { SetText(key, WideToWorking(value)); }

std::optional<std::int32_t> ConfigFile::GetInt(const NarrowString& key) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return ParseDecimalInt(it->second);
}

std::optional<bool> ConfigFile::GetFlag(const NarrowString& key) const {
    const auto value = GetInt(key);
    if (!value) return std::nullopt;
    return *value == 1;
}

std::optional<NarrowString> ConfigFile::GetText(const NarrowString& key) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

std::optional<WideString> ConfigFile::GetWide(const NarrowString& key) const {
    const auto text = GetText(key);
    if (!text) return std::nullopt;
    return WorkingToWide(*text);
}

}  // namespace quillo
