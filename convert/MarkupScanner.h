// MarkupScanner: the byte scan that the XML/HTML and FB2 converters share. It does not parse the
// document: it walks one block, copies text bytes unchanged, cuts out tags (from a "<" that opens
// one to the next ">") and hands each tag text to the converter's rules, which append what the tag
// stands for. The scan starts afresh in every block; whatever could be cut in two by the end of a
// block (a "<" on the last byte, an open tag, an unfinished entity) is handed back to the block
// loop so that it is read again, whole, at the start of the next block.
//
// Rules is a type with:
//   static bool OpensTag(std::uint8_t next);   the byte after "<" makes it a tag
//   static constexpr bool kEntities;           "&" starts an entity (see ScanEntity)
//   bool OnTag(std::string_view tagText, std::vector<std::uint8_t>& output);
//       false ends the conversion
//   std::optional<std::uint8_t> Entity(std::string_view entity)   (only with kEntities)
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "convert/Converter.h"

namespace quillo {

// An entity is "&" up to the first ";" among the 19 bytes after it.
constexpr std::size_t kEntitySearchSpan = 20;

namespace markup_detail {

// The bytes that interrupt a run of text when entities are read: "<" and "&".
struct TextStops {
    bool stop[256];
    constexpr TextStops() : stop() {
        stop[static_cast<unsigned char>('<')] = true;
        stop[static_cast<unsigned char>('&')] = true;
    }
};
inline constexpr TextStops kStopsWithEntities{};

inline const std::uint8_t* FindTextStop(const std::uint8_t* p, const std::uint8_t* end, bool entities) {
    if (!entities) {
        const void* found = std::memchr(p, '<', static_cast<std::size_t>(end - p));
        return found ? static_cast<const std::uint8_t*>(found) : end;
    }
    const bool* stop = kStopsWithEntities.stop;
    // Four bytes per turn: text runs between markup are long, and the test per byte is one load.
    while (end - p >= 4) {
        if (stop[p[0]]) return p;
        if (stop[p[1]]) return p + 1;
        if (stop[p[2]]) return p + 2;
        if (stop[p[3]]) return p + 3;
        p += 4;
    }
    while (p < end && !stop[*p]) ++p;
    return p;
}

inline std::string_view View(const std::uint8_t* first, const std::uint8_t* last) {
    return {reinterpret_cast<const char*>(first), static_cast<std::size_t>(last - first)};
}

}  // namespace markup_detail

template <class Rules>
BlockOutcome ScanMarkupBlock(const std::uint8_t* b, std::size_t n, bool lastBlock,
                             std::vector<std::uint8_t>& output, Rules& rules) {
    using markup_detail::View;
    const std::uint8_t* const end = b + n;
    std::size_t pending = 0;  // first byte not yet copied or dropped
    bool inTag = false;
    std::size_t i = 0;

    while (i < n) {
        if (inTag) {
            const void* found = std::memchr(b + i, '>', n - i);
            if (!found) break;
            const std::size_t close = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - b);
            if (!rules.OnTag(View(b + pending + 1, b + close), output)) return {0, true};
            pending = close + 1;
            inTag = false;
            i = close + 1;
            continue;
        }

        i = static_cast<std::size_t>(markup_detail::FindTextStop(b + i, end, Rules::kEntities) - b);
        if (i == n) break;

        if (b[i] == '<') {
            if (i + 1 < n) {
                if (Rules::OpensTag(b[i + 1])) {
                    AppendBytes(output, b + pending, b + i);
                    pending = i;
                    inTag = true;
                }
                ++i;
                continue;
            }
            if (!lastBlock) {
                AppendBytes(output, b + pending, b + i);
                return {n - i, false};
            }
            ++i;
            continue;
        }

        if constexpr (Rules::kEntities) {
            // b[i] is "&": look for ";" among the next 19 bytes of this block.
            const std::size_t limit = i + kEntitySearchSpan < n ? i + kEntitySearchSpan : n;
            const void* found = std::memchr(b + i + 1, ';', limit - (i + 1));
            if (found) {
                const std::size_t semicolon =
                    static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - b);
                AppendBytes(output, b + pending, b + i);
                if (const auto byte = rules.Entity(View(b + i, b + semicolon + 1))) output.push_back(*byte);
                pending = semicolon + 1;
                i = semicolon + 1;
                continue;
            }
            // The search ran into the end of the block before its 19 bytes were seen: the ";" may
            // lie in the next block, so the "&" is read again from there.
            if (i + kEntitySearchSpan > n && !lastBlock) {
                AppendBytes(output, b + pending, b + i);
                return {n - i, false};
            }
            ++i;  // no entity: the "&" is text
        }
    }

    // An unfinished tag is read again from its "<", unless it began at the block's first byte:
    // then it is longer than a block can hold, and it is kept as text.
    if (inTag && pending > 0 && !lastBlock) return {n - pending, false};
    AppendBytes(output, b + pending, end);
    return {0, false};
}

}  // namespace quillo
