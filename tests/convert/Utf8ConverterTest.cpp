// The UTF-8 converter: Cyrillic and punctuation to cp1251, spaces for whatever cp1251 lacks or
// UTF-8 gets wrong, sequences cut by the block boundary, and blocks that offer no place to cut.
#include "convert/Utf8Converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/convert/ConvertTestSupport.h"
#include "text/CodePage.h"

namespace quillo {
namespace {

using testing::Visible;

struct Case {
    std::string input;
    std::string expected;
};

class Utf8ConverterTest : public testing::ScratchFolderTest {
protected:
    std::string Run(const std::string& input) {
        Utf8Converter converter;
        return Convert(converter, input);
    }
};

TEST_F(Utf8ConverterTest, CharactersBecomeTheirCp1251Bytes) {
    const Case cases[] = {
        {"", ""},
        {"Hello, world!\r\n\tline two\n", "Hello, world!\r\n\tline two\n"},
        {"Привет", "\xCF\xF0\xE8\xE2\xE5\xF2"},
        {"Ёжик ёлка", "\xA8\xE6\xE8\xEA \xB8\xEB\xEA\xE0"},
        {"—…№€«»", "\x97\x85\xB9\x88\xAB\xBB"},
    };
    for (const Case& c : cases) EXPECT_EQ(Visible(Run(c.input)), Visible(c.expected)) << c.input;
}

TEST_F(Utf8ConverterTest, WhatCp1251LacksOrUtf8GetsWrongBecomesOneSpace) {
    const Case cases[] = {
        {"\xEF\xBB\xBF" "A", " A"},              // byte-order mark
        {"中文字", "   "},                         // CJK
        {"a\xF0\x9F\x98\x80z", "a z"},           // beyond 16 bits
        {"\xC3\xA9", " "},                       // é is not in cp1251
        {"\xE2\x94\x80", " "},                   // box drawing
        {std::string("a\0b", 3), "a b"},         // NUL
        {"\x80x", " x"},                         // stray continuation byte
        {"\xF8\xFF", "  "},
        {"a\xD0", "a "},                         // lead byte at the very end
        {"a\xE2\x82", "a  "},
        {"\xF0\x9F\x98", "   "},
    };
    for (const Case& c : cases) EXPECT_EQ(Visible(Run(c.input)), Visible(c.expected)) << Visible(c.input);
}

TEST_F(Utf8ConverterTest, SequencesStraddlingTheBlockBoundaryAreReadWhole) {
    const Case sequences[] = {
        {"Ж", "\xC6"},
        {"—", "\x97"},
        {"中", " "},
        {"\xF0\x9F\x98\x80", " "},
        {"ЖЖ", "\xC6\xC6"},
    };
    for (const Case& sequence : sequences) {
        for (std::size_t pad = 9990; pad <= 10001; ++pad) {
            for (const std::string& tail : std::vector<std::string>{"z", "z" + std::string(100, 'b')}) {
                const std::string padding(pad, 'a');
                EXPECT_EQ(Visible(Run(padding + sequence.input + tail)), Visible(padding + sequence.expected + tail))
                    << Visible(sequence.input) << " at " << pad << ", tail " << tail.size();
            }
        }
    }
}

TEST_F(Utf8ConverterTest, BlockWithoutAPlaceToCutIsKeptWholeAndTheConversionGoesOn) {
    // The only sequence start of the first block is its first byte.
    const std::string onlyFirst = "\xD0" + std::string(9999, '\x96') + "abc";
    EXPECT_EQ(Run(onlyFirst), "\xC6" + std::string(9998, ' ') + "abc");
    // No sequence start at all.
    const std::string none = std::string(10000, '\x80') + "abc";
    EXPECT_EQ(Run(none), std::string(10000, ' ') + "abc");
}

TEST_F(Utf8ConverterTest, LongRussianTextConvertsAcrossManyBlocksAndBatches) {
    std::string input;
    std::string expected;
    for (int i = 0; i < 30000; ++i) {
        input += "Съешь ещё этих мягких французских булок.\n";
        expected += "\xD1\xfa\xe5\xf8\xfc \xe5\xf9\xb8 \xfd\xf2\xe8\xf5 \xec\xff\xe3\xea\xe8\xf5 "
                    "\xf4\xf0\xe0\xed\xf6\xf3\xe7\xf1\xea\xe8\xf5 \xe1\xf3\xeb\xee\xea.\n";
    }
    EXPECT_EQ(Run(input), expected);
}


// The conversion as the text library states it, block by block: cut before the last sequence
// start, decode with DecodeUtf8, turn into cp1251 with WideToWorking.
std::string ReferenceConversion(const std::string& input) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
    std::string out;
    std::size_t start = 0;
    while (start < input.size()) {
        const std::size_t n = std::min<std::size_t>(10000, input.size() - start);
        std::size_t used = n;
        if (start + n < input.size()) {
            std::size_t k = n;
            while (k > 0 && !IsUtf8SequenceStart(bytes[start + k - 1])) --k;
            if (k > 1) used = k - 1;
        }
        out += WideToWorking(DecodeUtf8(bytes + start, used, u' '));
        start += used;
    }
    return out;
}

class Xorshift {
public:
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

private:
    std::uint32_t state_ = 0x9E3779B9u;
};

// Bytes drawn from the values that matter to a decoder (ASCII, NUL, leads of every length,
// continuation bytes, bytes that are never UTF-8) give every malformed pattern many times over.
TEST_F(Utf8ConverterTest, ArbitraryBytesConvertAsTheTextLibraryDecodesThem) {
    const std::uint8_t picks[] = {'a', ' ', '\n', 0x00, 0x7F, 0xD0, 0xD1, 0xC2, 0xC0, 0xDF, 0x80, 0x90,
                                  0xBF, 0xE2, 0xE0, 0xEF, 0xF0, 0xF4, 0xF7, 0xF8, 0xFF};
    Xorshift random;
    for (int trial = 0; trial < 60; ++trial) {
        std::string input(20000 + random.Next() % 15000, '\0');
        for (char& c : input) c = static_cast<char>(picks[random.Next() % std::size(picks)]);
        ASSERT_EQ(Run(input), ReferenceConversion(input)) << "trial " << trial;
    }
}

TEST_F(Utf8ConverterTest, MixedValidTextConvertsAsTheTextLibraryDecodesIt) {
    const char* pieces[] = {"a", "b", " ", ".", "\r\n", "Ж", "я", "Ё", "ё", "—", "€", "№", "«", "»", "é",
                            "中", "😀", "\xEF\xBB\xBF", "Latin words ", "Русские слова "};
    Xorshift random;
    for (int trial = 0; trial < 30; ++trial) {
        std::string input;
        while (input.size() < 30000) input += pieces[random.Next() % std::size(pieces)];
        ASSERT_EQ(Run(input), ReferenceConversion(input)) << "trial " << trial;
    }
}

}  // namespace
}  // namespace quillo
