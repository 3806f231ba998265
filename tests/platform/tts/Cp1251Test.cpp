#include "platform/tts/Cp1251.h"

#include <gtest/gtest.h>

#include <string>

namespace quillo::platform {
namespace {

// Counts code points, failing on anything that is not a lead byte or continuation byte.
std::size_t CountCodePoints(const std::string& utf8) {
    std::size_t count = 0;
    for (char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

TEST(Cp1251Test, CodePointsOfCharacteristicBytes) {
    struct Case {
        std::uint8_t byte;
        char32_t codePoint;
    };
    const Case cases[] = {
        {0x41, U'A'},    {0xC0, U'А'},    {0xDF, U'Я'}, {0xE0, U'а'},    {0xFF, U'я'},    {0xA8, U'Ё'},
        {0xB8, U'ё'},    {0xB9, U'№'},    {0x85, U'…'}, {0x96, U'–'},    {0xAB, U'«'},    {0xBB, U'»'},
        {0xA0, 0x00A0},  {0x88, U'€'},    {0x98, 0x0098}, {0x00, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1251CodePoint(c.byte), c.codePoint) << std::hex << int(c.byte);
    }
}

TEST(Cp1251Test, SpeechTextHasOneCodePointPerByte) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::string utf8 = SpeechTextToUtf8(all);
    EXPECT_EQ(CountCodePoints(utf8), all.size());
}

TEST(Cp1251Test, SpeechTextReplacesBytesWithoutACharacterBySpaces) {
    EXPECT_EQ(SpeechTextToUtf8("a\x01" "b\x1F" "c\x7F" "d\x98" "e"), "a b c d e");
    EXPECT_EQ(SpeechTextToUtf8("a\tb\r\nc"), "a\tb\r\nc");
    EXPECT_EQ(SpeechTextToUtf8("\xCF\xF0\xE8\xE2\xE5\xF2"), "Привет");
}

TEST(Cp1251Test, Utf8RoundTripsEveryDefinedByte) {
    for (int b = 1; b < 256; ++b) {
        if (b == 0x98) {
            continue;
        }
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = (b < 0x20 || b == 0x7F) ? one : SpeechTextToUtf8(one);
        const std::optional<std::string> back = Utf8ToCp1251(utf8);
        ASSERT_TRUE(back.has_value()) << b;
        EXPECT_EQ(*back, one) << b;
    }
}

TEST(Cp1251Test, Utf8ToCp1251RefusesWhatCp1251CannotHold) {
    const char* refused[] = {
        "M\xC4\x81ori",     // ā: no such letter in cp1251
        "\xE4\xB8\xAD",     // 中
        "\xC0\xAF",         // overlong '/'
        "\xED\xA0\x80",     // a surrogate
        "\xD0",             // cut off
        "\x80",             // a continuation byte alone
        "\xF4\x90\x80\x80", // beyond U+10FFFF
    };
    for (const char* text : refused) {
        EXPECT_FALSE(Utf8ToCp1251(text).has_value()) << text;
    }
}

TEST(Cp1251Test, VoiceNamesLoseLatinDiacritics) {
    struct Case {
        const char* utf8;
        std::optional<std::string> cp1251;
    };
    const Case cases[] = {
        {"M\xC4\x81ori", "Maori"},
        {"Norwegian Bokm\xC3\xA5l", "Norwegian Bokmal"},
        {"\xC5\x81\xC3\xB3\xC5\xBA", "Loz"},
        {"Russian (Latvia)", "Russian (Latvia)"},
        {"Русский", "\xD0\xF3\xF1\xF1\xEA\xE8\xE9"},
        {"Chinese \xE4\xB8\xAD", std::nullopt},
        {"a \xC3\x97 b", std::nullopt},  // the multiplication sign has no base letter
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VoiceNameToCp1251(c.utf8), c.cp1251) << c.utf8;
    }
}

TEST(Cp1251Test, WordStarts) {
    // "«Кто-то», 1000 раз." in cp1251
    const std::string text = "\xAB\xCA\xF2\xEE-\xF2\xEE\xBB, 1000 \xF0\xE0\xE7.";
    struct Case {
        std::size_t offset;
        bool start;
    };
    const Case cases[] = {
        {0, true},    // the opening quote begins the text
        {1, true},    // a letter after punctuation
        {2, false},   // inside the word
        {4, false},   // the hyphen
        {5, true},    // "то" after the hyphen
        {7, false},   // the closing quote after a letter
        {9, false},   // a space
        {10, true},   // "1000"
        {11, false},  // inside the number
        {15, true},   // "раз"
        {18, false},  // the full stop
        {19, false},  // past the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsWordStart(text, c.offset), c.start) << c.offset;
    }
}

TEST(Cp1251Test, CyrillicAndLatinLettersAndDigitsAreWordBytes) {
    for (int b : {int{'a'}, int{'Z'}, int{'0'}, int{'9'}, 0xC0, 0xFF, 0xA8, 0xB8, 0x80, 0xB3}) {
        EXPECT_TRUE(IsWordByte(static_cast<std::uint8_t>(b))) << b;
    }
    for (int b : {int{' '}, int{'-'}, int{'.'}, 0xAB, 0xB9, 0x96, 0xA0, 0x98}) {
        EXPECT_FALSE(IsWordByte(static_cast<std::uint8_t>(b))) << b;
    }
}

}  // namespace
}  // namespace quillo::platform
