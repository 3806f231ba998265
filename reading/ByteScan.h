// Finding a text in raw book bytes that are compared through a byte map (the book's code page
// conversion followed, when capitals do not count, by lower-casing). The scan looks for two of the
// text's positions at once, the two whose bytes are rarest in the book, each in every raw form that
// the map takes to the text's byte (a letter's capital and small form, say), many bytes a step
// with vector compares; only the few places where both fit are compared whole.
//
// A text with a byte that too many raw bytes map to at every position (more than four) is looked
// for with the plain shift search of TextSearcher instead.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "reading/BookSearch.h"

namespace quillo {

// Raw book byte -> the byte it is compared as.
using ByteMap = std::array<std::uint8_t, 256>;

class ByteScanner {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // counts: how often each raw byte occurs in a sample of the book, to tell the rare bytes; the
    // map and the counts are copied. An empty text is found nowhere.
    ByteScanner(std::string_view text, const ByteMap& map, const std::array<std::uint32_t, 256>& counts);
    // The shift search keeps a pointer to the scanner's map.
    ByteScanner(const ByteScanner&) = delete;
    ByteScanner& operator=(const ByteScanner&) = delete;

    // No raw byte maps to some byte of the text: it is found nowhere, whatever the book holds.
    bool NeverFound() const { return never_; }
    std::size_t Length() const { return text_.size(); }
    // The first (last) position where the text lies wholly inside the bytes; kNone for none.
    std::size_t FindFirst(const std::uint8_t* bytes, std::size_t n) const;
    std::size_t FindLast(const std::uint8_t* bytes, std::size_t n) const;

    // The raw forms looked for at one of the two positions.
    struct Anchor {
        std::size_t offset = 0;  // in the text
        static constexpr int kRoom = 4;
        std::uint8_t forms[kRoom] = {};
        int count = 0;  // more than kRoom: too many for an anchor
    };

private:

    std::vector<std::uint8_t> text_;
    ByteMap map_;
    bool never_ = false;
    bool vector_ = false;  // false: the shift search
    Anchor first_;
    Anchor second_;
    TextSearcher fallback_;
};

}  // namespace quillo
