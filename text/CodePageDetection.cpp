// Automatic detection of a book's code page from a sample of its raw bytes, and the lenient
// UTF-8 decoder it shares with the UTF-8 converter.
//
// Detection runs on every book opened with the Auto setting, so the counting is written without
// data-dependent branches: on Cyrillic text the branches of a straightforward decoder would be
// mispredicted at nearly every letter.
#include <algorithm>
#include <array>

#include "text/CodePage.h"
#include "text/CodePageConverter.h"

namespace quillo {

namespace {

// Per byte: the four readings under which it is a Russian letter, one bit in each byte lane, so
// that one addition counts all four readings at once. A fifth lane marks the bytes that can lead
// a UTF-8 sequence decoding to a Russian letter: 0xD0 and 0xD1 (U+0400-U+047F), and the overlong
// forms' leads 0xE0 and 0xF0. Their number bounds the UTF-8 reading's count from above.
constexpr std::array<std::uint64_t, 256> BuildRussianLanes() {
    std::array<std::uint64_t, 256> lanes{};
    for (int b = 0; b < 256; ++b) {
        lanes[b] = (IsRussianLetter(platform::kWinTable[b]) ? 1u : 0u) | (IsRussianLetter(platform::kDosTable[b]) ? 1u << 8 : 0u) |
                   (IsRussianLetter(platform::kKoi8rTable[b]) ? 1u << 16 : 0u) | (IsRussianLetter(platform::kIsoTable[b]) ? 1u << 24 : 0u);
        if (b == 0xD0 || b == 0xD1 || b == 0xE0 || b == 0xF0) lanes[b] |= std::uint64_t(1) << 32;
    }
    return lanes;
}
constexpr std::array<std::uint64_t, 256> kRussianLanes = BuildRussianLanes();
// A byte lane counts at most 255 before it must be moved into the totals.
constexpr std::size_t kLaneBlock = 255;

// The capital-inside-word counts follow the runs of Russian letters under two readings at once:
// the cp1251 reading in bit 0 and the KOI8-R reading in bit 16 of each mask.
//   kInRun:   the byte is a letter of the reading (it continues or starts a run);
//   kStarts:  as the first byte of a run, it makes the run one that can hold the anomaly (a small
//             letter: 0xE0-0xFF in cp1251, 0xC0-0xDF in KOI8-R);
//   kAnomaly: as a later byte of such a run, it counts (a capital: 0xC0-0xDF in cp1251,
//             0xE0-0xFF in KOI8-R).
// Every byte in kStarts or kAnomaly is also in kInRun for the same reading.
constexpr std::uint32_t kWinBit = 1;
constexpr std::uint32_t kKoiBit = 1u << 16;
struct RunMasks {
    std::array<std::uint32_t, 256> inRun{};
    std::array<std::uint32_t, 256> starts{};
    std::array<std::uint32_t, 256> anomaly{};
};
constexpr RunMasks BuildRunMasks() {
    RunMasks masks;
    for (int b = 0; b < 256; ++b) {
        const bool upper = b >= 0xE0;
        const bool capitalBlock = b >= 0xC0 && b <= 0xDF;
        masks.inRun[b] = (IsRussianLetter(platform::kWinTable[b]) ? kWinBit : 0) | (IsRussianLetter(platform::kKoi8rTable[b]) ? kKoiBit : 0);
        masks.starts[b] = (upper ? kWinBit : 0) | (capitalBlock ? kKoiBit : 0);
        masks.anomaly[b] = (capitalBlock ? kWinBit : 0) | (upper ? kKoiBit : 0);
    }
    return masks;
}
constexpr RunMasks kRunMasks = BuildRunMasks();

// The UTF-8 decoder's view of a lead byte: how many bytes its sequence takes (1 for ASCII and for
// bytes that start nothing) and the bits it contributes to the code point.
struct Utf8Lead {
    std::uint8_t length;
    std::uint32_t bits;
};
constexpr std::array<Utf8Lead, 256> BuildUtf8Leads() {
    std::array<Utf8Lead, 256> leads{};
    for (std::uint32_t c = 0; c < 256; ++c) {
        if ((c & 0xF8) == 0xF0) {
            leads[c] = {4, (c & 0x07) << 18};
        } else if ((c & 0xF0) == 0xE0) {
            leads[c] = {3, (c & 0x0F) << 12};
        } else if ((c & 0xE0) == 0xC0) {
            leads[c] = {2, (c & 0x1F) << 6};
        } else {
            leads[c] = {1, 0};  // ASCII or a space: never a Russian letter
        }
    }
    return leads;
}
constexpr std::array<Utf8Lead, 256> kUtf8Leads = BuildUtf8Leads();

constexpr bool IsRussianCodePoint(std::uint32_t cp) { return cp - 0x0410 < 0x40 || cp == 0x0401 || cp == 0x0451; }

// The code point of the sequence at p of the given length (2 to 4), continuation bytes unchecked.
inline std::uint32_t SequenceValue(const std::uint8_t* p, std::uint8_t length) {
    std::uint32_t tail = 0;
    for (std::uint8_t k = 1; k < length; ++k) tail = (tail << 6) | (p[k] & 0x3Fu);
    return kUtf8Leads[p[0]].bits | tail;
}

// Counts the Russian letters of the UTF-8 reading: decoding with replacement 0x20 and converting
// to cp1251 leaves a Russian letter exactly where the decoded unit is one (cp1251 holds all 66),
// so units are counted as they are decoded, without building the text.
std::uint32_t CountUtf8Russian(const std::uint8_t* s, std::size_t n) {
    std::uint32_t count = 0;
    std::size_t i = 0;
    // While three more bytes follow, every sequence fits: read them all and let the length
    // choose how many count.
    static constexpr std::uint8_t kShift[5] = {0, 0, 12, 6, 0};
    while (i + 3 < n) {
        const Utf8Lead lead = kUtf8Leads[s[i]];
        const std::uint32_t tail = ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
        const std::uint32_t cp = lead.bits | (tail >> kShift[lead.length]);
        count += (lead.length > 1) & IsRussianCodePoint(cp);
        i += lead.length;
    }
    // The last bytes: a sequence that does not fit is a space, one byte at a time.
    while (i < n) {
        const std::uint8_t length = kUtf8Leads[s[i]].length;
        if (length > 1 && i + length - 1 < n) {
            count += IsRussianCodePoint(SequenceValue(s + i, length));
            i += length;
        } else {
            i += 1;
        }
    }
    return count;
}

}  // namespace

std::u16string DecodeUtf8(const std::uint8_t* bytes, std::size_t n, char16_t replacement) {
    std::u16string out;
    if (!bytes) return out;
    out.reserve(n);
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t c = bytes[i];
        const std::uint8_t length = kUtf8Leads[c].length;
        std::uint32_t cp;
        if (length > 1 && i + length - 1 < n) {
            // Continuation bytes are taken as they come, unchecked, as the original decoder did.
            cp = SequenceValue(bytes + i, length);
            i += length;
        } else {
            cp = c < 0x80 ? c : 0x20;  // a stray continuation byte, a cut sequence or 0xF8-0xFF
            i += 1;
        }
        out += cp <= 0xFFFF ? static_cast<char16_t>(cp) : replacement;
    }
    return out;
}

