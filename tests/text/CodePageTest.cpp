/*
 * Checks the conversions between the four single-byte book code pages, the working cp1251 text and
 * wide text, and with them the UTF-8 decoder and the code page names. DecodeByte gives the UTF-16
 * unit of a byte; the first test pins it, and later ones measure ToWorking and WorkingToWide
 * against it. ToWorking keeps the length of the text, one byte for one byte. The source page is
 * state of each Book, not of the program.
 */
#include "text/Book.h"
#include "text/CodePage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/text/TestFiles.h"

namespace quillo {
namespace {

using testing::Bytes;
using testing::ReadFixture;

constexpr int kPages[] = {kWin, kDos, kKoi8r, kIso};

struct DecodeCase {
    int codePage;
    std::uint8_t byte;
    char16_t unit;
};

// The small Russian letters of cp866 come in two runs, which is why both 0xAF (п) and 0xE0 (р) are
// here. Byte 0x98 has no character in cp1251 and decodes to the unit of the same value, so it
// still survives the way to wide text and back.
constexpr DecodeCase kDecodeCases[] = {
    {kWin, 0xC0, 0x0410}, {kWin, 0xFF, 0x044F}, {kWin, 0xA8, 0x0401}, {kWin, 0xB8, 0x0451},
    {kWin, 0x98, 0x0098}, {kWin, 0x99, 0x2122}, {kWin, 0x88, 0x20AC}, {kWin, 0xB9, 0x2116},
    {kDos, 0x80, 0x0410}, {kDos, 0xAF, 0x043F}, {kDos, 0xE0, 0x0440}, {kDos, 0xF0, 0x0401},
    {kDos, 0xF1, 0x0451}, {kDos, 0xFF, 0x00A0}, {kDos, 0xB0, 0x2591}, {kDos, 0xCB, 0x2569},
    {kDos, 0xCD, 0x2560}, {kDos, 0xCE, 0x2560}, {kDos, 0xCA, 0x2569},
    {kKoi8r, 0xE1, 0x0410}, {kKoi8r, 0xC1, 0x0430}, {kKoi8r, 0xB3, 0x0401}, {kKoi8r, 0xA3, 0x0451},
    {kKoi8r, 0xFF, 0x042A}, {kKoi8r, 0x80, 0x2500}, {kKoi8r, 0x9A, 0x00A0},
    {kIso, 0xB0, 0x0410}, {kIso, 0xEF, 0x044F}, {kIso, 0xA1, 0x0401}, {kIso, 0xF1, 0x0451},
    {kIso, 0x80, 0x0080}, {kIso, 0x9F, 0x009F}, {kIso, 0xA0, 0x00A0}, {kIso, 0xAD, 0x00AD},
    {kIso, 0xF0, 0x2116},
};

TEST(CodePageTables, KnownEntries) {
    for (const DecodeCase& c : kDecodeCases) {
        EXPECT_EQ(DecodeByte(c.codePage, c.byte), c.unit) << c.codePage << " " << int(c.byte);
    }
    for (int page : kPages) {
        for (int b = 0; b < 0x80; ++b) EXPECT_EQ(DecodeByte(page, std::uint8_t(b)), b) << page;
    }
}

TEST(CodePageTables, GeneratedFileIsUpToDate) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not installed";
    // A name of this process's own: two test runs at once (an optimised and a sanitizer build)
    // must not read each other's file or remove it under the other.
    const std::string out = ::testing::TempDir() + "CodePageTables.generated." + std::to_string(getpid()) + ".h";
    const std::string command = "python3 " QUILLO_SOURCE_DIR "/scripts/gen-codepage-tables " + out;
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream generated(out, std::ios::binary);
    std::ifstream committed(QUILLO_SOURCE_DIR "/platform/system/CodePageTables.h", std::ios::binary);
    const std::string a(std::istreambuf_iterator<char>(generated), {});
    const std::string b(std::istreambuf_iterator<char>(committed), {});
    std::remove(out.c_str());
    // A file that cannot be read gives an empty string, so without this check two unreadable files
    // would count as equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST(CodePageConversion, EveryByteOfEveryPage) {
    for (int page : kPages) {
        std::vector<std::uint8_t> bytes(256);
        for (int b = 0; b < 256; ++b) bytes[b] = std::uint8_t(b);
        ToWorking(CodePage(page), bytes);
        ASSERT_EQ(bytes.size(), 256u);
        for (int b = 0; b < 256; ++b) {
            const char16_t u = DecodeByte(page, std::uint8_t(b));
            // Search cp1251 for the same character independently of the reverse table.
            int inWin = -1;
            // The search starts at 1 because NUL has its own branch below. For example, KOI8-R
            // 0xC1 is U+0430, which cp1251 has at 0xE0, so 0xE0 is expected; KOI8-R 0x80 is
            // U+2500, which is not found, so kReplacementByte is.
            for (int c = 1; c < 256; ++c) {
                if (DecodeByte(kWin, std::uint8_t(c)) == u) inWin = c;
            }
            SCOPED_TRACE(::testing::Message() << "page " << page << " byte " << b);
            if (b == 0) {
                EXPECT_EQ(bytes[b], 0);
            } else if (inWin >= 0) {
                EXPECT_EQ(bytes[b], inWin);
            } else {
                EXPECT_EQ(bytes[b], kReplacementByte);
            }
        }
    }
}

TEST(CodePageConversion, RealTextInEachPageBecomesTheCp1251Text) {
    const std::string expected = ReadFixture("russian.cp1251.txt");
    ASSERT_FALSE(expected.empty());
    for (const auto& sample : testing::kRussianSamples) {
        NarrowString text = ReadFixture(sample.file);
        // The copying form goes first and must leave text as it was: the next line converts the
        // same string in place, and a second conversion would spoil it.
        EXPECT_EQ(ToWorkingCopy(sample.codePage, text), expected) << sample.file;
        ToWorking(sample.codePage, text);
        EXPECT_EQ(text, expected) << sample.file;
        std::vector<std::uint8_t> bytes = Bytes(ReadFixture(sample.file));
        ToWorking(sample.codePage, bytes.data(), bytes.size());
        EXPECT_EQ(bytes, Bytes(expected)) << sample.file;
    }
}

TEST(CodePageConversion, DosBoxDrawingBecomesSpacesAndNulStays) {
    NarrowString text;
    // 0xB0 to 0xDF are 48 bytes with no cp1251 equivalent among them, so 48 spaces are expected.
    // The NUL after them must come out as NUL, not as a space.
    for (int b = 0xB0; b <= 0xDF; ++b) text += char(b);
    text += '\0';
    const NarrowString out = ToWorkingCopy(kDos, text);
    ASSERT_EQ(out.size(), text.size());
    EXPECT_EQ(out, NarrowString(0xDF - 0xB0 + 1, ' ') + '\0');
}

TEST(CodePageConversion, OnlyTheFourCodePagesChangeTheSource) {
    Book book;
    EXPECT_EQ(SourceCodePage(book), kWin);
    SetSourceCodePage(book, kKoi8r);
    // A value that is not a book code page is ignored rather than replaced by a default: the book
    // stays at KOI8-R, set just before.
    for (int value : {int(kAuto), int(kUtf8), int(kUnknownCodePage), 7, -1, 1000}) {
        SetSourceCodePage(book, value);
        EXPECT_EQ(SourceCodePage(book), kKoi8r) << value;
    }
    // Win, and every source that is not a book code page, read the bytes unchanged.
    for (CodePage source : {kWin, kAuto, kUtf8, kUnknownCodePage}) {
        NarrowString text = "\xC0\xE1\x98\0x";
        const NarrowString before = text;
        ToWorking(source, text);
        EXPECT_EQ(text, before) << source;
    }
    ToWorking(kKoi8r, nullptr, 0);  // empty input is fine in every form
    std::vector<std::uint8_t> empty;
    ToWorking(kKoi8r, empty);
    EXPECT_TRUE(empty.empty());
}

TEST(CodePageConversion, TwoBooksKeepTheirOwnConversions) {
    Book koi8r;
    Book dos;
    SetSourceCodePage(koi8r, kKoi8r);
    SetSourceCodePage(dos, kDos);
    EXPECT_EQ(SourceCodePage(koi8r), kKoi8r);
    EXPECT_EQ(SourceCodePage(dos), kDos);
}

TEST(CodePageConversion, WorkingToWideAndBack) {
    NarrowString all;
    for (int b = 0; b < 256; ++b) all += char(b);
    const WideString wide = WorkingToWide(all);
    ASSERT_EQ(wide.size(), 256u);
    for (int b = 0; b < 256; ++b) EXPECT_EQ(wide[b], DecodeByte(kWin, std::uint8_t(b)));
    // EncodeWorking answers 0 for a unit without a cp1251 byte, and WideToWorking writes a space
    // there. U+0000 cannot be told from that case, so NUL is the one byte that does not come back,
    // and it is restored by hand before the whole string is compared.
    NarrowString back = WideToWorking(wide);
    EXPECT_EQ(back[0], ' ');  // U+0000 has no equivalent
    back[0] = '\0';
    EXPECT_EQ(back, all);
    EXPECT_TRUE(WorkingToWide("").empty());
    EXPECT_TRUE(WideToWorking(u"").empty());
}

TEST(CodePageConversion, WideWithoutEquivalentBecomesSpace) {
    const WideString wide = {0x0000, 0x2500, 0x2327, 0x2328, 0x2329, 0xD800, 0xFFFF, 0x0410, 0x2122, 0x0098, 0x00E9};
    const NarrowString narrow = WideToWorking(wide);
    // The first seven units have no cp1251 byte, a lone surrogate (0xD800) among them; the next
    // three give 0xC0, 0x99 and 0x98, and the last, U+00E9, gives the space at the end.
    EXPECT_EQ(narrow, NarrowString(7, ' ') + "\xC0\x99\x98 ");
    EXPECT_EQ(EncodeWorking(0x0451), 0xB8);
    EXPECT_EQ(EncodeWorking(0x2500), 0);
}

struct Utf8Case {
    std::string bytes;
    std::u16string units;
};

TEST(Utf8, DecodeCases) {
    // A malformed byte gives one space, so the cut-off pair 0xE2 0x82 gives two; a whole sequence
    // beyond U+FFFF gives the second argument once for its four bytes. Where 'a' follows 0xD0, the
    // lead byte gives 0x10 and 'a' (0x61) its low six bits, 0x21: 0x10 * 64 + 0x21 = 0x0421. That
    // literal is split because the a would otherwise be read as another hex digit.
    const Utf8Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xD0\x90\xD1\x8F", u"\u0410\u044F"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xE2\x82", u"  "},              // incomplete at the very end
        {"\x80", u" "},                   // stray continuation byte
        {"\xF0\x9F\x98\x80", u"\uFFFD"},  // beyond U+FFFF: the caller's replacement
        {"\xF8\xFF", u"  "},
        {"\xC3", u" "},
        {"\xD0" "a", u"\u0421"},          // continuation bytes are not checked
        {std::string("\0x", 2), std::u16string(u"\0x", 2)},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(DecodeUtf8(Bytes(c.bytes), 0xFFFD), c.units) << c.bytes;
    }
    EXPECT_EQ(DecodeUtf8(Bytes("\xF0\x9F\x98\x80"), 0x20), u" ");
    EXPECT_TRUE(DecodeUtf8(nullptr, 0, 0x20).empty());
}

