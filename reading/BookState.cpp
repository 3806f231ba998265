#include "reading/BookState.h"

#include <algorithm>
#include <string>

#include "text/TextHelpers.h"

namespace quillo {

namespace {

constexpr char kBookmarksKey[] = "Bookmarks";
constexpr char kPageKey[] = "Page";
constexpr char kReadMarkKey[] = "ReadMark";

}  // namespace

WideString StateFilePath(const WideString& bookPath) { return bookPath + u".trc"; }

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
    stateFile.Load(StateFilePath(state.book.bookPath));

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
    ConfigFile stateFile;
    // Loading the old file first keeps the entries this reader does not know.
    stateFile.Load(StateFilePath(state.book.bookPath));
    stateFile.SetInt(kPageKey, pageStart);
    stateFile.SetText(kBookmarksKey, FormatBookmarkOffsets(state.bookmarks));
    stateFile.SetFlag(kReadMarkKey, state.readMark);
    if (stateFile.Save(LinkSave::kReplaceLink)) return true;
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