namespace {

// Every counter but the UTF-8 one, and the bound on that one.
struct EightBitCounts {
    DetectionCounts counts;
    std::uint32_t utf8Bound = 0;
};

EightBitCounts CountEightBit(const std::uint8_t* sample, std::size_t n) {
    // Everything is counted in locals: the sample is read as bytes, which may alias any object,
    // so counters kept in the result would be stored and reloaded at every byte.
    //
    // "ok" holds, per reading, that the previous byte lies in a run whose first byte started it
    // right; "previousIn" that the previous byte was a letter of the reading at all.
    std::uint32_t ok = 0;
    std::uint32_t previousIn = 0;
    std::uint32_t win = 0, dos = 0, koi = 0, iso = 0, leads = 0, winAnomalies = 0, koiAnomalies = 0;
    std::size_t i = 0;
    while (i < n) {
        const std::size_t blockEnd = n - i > kLaneBlock ? i + kLaneBlock : n;
        std::uint64_t lanes = 0;
        std::uint32_t anomalies = 0;  // two 16-bit lanes
        for (; i < blockEnd; ++i) {
            const std::uint8_t b = sample[i];
            lanes += kRussianLanes[b];
            const std::uint32_t in = kRunMasks.inRun[b];
            anomalies += ok & kRunMasks.anomaly[b];
            ok = (ok & in) | (kRunMasks.starts[b] & ~previousIn);
            previousIn = in;
        }
        win += lanes & 0xFF;
        dos += (lanes >> 8) & 0xFF;
        koi += (lanes >> 16) & 0xFF;
        iso += (lanes >> 24) & 0xFF;
        leads += (lanes >> 32) & 0xFF;
        winAnomalies += anomalies & 0xFFFF;
        koiAnomalies += anomalies >> 16;
    }
    EightBitCounts result;
    result.counts.win = win;
    result.counts.winAnomalies = winAnomalies;
    result.counts.dos = dos;
    result.counts.koi8r = koi;
    result.counts.koi8rAnomalies = koiAnomalies;
    result.counts.iso = iso;
    result.utf8Bound = leads;
    return result;
}

}  // namespace

