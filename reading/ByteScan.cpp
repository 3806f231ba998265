#include "reading/ByteScan.h"

#include <limits>

#include "reading/ByteScanLoops.h"

namespace quillo {

namespace {

using Anchor = ByteScanner::Anchor;

#if defined(__x86_64__)
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// The raw bytes the map takes to b, as an anchor at the offset.
Anchor FormsOf(const ByteMap& map, std::uint8_t b, std::size_t offset) {
    Anchor anchor;
    anchor.offset = offset;
    for (int raw = 0; raw < 256; ++raw) {
        if (map[static_cast<std::size_t>(raw)] != b) continue;
        if (anchor.count < Anchor::kRoom) anchor.forms[anchor.count] = static_cast<std::uint8_t>(raw);
        ++anchor.count;
    }
    return anchor;
}

}  // namespace

ByteScanner::ByteScanner(std::string_view text, const ByteMap& map, const std::array<std::uint32_t, 256>& counts)
    : text_(text.begin(), text.end()), map_(map), fallback_(text, &map_) {
    if (text_.empty()) {
        never_ = true;
        return;
    }
    // The two positions whose raw forms the sample holds least make the anchors; fewer forms to
    // compare break a tie. A position with more forms than an anchor has room for is none.
    constexpr std::uint64_t kUnusable = std::numeric_limits<std::uint64_t>::max();
    std::vector<std::uint64_t> cost(text_.size(), kUnusable);
    std::vector<Anchor> anchors(text_.size());
    for (std::size_t i = 0; i < text_.size(); ++i) {
        anchors[i] = FormsOf(map_, text_[i], i);
        if (anchors[i].count == 0) {
            never_ = true;
            return;
        }
        if (anchors[i].count > Anchor::kRoom) continue;
        std::uint64_t seen = 0;
        for (int f = 0; f < anchors[i].count; ++f) seen += counts[anchors[i].forms[f]];
        cost[i] = seen * Anchor::kRoom + static_cast<std::uint64_t>(anchors[i].count);
    }
    const auto rarest = [&](std::size_t skip) {
        std::size_t best = kNone;
        for (std::size_t i = 0; i < cost.size(); ++i) {
            if (i == skip || cost[i] == kUnusable) continue;
            if (best == kNone || cost[i] < cost[best]) best = i;
        }
        return best;
    };
    const std::size_t one = rarest(kNone);
    if (one == kNone) return;  // the shift search
    const std::size_t two = rarest(one);
    vector_ = true;
    first_ = anchors[one];
    // A text of one byte, or with only one position fit to be an anchor, checks that one twice.
    second_ = two == kNone ? anchors[one] : anchors[two];
}

std::size_t ByteScanner::FindFirst(const std::uint8_t* bytes, std::size_t n) const {
    const std::size_t m = text_.size();
    if (never_ || n < m) return kNone;
    if (!vector_) return fallback_.FindFirst(bytes, n);
    const std::size_t limit = n - m + 1;  // the positions a match may start at
    const scan::Whole whole{text_.data(), m, map_.data()};
#if defined(__x86_64__)
    if (HasAvx2()) return scan::Avx2First(bytes, limit, first_, second_, whole);
#endif
    return scan::VectorFirst(bytes, limit, first_, second_, whole);
}

std::size_t ByteScanner::FindLast(const std::uint8_t* bytes, std::size_t n) const {
    const std::size_t m = text_.size();
    if (never_ || n < m) return kNone;
    if (!vector_) return fallback_.FindLast(bytes, n);
    const std::size_t limit = n - m + 1;
    const scan::Whole whole{text_.data(), m, map_.data()};
#if defined(__x86_64__)
    if (HasAvx2()) return scan::Avx2Last(bytes, limit, first_, second_, whole);
#endif
    return scan::VectorLast(bytes, limit, first_, second_, whole);
}

}  // namespace quillo
