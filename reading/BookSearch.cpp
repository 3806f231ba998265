#include "reading/BookSearch.h"

#include <algorithm>
#include <cstring>

#include "text/CharClasses.h"

namespace quillo {

namespace {

constexpr CaseTable MakeIdentityTable() {
    CaseTable table{};
    for (int b = 0; b < 256; ++b) table[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
    return table;
}
constexpr CaseTable kIdentity = MakeIdentityTable();

}  // namespace

TextSearcher::TextSearcher(std::string_view text, const CaseTable* fold)
    : text_(text.begin(), text.end()), fold_(fold ? fold : &kIdentity), exact_(!fold) {
    const std::size_t m = text_.size();
    const auto whole = static_cast<std::uint32_t>(m);
    // The shifts by the byte as compared (after the case table), then spread to every window byte
    // that the table maps there.
    std::array<std::uint32_t, 256> forward;
    std::array<std::uint32_t, 256> backward;
    forward.fill(whole);
    backward.fill(whole);
    // Forwards the window moves on until the byte under the text's last position meets its
    // rightmost occurrence among the text's other positions; backwards, mirrored, until the byte
    // under the first position meets its leftmost occurrence after the first.
    for (std::size_t i = 0; i + 1 < m; ++i) forward[text_[i]] = static_cast<std::uint32_t>(m - 1 - i);
    for (std::size_t i = m; i-- > 1;) backward[text_[i]] = static_cast<std::uint32_t>(i);
    for (int b = 0; b < 256; ++b) {
        const std::uint8_t compared = (*fold_)[static_cast<std::size_t>(b)];
        forwardShift_[static_cast<std::size_t>(b)] = forward[compared];
        backwardShift_[static_cast<std::size_t>(b)] = backward[compared];
    }
}

bool TextSearcher::MatchesAt(const std::uint8_t* bytes, std::size_t from, std::size_t to) const {
    if (exact_) return std::memcmp(bytes + from, text_.data() + from, to - from) == 0;
    const CaseTable& fold = *fold_;
    for (std::size_t i = from; i < to; ++i) {
        if (fold[bytes[i]] != text_[i]) return false;
    }
    return true;
}

std::size_t TextSearcher::FindFirst(const std::uint8_t* bytes, std::size_t n) const {
    const std::size_t m = text_.size();
    if (m == 0 || n < m) return kNone;
    if (m == 1 && exact_) {
        const void* hit = std::memchr(bytes, text_[0], n);
        return hit ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - bytes) : kNone;
    }
    const CaseTable& fold = *fold_;
    const std::size_t last = m - 1;
    const std::uint8_t lastByte = text_[last];
    for (std::size_t pos = 0; pos + m <= n;) {
        const std::uint8_t b = bytes[pos + last];
        if (fold[b] == lastByte && MatchesAt(bytes + pos, 0, last)) return pos;
        pos += forwardShift_[b];
    }
    return kNone;
}

std::size_t TextSearcher::FindLast(const std::uint8_t* bytes, std::size_t n) const {
    const std::size_t m = text_.size();
    if (m == 0 || n < m) return kNone;
    if (m == 1 && exact_) {
        const void* hit = ::memrchr(bytes, text_[0], n);
        return hit ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - bytes) : kNone;
    }
    const CaseTable& fold = *fold_;
    const std::uint8_t firstByte = text_[0];
    for (std::size_t pos = n - m;;) {
        const std::uint8_t b = bytes[pos];
        if (fold[b] == firstByte && MatchesAt(bytes + pos, 1, m)) return pos;
        const std::size_t shift = backwardShift_[b];
        if (pos < shift) return kNone;
        pos -= shift;
    }
}

CaseTable MakeLowerCaseTable() {
    CaseTable table{};
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<std::uint8_t>(b);
        if (IsCyrillicCapital(c)) {
            table[c] = gCyrillicCaseMap[c];
        } else if (IsLatinCapital(c)) {
            table[c] = gLatinCaseMap[c];
        } else {
            table[c] = c;
        }
    }
    return table;
}


std::optional<std::int32_t> FindInBookByWindows(Book& book, const SearchRequest& request, std::int32_t& cursor) {
    if (!HasOpenBook(book)) return std::nullopt;
    const std::int32_t size = book.Size();
    const auto len = static_cast<std::int32_t>(std::min<std::size_t>(request.text.size(), kSearchWindow + 1));
    // A text longer than a window can never lie inside one; the loops below could not move the
    // cursor past it either, so such a step ends at once, like one for an empty text.
    if (size <= 0 || len == 0 || len > kSearchWindow) return std::nullopt;
    if (!request.reverse && cursor >= size) return std::nullopt;
    if (request.reverse && cursor <= 0) return std::nullopt;

    // Capitals that do not count are lower-cased as the window is compared.
    static const CaseTable kLower = MakeLowerCaseTable();
    const TextSearcher searcher(request.text, request.caseSensitive ? nullptr : &kLower);
    std::vector<std::uint8_t> window;
    window.reserve(kSearchWindow);

    if (!request.reverse) {
        // A cursor before the book's start means that no search has begun yet: the first step
        // looks from the book's first byte, and counts its positions from there.
        std::int32_t at = std::max<std::int32_t>(cursor, 0);
        for (;;) {
            const std::int32_t w = std::min(kSearchWindow, size - at);
            const std::size_t n = ReadTextWindow(book, at, w, window);
            const std::size_t p = searcher.FindFirst(window.data(), n);
            if (p != TextSearcher::kNone) {
                const std::int32_t hit = at + static_cast<std::int32_t>(p);
                cursor = hit + 1;
                return hit;
            }
            if (at + w >= size) {
                cursor = size;
                return std::nullopt;
            }
            // Here w is a whole window, longer than the text: the cursor moves on by at least one.
            at += w - len + 1;
        }
    }

    // A cursor at or past the end (a step that ran forward to the end, or one made in a longer
    // book) looks back from the end: every match ends at or before it.
    std::int32_t at = std::min(cursor, size);
    for (;;) {
        const std::int32_t w = std::min(kSearchWindow, at);
        const std::size_t n = ReadTextWindow(book, at - w, w, window);
        const std::size_t p = searcher.FindLast(window.data(), n);
        if (p != TextSearcher::kNone) {
            const std::int32_t hit = at - w + static_cast<std::int32_t>(p);
            cursor = hit - 1;
            return hit;
        }
        if (at - w <= 0) {
            cursor = 0;
            return std::nullopt;
        }
        at -= w - len + 1;
    }
}

}  // namespace quillo