DetectionCounts CountDetection(const std::uint8_t* sample, std::size_t n) {
    if (!sample) return {};
    DetectionCounts counts = CountEightBit(sample, n).counts;
    counts.utf8 = CountUtf8Russian(sample, n);
    return counts;
}

CodePage ChooseCodePage(const DetectionCounts& c) {
    CodePage best = kWin;
    std::uint32_t count = c.win;
    bool tie = false;
    if (c.dos >= count) {
        best = kDos;
        tie = c.dos == c.win;
        count = c.dos;
    }
    if (c.koi8r >= count) {
        tie = false;
        if (c.koi8r != c.win) {
            best = kKoi8r;
            tie = c.koi8r == count;
        } else if (c.winAnomalies > c.koi8rAnomalies) {
            // cp1251 and KOI8-R hold the same letters with the cases swapped: the reading that
            // puts fewer capitals inside words is the right one.
            best = kKoi8r;
        }
        count = c.koi8r;
    }
    if (c.iso >= count) {
        best = kIso;
        tie = c.iso == count;
        count = c.iso;
    }
    const std::uint32_t utf8Score = 2 * c.utf8;
    if (utf8Score >= count) {
        best = kUtf8;
        tie = utf8Score == count;
        count = utf8Score;
    }
    if (count == 0) return kWin;  // no Russian letter under any reading
    return tie ? kUnknownCodePage : best;
}

CodePage DetectCodePage(const std::uint8_t* sample, std::size_t n) {
    if (!sample) return ChooseCodePage({});
    EightBitCounts eightBit = CountEightBit(sample, n);
    DetectionCounts& counts = eightBit.counts;
    // The UTF-8 reading is considered last and wins only with 2 x U at least the best count of
    // the other four. Each Russian letter it finds has its own lead byte among those counted in
    // the bound, so when even twice the bound falls short, U cannot change the result and the
    // decoding is skipped. Books in the four 8-bit code pages take this path.
    const std::uint32_t bestEightBit = std::max({counts.win, counts.dos, counts.koi8r, counts.iso});
    counts.utf8 = 2 * eightBit.utf8Bound < bestEightBit ? 0 : CountUtf8Russian(sample, n);
    return ChooseCodePage(counts);
}

}  // namespace quillo
