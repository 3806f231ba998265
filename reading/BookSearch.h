// Finding text in the open book without holding the book in memory: the search reads windows of
// at most 1000 bytes from a cursor, forwards or backwards, each window afresh from the file, and
// consecutive windows overlap by one byte less than the text, so that a match across a window
// boundary lies wholly inside the next window. A match is found only inside one window, so a text
// longer than a window is never found.
//
// This window-by-window step defines what a find step finds; the reader runs the faster step of
// BlockSearch.h, which finds the same, and the tests and the differential fuzz target hold the two
// together. The reading commands show the hit (FindCommands.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "support/Strings.h"
#include "text/Book.h"

namespace quillo {

// The bytes of one search window.
inline constexpr std::int32_t kSearchWindow = 1000;

// The small letter of every cp1251 byte as ToLowerText makes it (other bytes stay), as a table.
using CaseTable = std::array<std::uint8_t, 256>;
CaseTable MakeLowerCaseTable();

// One text to look for, ready to be looked for in many windows: Horspool shift tables for both
// directions are built once, so a window costs no allocation and most of its bytes are skipped.
// With a case table, the window's bytes are compared as the table maps them (the text itself as
// it stands), which finds what a search of the window lower-cased first would find, without a pass
// that lower-cases every byte.
class TextSearcher {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // An empty text is found nowhere. The table, when given, must outlive the searcher.
    explicit TextSearcher(std::string_view text, const CaseTable* fold = nullptr);

    std::size_t Length() const { return text_.size(); }
    // The position of the first (last) occurrence lying wholly inside the bytes; kNone for none.
    std::size_t FindFirst(const std::uint8_t* bytes, std::size_t n) const;
    std::size_t FindLast(const std::uint8_t* bytes, std::size_t n) const;

private:
    // Whether the text lies at bytes, compared from its position `from` to `to` (exclusive).
    bool MatchesAt(const std::uint8_t* bytes, std::size_t from, std::size_t to) const;

    std::vector<std::uint8_t> text_;
    const CaseTable* fold_;  // the identity when bytes are compared as they are
    bool exact_;
    // How far the search may move on when the window byte under the text's last (first) position
    // is b, indexed by the byte as it stands in the window.
    std::array<std::uint32_t, 256> forwardShift_{};
    std::array<std::uint32_t, 256> backwardShift_{};
};

struct SearchRequest {
    NarrowString text;  // working encoding; in small letters when the search ignores capitals
    bool caseSensitive = false;
    bool reverse = false;
};

// One search step from the cursor. Forwards it finds the first match that begins at or after the
// cursor; backwards the last one that ends at or before it. On a hit the cursor moves one byte past
// the hit's start (h + 1 forwards, h - 1 backwards) and the hit's book offset comes back. Without
// one the cursor stays at the book's end (forwards) or start (backwards).
//
// Nothing is read, and the cursor stays, when no book is open, the book is empty, the text is empty
// or longer than a window, a forward cursor is at or past the end, or a backward one at or before
// the start. A forward cursor before the book's start (no search has begun yet) begins at its first
// byte; a backward one past the end begins at the end.
std::optional<std::int32_t> FindInBookByWindows(Book& book, const SearchRequest& request, std::int32_t& cursor);

}  // namespace quillo
