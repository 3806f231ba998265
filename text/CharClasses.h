// Character classes and case maps of the Latin and Russian alphabets over cp1251 bytes, used by
// line breaking, hyphenation, the backward page turn, find and the converters. The tables are
// filled before main runs and never change.
#pragma once

#include <cstdint>

#include "support/Strings.h"

namespace quillo {

// 256 entries of flag bits, indexed by a cp1251 byte.
struct CharClassTable {
    static constexpr std::uint8_t kCyrillicLetter = 0x01;
    static constexpr std::uint8_t kLatinLetter = 0x02;
    static constexpr std::uint8_t kVowel = 0x04;
    static constexpr std::uint8_t kConsonant = 0x08;
    static constexpr std::uint8_t kCapital = 0x10;
    std::uint8_t flags[256];
};

// The process-wide tables. They are constant-initialised by the filling of InitCharClasses run at
// compile time, so they are complete before any initialiser of the program runs.
extern CharClassTable gLatinClasses;
extern CharClassTable gCyrillicClasses;
extern std::uint8_t gLatinCaseMap[256];
extern std::uint8_t gCyrillicCaseMap[256];

// Fills both tables and both case maps. The tables already hold these values at start; calling
// it again is harmless.
void InitCharClasses();

// Each predicate tests its flag together with the letter flag of the same table. They are inline
// because line breaking calls them for every byte of every page.
inline bool HasLatin(std::uint8_t c, std::uint8_t flag) {
    const std::uint8_t f = gLatinClasses.flags[c];
    return (f & CharClassTable::kLatinLetter) && (f & flag);
}
inline bool HasCyrillic(std::uint8_t c, std::uint8_t flag) {
    const std::uint8_t f = gCyrillicClasses.flags[c];
    return (f & CharClassTable::kCyrillicLetter) && (f & flag);
}
inline bool IsLatinLetter(std::uint8_t c) { return HasLatin(c, CharClassTable::kLatinLetter); }
inline bool IsLatinVowel(std::uint8_t c) { return HasLatin(c, CharClassTable::kVowel); }
inline bool IsLatinCapital(std::uint8_t c) { return HasLatin(c, CharClassTable::kCapital); }
inline bool IsCyrillicLetter(std::uint8_t c) { return HasCyrillic(c, CharClassTable::kCyrillicLetter); }
inline bool IsCyrillicVowel(std::uint8_t c) { return HasCyrillic(c, CharClassTable::kVowel); }
inline bool IsCyrillicConsonant(std::uint8_t c) { return HasCyrillic(c, CharClassTable::kConsonant); }
inline bool IsCyrillicCapital(std::uint8_t c) { return HasCyrillic(c, CharClassTable::kCapital); }
inline bool IsLetter(std::uint8_t c) { return IsLatinLetter(c) || IsCyrillicLetter(c); }
inline bool IsVowel(std::uint8_t c) { return IsLatinVowel(c) || IsCyrillicVowel(c); }

// Lower-cases Russian and Latin capitals in place; every other byte stays.
void ToLowerText(NarrowString& text);

}  // namespace quillo
