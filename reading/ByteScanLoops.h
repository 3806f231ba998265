// The loops of ByteScanner, written once over a vector width: 16 bytes with SSE2, 32 with AVX2
// (ByteScanAvx2.cpp is compiled for AVX2 and used only where the processor has it), and one byte
// at a time elsewhere. Everything here has internal linkage, so that code compiled for AVX2 never
// stands in for code that every processor runs.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "reading/ByteScan.h"

namespace quillo::scan {

using Anchor = ByteScanner::Anchor;

// The whole text, compared at a candidate position through the map.
struct Whole {
    const std::uint8_t* text;
    std::size_t length;
    const std::uint8_t* map;
};

// The loops for AVX2 (ByteScanAvx2.cpp), on the positions [0, limit).
std::size_t Avx2First(const std::uint8_t* bytes, std::size_t limit, const Anchor& a, const Anchor& b,
                      const Whole& whole);
std::size_t Avx2Last(const std::uint8_t* bytes, std::size_t limit, const Anchor& a, const Anchor& b,
                     const Whole& whole);

namespace {

constexpr std::size_t kNone = ByteScanner::kNone;

inline bool WholeAt(const Whole& whole, const std::uint8_t* bytes) {
    for (std::size_t i = 0; i < whole.length; ++i) {
        if (whole.map[bytes[i]] != whole.text[i]) return false;
    }
    return true;
}

inline bool IsForm(const Anchor& anchor, std::uint8_t b) {
    for (int i = 0; i < anchor.count; ++i) {
        if (anchor.forms[i] == b) return true;
    }
    return false;
}

// The positions [from, limit) one at a time: the vector loops' tails and machines without vectors.
inline std::size_t ScalarFirst(const std::uint8_t* bytes, std::size_t from, std::size_t limit, const Anchor& a,
                               const Anchor& b, const Whole& whole) {
    for (std::size_t p = from; p < limit; ++p) {
        if (IsForm(a, bytes[p + a.offset]) && IsForm(b, bytes[p + b.offset]) && WholeAt(whole, bytes + p)) return p;
    }
    return kNone;
}

inline std::size_t ScalarLast(const std::uint8_t* bytes, std::size_t from, std::size_t limit, const Anchor& a,
                              const Anchor& b, const Whole& whole) {
    for (std::size_t p = limit; p-- > from;) {
        if (IsForm(a, bytes[p + a.offset]) && IsForm(b, bytes[p + b.offset]) && WholeAt(whole, bytes + p)) return p;
    }
    return kNone;
}

#if defined(__AVX2__)
struct Ops {
    using V = __m256i;
    static constexpr std::size_t kWidth = 32;
    static V Splat(std::uint8_t b) { return _mm256_set1_epi8(static_cast<char>(b)); }
    static V Load(const std::uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static V Equal(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    static std::uint32_t Mask(V a) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(a)); }
};
#elif defined(__SSE2__)
struct Ops {
    using V = __m128i;
    static constexpr std::size_t kWidth = 16;
    static V Splat(std::uint8_t b) { return _mm_set1_epi8(static_cast<char>(b)); }
    static V Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static V Equal(V a, V b) { return _mm_cmpeq_epi8(a, b); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    static V And(V a, V b) { return _mm_and_si128(a, b); }
    static std::uint32_t Mask(V a) { return static_cast<std::uint32_t>(_mm_movemask_epi8(a)); }
};
#endif

#if defined(__SSE2__)

// An anchor's forms in every lane, K of them: an anchor with fewer repeats its first form, so that
// the compares are unrolled for the two usual cases (a byte or a letter in two cases) and four.
template <int K>
struct Forms {
    Ops::V v[K];
    explicit Forms(const Anchor& anchor) {
        for (int i = 0; i < K; ++i) v[i] = Ops::Splat(anchor.forms[i < anchor.count ? i : 0]);
    }
    Ops::V Any(Ops::V bytes) const {
        Ops::V hit = Ops::Equal(bytes, v[0]);
        for (int i = 1; i < K; ++i) hit = Ops::Or(hit, Ops::Equal(bytes, v[i]));
        return hit;
    }
};

// The lanes of the vector of positions from p where both anchors fit.
template <int KA, int KB>
inline std::uint32_t Candidates(const std::uint8_t* bytes, std::size_t p, const Anchor& a, const Forms<KA>& fa,
                                const Anchor& b, const Forms<KB>& fb) {
    return Ops::Mask(Ops::And(fa.Any(Ops::Load(bytes + p + a.offset)), fb.Any(Ops::Load(bytes + p + b.offset))));
}

// The positions [0, limit) two vectors at a time; a load at an anchor stays inside the bytes
// because a position below limit leaves room for the whole text after it.
template <int KA, int KB>
inline std::size_t VectorFirstOf(const std::uint8_t* bytes, std::size_t limit, const Anchor& a, const Anchor& b,
                                 const Whole& whole) {
    const Forms<KA> fa(a);
    const Forms<KB> fb(b);
    constexpr std::size_t kWidth = Ops::kWidth;
    std::size_t p = 0;
    for (; p + 2 * kWidth <= limit; p += 2 * kWidth) {
        std::uint32_t low = Candidates(bytes, p, a, fa, b, fb);
        std::uint32_t high = Candidates(bytes, p + kWidth, a, fa, b, fb);
        if ((low | high) == 0) continue;
        for (; low != 0; low &= low - 1) {
            const std::size_t at = p + static_cast<std::size_t>(__builtin_ctz(low));
            if (WholeAt(whole, bytes + at)) return at;
        }
        for (; high != 0; high &= high - 1) {
            const std::size_t at = p + kWidth + static_cast<std::size_t>(__builtin_ctz(high));
            if (WholeAt(whole, bytes + at)) return at;
        }
    }
    return ScalarFirst(bytes, p, limit, a, b, whole);
}

template <int KA, int KB>
inline std::size_t VectorLastOf(const std::uint8_t* bytes, std::size_t limit, const Anchor& a, const Anchor& b,
                                const Whole& whole) {
    const Forms<KA> fa(a);
    const Forms<KB> fb(b);
    constexpr std::size_t kWidth = Ops::kWidth;
    std::size_t end = limit;  // the positions [0, end) are left
    for (; end >= 2 * kWidth; end -= 2 * kWidth) {
        const std::size_t p = end - 2 * kWidth;
        std::uint32_t high = Candidates(bytes, p + kWidth, a, fa, b, fb);
        std::uint32_t low = Candidates(bytes, p, a, fa, b, fb);
        if ((low | high) == 0) continue;
        for (; high != 0;) {
            const int lane = 31 - __builtin_clz(high);
            const std::size_t at = p + kWidth + static_cast<std::size_t>(lane);
            if (WholeAt(whole, bytes + at)) return at;
            high &= ~(1u << lane);
        }
        for (; low != 0;) {
            const int lane = 31 - __builtin_clz(low);
            const std::size_t at = p + static_cast<std::size_t>(lane);
            if (WholeAt(whole, bytes + at)) return at;
            low &= ~(1u << lane);
        }
    }
    return ScalarLast(bytes, 0, end, a, b, whole);
}

// The loops unrolled for the anchors' numbers of forms.
#define QUILLO_SCAN_DISPATCH(loop)                                                          \
    if (a.count <= 2) {                                                                     \
        return b.count <= 2 ? loop<2, 2>(bytes, limit, a, b, whole) : loop<2, 4>(bytes, limit, a, b, whole); \
    }                                                                                       \
    return b.count <= 2 ? loop<4, 2>(bytes, limit, a, b, whole) : loop<4, 4>(bytes, limit, a, b, whole)

inline std::size_t VectorFirst(const std::uint8_t* bytes, std::size_t limit, const Anchor& a, const Anchor& b,
                               const Whole& whole) {
    QUILLO_SCAN_DISPATCH(VectorFirstOf);
}

inline std::size_t VectorLast(const std::uint8_t* bytes, std::size_t limit, const Anchor& a, const Anchor& b,
                              const Whole& whole) {
    QUILLO_SCAN_DISPATCH(VectorLastOf);
}
#undef QUILLO_SCAN_DISPATCH

#else

inline std::size_t VectorFirst(const std::uint8_t* bytes, std::size_t limit, const Anchor& a, const Anchor& b,
                               const Whole& whole) {
    return ScalarFirst(bytes, 0, limit, a, b, whole);
}
inline std::size_t VectorLast(const std::uint8_t* bytes, std::size_t limit, const Anchor& a, const Anchor& b,
                              const Whole& whole) {
    return ScalarLast(bytes, 0, limit, a, b, whole);
}

#endif

}  // namespace
}  // namespace quillo::scan
