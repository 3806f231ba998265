#include "reading/BookState.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/system/FileSystem.h"
#include "platform/system/NativePath.h"
#include "platform/system/SystemPaths.h"
#include "text/TextHelpers.h"

namespace quillo {

namespace {

constexpr char kBookmarksKey[] = "Bookmarks";
constexpr char kPageKey[] = "Page";
constexpr char kReadMarkKey[] = "ReadMark";

constexpr std::size_t kFallbackNameLimit = 100;

// FNV-1a, 64 bits: stable across runs and builds, which std::hash does not promise.
std::uint64_t PathHash(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : bytes) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

// Where the state is read from: the copy in the state folder while there is one, else the file
// beside the book.
WideString StateSourcePath(const WideString& bookPath, const WideString& fallbackPath) {
    if (!fallbackPath.empty() && platform::QueryPath(fallbackPath) == platform::PathKind::kFile) {
        return fallbackPath;
    }
    return StateFilePath(bookPath);
}

// Writes every entry of `entries` into the state file at `path`, keeping entries only that file
// has. True when it is on disk.
bool SaveEntriesTo(const WideString& path, const ConfigFile& entries) {
    ConfigFile target;
    target.Load(path);
    for (const auto& [key, value] : entries.AllEntries()) {
        target.SetText(key, value);
    }
    return target.Save(LinkSave::kReplaceLink);
}

}  // namespace

WideString StateFilePath(const WideString& bookPath) { return bookPath + u".trc"; }

WideString FallbackStateFileName(const WideString& bookPath) {
    const std::string native = platform::ToNativePath(bookPath);
    std::string name = native.substr(native.rfind('/') + 1);
    if (name.size() > kFallbackNameLimit) {
        std::size_t cut = kFallbackNameLimit;
        // Cut before a UTF-8 continuation byte's lead, so the name stays whole characters.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    char hash[17];
    std::snprintf(hash, sizeof(hash), "%016llx", static_cast<unsigned long long>(PathHash(native)));
    return platform::FromNativePath(name + "." + hash + ".trc");
}

WideString FallbackStateFilePath(const WideString& folder, const WideString& bookPath) {
    if (folder.empty()) return {};
    return folder + u"/" + FallbackStateFileName(bookPath);
}

NarrowString FormatBookmarkOffsets(const Bookmarks& bookmarks) {
    // The line is the key, '=' and the value; the reader takes up to kStateLineLimit characters.
    const std::size_t valueLimit = kStateLineLimit - (sizeof(kBookmarksKey) - 1) - 1;
    NarrowString value;
    for (const auto& [offset, text] : bookmarks) {
        const NarrowString piece = std::to_string(offset) + ";";
        if (value.size() + piece.size() > valueLimit) break;
        value += piece;
    }
    return value;
}

void LoadBookState(BookState& state, std::int32_t& pageStart) {
    if (!HasOpenBook(state.book)) return;
    ConfigFile stateFile;
    stateFile.Load(StateSourcePath(state.book.bookPath,
                                   FallbackStateFilePath(platform::BookStateFolderPath(), state.book.bookPath)));

    pageStart = std::clamp(stateFile.GetInt(kPageKey).value_or(0), 0, std::max(state.book.Size(), 0));
    if (const auto offsets = stateFile.GetText(kBookmarksKey)) {
        for (const NarrowString& piece : Split(*offsets, ';')) {
            const std::int32_t offset = ParseDecimalInt(piece);
            if (offset < 0) continue;
            state.bookmarks[offset] = ReadSnippet(state.book, offset, kBookmarkSnippetLength);
        }
    }
    state.readMark = stateFile.GetFlag(kReadMarkKey).value_or(false);
}

bool SaveBookState(const BookState& state, std::int32_t pageStart, const ShowMessage& showMessage) {
    if (!HasOpenBook(state.book)) return false;
    const WideString beside = StateFilePath(state.book.bookPath);
    const WideString fallback = FallbackStateFilePath(platform::BookStateFolderPath(), state.book.bookPath);
    ConfigFile stateFile;
    // Loading the old file first keeps the entries this reader does not know.
    stateFile.Load(StateSourcePath(state.book.bookPath, fallback));
    stateFile.SetInt(kPageKey, pageStart);
    stateFile.SetText(kBookmarksKey, FormatBookmarkOffsets(state.bookmarks));
    stateFile.SetFlag(kReadMarkKey, state.readMark);
    if (stateFile.Path() == beside) {
        if (stateFile.Save(LinkSave::kReplaceLink)) return true;
    } else if (SaveEntriesTo(beside, stateFile)) {
        // The book's folder can be written again: the state is back beside the book, and the
        // copy, which would otherwise be read first, goes.
        platform::DeleteFilePath(fallback);
        return true;
    }
    if (!platform::BookStateFolder().empty() && SaveEntriesTo(fallback, stateFile)) return true;
    if (showMessage) showMessage(kCantSaveBookStateMessage);
    return false;
}

void ClearBookState(BookState& state, std::int32_t& pageStart, std::int32_t& pageLength) {
    state.book.bookPath.clear();
    state.book.file.Close();
    pageStart = 0;
    pageLength = 0;
    state.bookmarks.clear();
    state.readMark = false;
}

}  // namespace quillo
