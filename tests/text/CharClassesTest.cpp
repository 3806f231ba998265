/*
 * Holds the classes and case maps of single cp1251 bytes to the Latin and Russian alphabets. A
 * table of chosen bytes checks each predicate, then loops over the 256 byte values check the
 * totals and both case maps. The tables behind them are global state that InitCharClasses fills,
 * so one test looks at a value computed before main and another fills them again.
 */
#include "text/CharClasses.h"

#include <gtest/gtest.h>

#include <string>

namespace quillo {
namespace {

// The tables are read before any test body runs InitCharClasses itself: a global initialised
// from them proves they were filled during static initialisation.
const bool gFilledBeforeMain = IsCyrillicVowel(0xE0) && IsLatinCapital('Q');

// The flag got its value before main, so a call of InitCharClasses in another test cannot make it
// true afterwards.
TEST(CharClasses, FilledBeforeMain) { EXPECT_TRUE(gFilledBeforeMain); }

struct ClassCase {
    std::uint8_t byte;
    bool latinLetter, latinVowel, latinCapital;
    bool cyrLetter, cyrVowel, cyrConsonant, cyrCapital;
};

// Й, Ъ and ь stand as consonants, so each Russian letter falls on one side of the vowel split. Є,
// Ї, Ў and Ђ are Cyrillic in cp1251 but outside the Russian alphabet, and have no class at all.
constexpr ClassCase kClassCases[] = {
    //  byte   LL     LV     LC     CL     CV     CC     CCap
    {'A', true, true, true, false, false, false, false},
    {'b', true, false, false, false, false, false, false},
    {'Y', true, true, true, false, false, false, false},  // Y counts as a vowel
    {'y', true, true, false, false, false, false, false},
    {'Z', true, false, true, false, false, false, false},
    {0xC0, false, false, false, true, true, false, true},   // А
    {0xE0, false, false, false, true, true, false, false},  // а
    {0xC9, false, false, false, true, false, true, true},   // Й
    {0xE9, false, false, false, true, false, true, false},  // й
    {0xDA, false, false, false, true, false, true, true},   // Ъ
    {0xFC, false, false, false, true, false, true, false},  // ь
    {0xA8, false, false, false, true, true, false, true},   // Ё
    {0xB8, false, false, false, true, true, false, false},  // ё
    {0xFF, false, false, false, true, true, false, false},  // я
    {'-', false, false, false, false, false, false, false},
    {'\'', false, false, false, false, false, false, false},
    {'7', false, false, false, false, false, false, false},
    {0xA0, false, false, false, false, false, false, false},  // no-break space
    {0x80, false, false, false, false, false, false, false},  // Ђ
    {0xAA, false, false, false, false, false, false, false},  // Є
    {0xAF, false, false, false, false, false, false, false},  // Ї
    {0xA1, false, false, false, false, false, false, false},  // Ў
};

TEST(CharClasses, PredicatesFollowTheTables) {
    for (const ClassCase& c : kClassCases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(IsLatinLetter(c.byte), c.latinLetter);
        EXPECT_EQ(IsLatinVowel(c.byte), c.latinVowel);
        EXPECT_EQ(IsLatinCapital(c.byte), c.latinCapital);
        EXPECT_EQ(IsCyrillicLetter(c.byte), c.cyrLetter);
        EXPECT_EQ(IsCyrillicVowel(c.byte), c.cyrVowel);
        EXPECT_EQ(IsCyrillicConsonant(c.byte), c.cyrConsonant);
        EXPECT_EQ(IsCyrillicCapital(c.byte), c.cyrCapital);
        EXPECT_EQ(IsLetter(c.byte), c.latinLetter || c.cyrLetter);
        EXPECT_EQ(IsVowel(c.byte), c.latinVowel || c.cyrVowel);
    }
}

TEST(CharClasses, CountsOverAllBytes) {
    int latin = 0, latinVowels = 0, cyr = 0, cyrVowels = 0, cyrConsonants = 0, cyrCapitals = 0;
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<std::uint8_t>(b);
        latin += IsLatinLetter(c);
        latinVowels += IsLatinVowel(c);
        cyr += IsCyrillicLetter(c);
        cyrVowels += IsCyrillicVowel(c);
        cyrConsonants += IsCyrillicConsonant(c);
        cyrCapitals += IsCyrillicCapital(c);
        // Every Russian letter is a vowel or a consonant, never both.
        if (IsCyrillicLetter(c)) {
            EXPECT_NE(IsCyrillicVowel(c), IsCyrillicConsonant(c)) << b;
        }
        // No byte is a letter of both alphabets.
        EXPECT_FALSE(IsLatinLetter(c) && IsCyrillicLetter(c)) << b;
    }
    // Each total but the last counts both cases: 2 * 26 Latin letters, 2 * 6 vowels with Y, 2 * 33
    // Russian letters, of which 2 * 10 are vowels and 2 * 23 consonants, the hard and soft signs
    // among them.
    EXPECT_EQ(latin, 52);
    EXPECT_EQ(latinVowels, 12);
    EXPECT_EQ(cyr, 66);
    EXPECT_EQ(cyrVowels, 20);
    EXPECT_EQ(cyrConsonants, 46);
    EXPECT_EQ(cyrCapitals, 33);
}

// The maps swap the case in both directions, 'A' to 'a' and 'a' to 'A', and each leaves the other
// alphabet's letters as they are.
TEST(CharClasses, CaseMapsPairCapitalsAndSmallLetters) {
    for (int b = 0; b < 256; ++b) {
        int latinExpected = b;
        if (b >= 'A' && b <= 'Z') latinExpected = b + 32;
        if (b >= 'a' && b <= 'z') latinExpected = b - 32;
        int cyrExpected = b;
        if (b >= 0xC0 && b <= 0xDF) cyrExpected = b + 32;
        if (b >= 0xE0) cyrExpected = b - 32;
        // Ё and ё lie outside the two runs of 32 letters and only 16 apart, so the step of 32 does
        // not fit them.
        if (b == 0xA8) cyrExpected = 0xB8;
        if (b == 0xB8) cyrExpected = 0xA8;
        EXPECT_EQ(gLatinCaseMap[b], latinExpected) << b;
        EXPECT_EQ(gCyrillicCaseMap[b], cyrExpected) << b;
    }
}

TEST(CharClasses, ToLowerText) {
    NarrowString text = "\xA8\xC6\xC8\xCA Hello";  // ЁЖИК Hello
    ToLowerText(text);
    EXPECT_EQ(text, "\xB8\xE6\xE8\xEA hello");
    // A small letter must be left alone, though its case map entry is the capital: 0xFF mapped
    // blindly would become 0xDF.
    NarrowString others = "12,.!? \xA1\xAA\xAF\x80\xB2 \xFF";  // digits, punctuation, Ў Є Ї Ђ І, я
    const NarrowString before = others;
    ToLowerText(others);
    EXPECT_EQ(others, before);
    NarrowString empty;
    ToLowerText(empty);
    EXPECT_TRUE(empty.empty());
}

// The tables are filled already, so this call must arrive at the same values rather than build on
// what it finds.
TEST(CharClasses, InitIsRepeatable) {
    InitCharClasses();
    EXPECT_TRUE(IsCyrillicConsonant(0xC9));
    EXPECT_EQ(gCyrillicCaseMap[0xA8], 0xB8);
}

}  // namespace
}  // namespace quillo
