#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/text/TestFiles.h"
#include "text/CodePage.h"

namespace quillo {
namespace {

using testing::Bytes;
using testing::ReadFixture;

// Encodes UTF-16 text in one of the four code pages by searching its decode table, so tests can
// write the same words in every code page.
std::vector<std::uint8_t> Encode(const std::u16string& text, int codePage) {
    std::vector<std::uint8_t> out;
    for (char16_t u : text) {
        int found = -1;
        for (int b = 0; b < 256 && found < 0; ++b) {
            if (DecodeByte(codePage, std::uint8_t(b)) == u) found = b;
        }
        EXPECT_GE(found, 0) << "no byte for " << int(u);
        out.push_back(std::uint8_t(found < 0 ? '?' : found));
    }
    return out;
}

std::vector<std::uint8_t> FirstBytes(const std::string& s, std::size_t n) {
    return Bytes(s.substr(0, std::min(n, s.size())));
}

TEST(Detection, RealRussianTextInEveryEncoding) {
    const struct {
        const char* file;
        CodePage expected;
    } cases[] = {
        {"russian.cp1251.txt", kWin},   {"russian.cp866.txt", kDos}, {"russian.koi8r.txt", kKoi8r},
        {"russian.iso88595.txt", kIso}, {"russian.utf8.txt", kUtf8},
    };
    for (const auto& c : cases) {
        const std::string text = ReadFixture(c.file);
        ASSERT_GT(text.size(), 1000u) << c.file;
        EXPECT_EQ(DetectCodePage(FirstBytes(text, 1000)), c.expected) << c.file;
        EXPECT_EQ(DetectCodePage(Bytes(text)), c.expected) << c.file;
        // Even one short sentence is enough.
        EXPECT_EQ(DetectCodePage(FirstBytes(text, 120)), c.expected) << c.file;
    }
}

TEST(Detection, NoRussianLettersMeansWin) {
    EXPECT_EQ(DetectCodePage(nullptr, 0), kWin);
    EXPECT_EQ(DetectCodePage(Bytes("")), kWin);
    EXPECT_EQ(DetectCodePage(Bytes("Plain ASCII text, nothing else.\r\n")), kWin);
    EXPECT_EQ(DetectCodePage(Bytes(std::string(1000, '\0'))), kWin);
}

TEST(Detection, KoiWithoutYoIsDecidedByCapitalsInsideWords) {
    // No ё: the KOI8-R and cp1251 readings find the same number of letters, and the reading with
    // fewer capitals inside words wins.
    const std::u16string text = u"Привет, Мир! Как дела у Ивана Петровича в Москве?";
    const auto koi = Encode(text, kKoi8r);
    const DetectionCounts counts = CountDetection(koi.data(), koi.size());
    EXPECT_EQ(counts.koi8r, counts.win);
    EXPECT_GT(counts.winAnomalies, counts.koi8rAnomalies);
    EXPECT_EQ(DetectCodePage(koi), kKoi8r);
    EXPECT_EQ(DetectCodePage(Encode(text, kWin)), kWin);
    EXPECT_EQ(DetectCodePage(Encode(text, kDos)), kDos);
    EXPECT_EQ(DetectCodePage(Encode(text, kIso)), kIso);
}

TEST(Detection, AmbiguousSamples) {
    // 0xA8 is Ё in cp1251 and и in cp866, nothing Russian in KOI8-R or ISO-8859-5: a draw.
    EXPECT_EQ(DetectCodePage(Bytes("\xA8")), kUnknownCodePage);
    // All-lower-case words without capitals read the same in cp1251 and KOI8-R: Win stays.
    const auto lower = Encode(u"тихо", kWin);
    const DetectionCounts c = CountDetection(lower.data(), lower.size());
    EXPECT_EQ(c.win, c.koi8r);
    EXPECT_EQ(c.winAnomalies, c.koi8rAnomalies);
    EXPECT_EQ(DetectCodePage(lower), kWin);
}

TEST(Detection, Decision) {
    const struct {
        DetectionCounts counts;  // win, winAnomalies, dos, koi8r, koi8rAnomalies, iso, utf8
        CodePage expected;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0, 0}, kWin},
        {{10, 0, 3, 9, 2, 1, 0}, kWin},
        {{10, 0, 11, 9, 0, 1, 0}, kDos},
        {{10, 0, 10, 4, 0, 1, 0}, kUnknownCodePage},  // D = W, the rest below
        {{10, 5, 2, 10, 1, 1, 0}, kKoi8r},            // W = K, Wa > Ka
        {{10, 1, 2, 10, 1, 1, 0}, kWin},              // W = K, Wa = Ka
        {{10, 0, 2, 10, 4, 1, 0}, kWin},              // W = K, Wa < Ka
        {{10, 1, 10, 10, 1, 1, 0}, kDos},             // W = K = D, Wa = Ka: DOS, no tie
        {{10, 3, 10, 10, 1, 1, 0}, kKoi8r},           // W = K = D, Wa > Ka
        {{10, 0, 2, 12, 0, 1, 0}, kKoi8r},            // K > W
        {{10, 0, 12, 12, 0, 1, 0}, kUnknownCodePage}, // K draws with D
        {{10, 0, 2, 3, 0, 11, 0}, kIso},
        {{10, 0, 2, 3, 0, 10, 0}, kUnknownCodePage},  // I draws with W
        {{10, 0, 2, 3, 0, 1, 6}, kUtf8},              // 2U = 12
        {{10, 0, 2, 3, 0, 1, 5}, kUnknownCodePage},   // 2U = 10 draws with W
        {{10, 0, 10, 3, 0, 1, 6}, kUtf8},             // a later winner clears the DOS draw
        {{0, 0, 0, 0, 0, 0, 1}, kUtf8},
    };
    for (const auto& c : cases) {
        const DetectionCounts& k = c.counts;
        EXPECT_EQ(ChooseCodePage(k), c.expected)
            << k.win << " " << k.winAnomalies << " " << k.dos << " " << k.koi8r << " " << k.koi8rAnomalies << " "
            << k.iso << " " << k.utf8;
    }
}

