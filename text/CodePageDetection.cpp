// Automatic detection of a book's code page from a sample of its raw bytes, and the lenient
// UTF-8 decoder it shares with the UTF-8 converter.
#include <array>

#include "text/CodePage.h"
#include "text/CodePageConverter.h"

namespace quillo {

namespace {

// One look-up gives, for a byte, under which of the four readings it is a Russian letter.
enum : std::uint8_t { kRussianWin = 1, kRussianDos = 2, kRussianKoi8r = 4, kRussianIso = 8 };

constexpr std::array<std::uint8_t, 256> BuildRussianReadings() {
    std::array<std::uint8_t, 256> readings{};
    for (int b = 0; b < 256; ++b) {
        std::uint8_t r = 0;
        if (IsRussianLetter(kWinTable[b])) r |= kRussianWin;
        if (IsRussianLetter(kDosTable[b])) r |= kRussianDos;
        if (IsRussianLetter(kKoi8rTable[b])) r |= kRussianKoi8r;
        if (IsRussianLetter(kIsoTable[b])) r |= kRussianIso;
        readings[b] = r;
    }
    return readings;
}

constexpr std::array<std::uint8_t, 256> kRussianReadings = BuildRussianReadings();

constexpr bool InUpperHalf(std::uint8_t b) { return b >= 0xE0; }
constexpr bool InCapitalBlock(std::uint8_t b) { return b >= 0xC0 && b <= 0xDF; }

// Follows the maximal runs of Russian letters under one reading and counts the bytes of a run
// that lie in laterBlock when its first byte lies in firstBlock: a capital inside a word that
// began with a small letter, which real text almost never has.
struct RunCounter {
    bool inRun = false;
    std::uint8_t first = 0;
    std::uint32_t anomalies = 0;

    template <bool (*FirstBlock)(std::uint8_t), bool (*LaterBlock)(std::uint8_t)>
    void Step(std::uint8_t b, bool russian) {
        if (!russian) {
            inRun = false;
        } else if (!inRun) {
            inRun = true;
            first = b;
        } else if (FirstBlock(first) && LaterBlock(b)) {
            ++anomalies;
        }
    }
};

}  // namespace

std::u16string DecodeUtf8(const std::uint8_t* bytes, std::size_t n, char16_t replacement) {
    std::u16string out;
    if (!bytes) return out;
    out.reserve(n);
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t c = bytes[i];
        char32_t cp;
        // Continuation bytes are taken as they come, unchecked, as the original decoder did.
        if ((c & 0xF8) == 0xF0 && i + 3 < n) {
            cp = (char32_t(c & 0x07) << 18) | (char32_t(bytes[i + 1] & 0x3F) << 12) |
                 (char32_t(bytes[i + 2] & 0x3F) << 6) | char32_t(bytes[i + 3] & 0x3F);
            i += 4;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < n) {
            cp = (char32_t(c & 0x0F) << 12) | (char32_t(bytes[i + 1] & 0x3F) << 6) | char32_t(bytes[i + 2] & 0x3F);
            i += 3;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < n) {
            cp = (char32_t(c & 0x1F) << 6) | char32_t(bytes[i + 1] & 0x3F);
            i += 2;
        } else if (c < 0x80) {
            cp = c;
            i += 1;
        } else {
            cp = 0x20;
            i += 1;
        }
        out += cp <= 0xFFFF ? static_cast<char16_t>(cp) : replacement;
    }
    return out;
}

DetectionCounts CountDetection(const std::uint8_t* sample, std::size_t n) {
    DetectionCounts counts;
    if (!sample) return counts;
    RunCounter winRuns;
    RunCounter koi8rRuns;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = sample[i];
        const std::uint8_t r = kRussianReadings[b];
        counts.win += (r & kRussianWin) != 0;
        counts.dos += (r & kRussianDos) != 0;
        counts.koi8r += (r & kRussianKoi8r) != 0;
        counts.iso += (r & kRussianIso) != 0;
        winRuns.Step<InUpperHalf, InCapitalBlock>(b, r & kRussianWin);
        koi8rRuns.Step<InCapitalBlock, InUpperHalf>(b, r & kRussianKoi8r);
    }
    counts.winAnomalies = winRuns.anomalies;
    counts.koi8rAnomalies = koi8rRuns.anomalies;

    // The UTF-8 reading: decoding with replacement 0x20 and converting to cp1251 leaves a Russian
    // letter exactly where the decoded unit is one (cp1251 holds all 66), so the units are
    // counted as they are decoded, without building the text.
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t c = sample[i];
        char32_t cp = 0x20;
        if ((c & 0xF8) == 0xF0 && i + 3 < n) {
            // An overlong four-byte form can still give a unit below U+10000.
            cp = (char32_t(c & 0x07) << 18) | (char32_t(sample[i + 1] & 0x3F) << 12) |
                 (char32_t(sample[i + 2] & 0x3F) << 6) | char32_t(sample[i + 3] & 0x3F);
            i += 4;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < n) {
            cp = (char32_t(c & 0x0F) << 12) | (char32_t(sample[i + 1] & 0x3F) << 6) | char32_t(sample[i + 2] & 0x3F);
            i += 3;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < n) {
            cp = (char32_t(c & 0x1F) << 6) | char32_t(sample[i + 1] & 0x3F);
            i += 2;
        } else {
            i += 1;
        }
        counts.utf8 += cp <= 0xFFFF && IsRussianLetter(static_cast<char16_t>(cp));
    }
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
    return ChooseCodePage(CountDetection(sample, n));
}

}  // namespace quillo