TEST(Utf8, SequenceStartAndRussianLetters) {
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(IsUtf8SequenceStart(std::uint8_t(b)), b < 0x80 || (b >= 0xC0 && b <= 0xF7)) << b;
    }
    int russian = 0;
    for (int u = 0; u < 0x10000; ++u) russian += IsRussianLetter(char16_t(u));
    // 33 letters in two cases: the 64 units 0x0410 to 0x044F, with Ё and ё apart from them at
    // 0x0401 and 0x0451. The checks below try the neighbours, since a count alone does not tell
    // which units were counted.
    EXPECT_EQ(russian, 66);
    EXPECT_TRUE(IsRussianLetter(0x0401));
    EXPECT_TRUE(IsRussianLetter(0x0451));
    EXPECT_FALSE(IsRussianLetter(0x0400));
    EXPECT_FALSE(IsRussianLetter(0x0450));
    EXPECT_FALSE(IsRussianLetter(0x0404));
}

TEST(CodePageNames, NamesParseAndChoices) {
    const struct {
        int value;
        const char* name;
    } names[] = {{0, "Auto"}, {1, "Win"}, {2, "DOS"}, {3, "KOI8R"}, {4, "ISO"},
                 {5, "UnknownCodePage"}, {6, "UnknownCodePage"}, {7, "UnknownCodePage"}, {-1, "UnknownCodePage"}};
    for (const auto& n : names) EXPECT_EQ(CodePageName(n.value), n.name) << n.value;
    for (int v = 0; v <= 4; ++v) EXPECT_EQ(ParseCodePage(CodePageName(v)), v);
    for (const char* other : {"win", "WIN", "", " Win", "Win ", "UTF8", "UnknownCodePage", "Auto\n"}) {
        EXPECT_EQ(ParseCodePage(other), kUnknownCodePage) << other;
    }
    // The list is in the order of the values, so the index of a choice is its code page number.
    EXPECT_EQ(CodePageChoices(), (std::vector<WideString>{u"Auto", u"Win", u"DOS", u"KOI8R", u"ISO"}));
}