// The counters exactly as described: five separate passes, UTF-8 through the decoder and the
// reverse conversion. The detector computes them in one pass; both must agree on any input.
DetectionCounts ReferenceCounts(const std::vector<std::uint8_t>& sample) {
    DetectionCounts c;
    const auto runs = [&](int page, std::uint32_t& count, std::uint32_t* anomalies, std::uint8_t firstLo,
                          std::uint8_t firstHi, std::uint8_t laterLo, std::uint8_t laterHi) {
        bool inRun = false;
        std::uint8_t first = 0;
        for (std::uint8_t b : sample) {
            const bool russian = IsRussianLetter(DecodeByte(page, b));
            count += russian;
            if (!russian) {
                inRun = false;
            } else if (!inRun) {
                inRun = true;
                first = b;
            } else if (anomalies && first >= firstLo && first <= firstHi && b >= laterLo && b <= laterHi) {
                ++*anomalies;
            }
        }
    };
    runs(kWin, c.win, &c.winAnomalies, 0xE0, 0xFF, 0xC0, 0xDF);
    runs(kDos, c.dos, nullptr, 0, 0, 0, 0);
    runs(kKoi8r, c.koi8r, &c.koi8rAnomalies, 0xC0, 0xDF, 0xE0, 0xFF);
    runs(kIso, c.iso, nullptr, 0, 0, 0, 0);
    const NarrowString working = WideToWorking(DecodeUtf8(sample, 0x20));
    for (char ch : working) c.utf8 += IsRussianLetter(DecodeByte(kWin, std::uint8_t(ch)));
    return c;
}

void ExpectSameCounts(const std::vector<std::uint8_t>& sample) {
    const DetectionCounts a = CountDetection(sample.data(), sample.size());
    const DetectionCounts b = ReferenceCounts(sample);
    EXPECT_EQ(a.win, b.win);
    EXPECT_EQ(a.winAnomalies, b.winAnomalies);
    EXPECT_EQ(a.dos, b.dos);
    EXPECT_EQ(a.koi8r, b.koi8r);
    EXPECT_EQ(a.koi8rAnomalies, b.koi8rAnomalies);
    EXPECT_EQ(a.iso, b.iso);
    EXPECT_EQ(a.utf8, b.utf8);
    // Detection may skip the UTF-8 decoding when it cannot matter; the result must not change.
    EXPECT_EQ(DetectCodePage(sample), ChooseCodePage(b));
}

TEST(Detection, OnePassCountsMatchTheFivePasses) {
    for (const char* file : {"russian.cp1251.txt", "russian.cp866.txt", "russian.koi8r.txt", "russian.iso88595.txt",
                             "russian.utf8.txt"}) {
        SCOPED_TRACE(file);
        ExpectSameCounts(Bytes(ReadFixture(file)));
    }
    std::mt19937 random(12345);
    for (int round = 0; round < 500; ++round) {
        std::vector<std::uint8_t> sample(random() % 64);
        // Mostly high bytes and lead bytes, so runs, anomalies and UTF-8 forms all occur.
        for (auto& b : sample) b = std::uint8_t(random() % 3 == 0 ? random() % 256 : 0x80 + random() % 128);
        SCOPED_TRACE(round);
        ExpectSameCounts(sample);
    }
    // Samples made of the bytes that lead UTF-8 Russian letters and of continuation bytes, so
    // that the UTF-8 reading competes with the 8-bit ones and both detection paths are taken.
    const std::uint8_t pieces[] = {0xD0, 0xD1, 0xE0, 0xF0, 0x90, 0x80, 0xBF, 0xB8, 0xC0, 0xE5, 0x20, 'a'};
    for (int round = 0; round < 1000; ++round) {
        std::vector<std::uint8_t> sample(1 + random() % 40);
        for (auto& b : sample) b = pieces[random() % sizeof pieces];
        SCOPED_TRACE(round);
        ExpectSameCounts(sample);
    }
    // Overlong four-byte forms decode to units below U+10000, Russian letters among them.
    const auto overlong = Bytes("\xF0\x80\x90\x90\xF0\x80\x91\x8F");
    ExpectSameCounts(overlong);
    EXPECT_EQ(CountDetection(overlong.data(), overlong.size()).utf8, 2u);
}

TEST(Detection, EveryByteValueAlone) {
    for (int b = 0; b < 256; ++b) {
        const std::vector<std::uint8_t> one{std::uint8_t(b)};
        ExpectSameCounts(one);
        const CodePage result = DetectCodePage(one);
        EXPECT_TRUE(result == kWin || result == kDos || result == kKoi8r || result == kIso ||
                    result == kUnknownCodePage)
            << b;
    }
}

}  // namespace
}  // namespace quillo