// UTF-8 and an unknown page both fall back to cp1251 with a message for the user; kAuto falls back
// without one.
TEST(CodePageNames, DetectionDecision) {
    const struct {
        CodePage detected;
        CodePage use;
        DetectionMessage message;
    } cases[] = {
        {kWin, kWin, DetectionMessage::kNone},   {kDos, kDos, DetectionMessage::kNone},
        {kKoi8r, kKoi8r, DetectionMessage::kNone}, {kIso, kIso, DetectionMessage::kNone},
        {kUtf8, kWin, DetectionMessage::kUtf8},  {kUnknownCodePage, kWin, DetectionMessage::kUnknown},
        {kAuto, kWin, DetectionMessage::kNone},
    };
    for (const auto& c : cases) {
        const DetectionDecision d = DecideDetectedCodePage(c.detected);
        EXPECT_EQ(d.use, c.use) << c.detected;
        EXPECT_EQ(d.message, c.message) << c.detected;
    }
    EXPECT_STREQ(DetectionMessageText(DetectionMessage::kUnknown), "Unable to detect code page! Select code page manually!");
    EXPECT_STREQ(DetectionMessageText(DetectionMessage::kUtf8),
                 "UTF-8 text detected! Make a UTF8 -> TXT conversion from Menu -> Convert!");
    EXPECT_EQ(DetectionMessageText(DetectionMessage::kNone), nullptr);
}

}  // namespace
}  // namespace quillo
