#include "text/CharClasses.h"

#include <cstring>

namespace quillo {

namespace {

// Which bytes carry which flag, as data. The byte lists are cp1251.
struct FlagBytes {
    std::uint8_t flag;
    const char* bytes;  // NUL-terminated list of bytes, or nullptr when a range is given
    std::uint8_t first;
    std::uint8_t last;
};

constexpr FlagBytes kLatinFlags[] = {
    {CharClassTable::kLatinLetter, nullptr, 'A', 'Z'},
    {CharClassTable::kLatinLetter, nullptr, 'a', 'z'},
    {CharClassTable::kVowel, "EYUIOAeyuioa", 0, 0},
    {CharClassTable::kCapital, nullptr, 'A', 'Z'},
};

constexpr FlagBytes kCyrillicFlags[] = {
    {CharClassTable::kCyrillicLetter, nullptr, 0xC0, 0xFF},
    {CharClassTable::kCyrillicLetter, "\xA8\xB8", 0, 0},
    // А Е Ё И О У Ы Э Ю Я and а е ё и о у ы э ю я
    {CharClassTable::kVowel, "\xC0\xC5\xA8\xC8\xCE\xD3\xDB\xDD\xDE\xDF\xE0\xE5\xB8\xE8\xEE\xF3\xFB\xFD\xFE\xFF", 0, 0},
    // The other 23 capitals and 23 small letters, Й й, Ъ ъ and Ь ь among them.
    {CharClassTable::kConsonant,
     "\xC1\xC2\xC3\xC4\xC6\xC7\xC9\xCA\xCB\xCC\xCD\xCF\xD0\xD1\xD2\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDC"
     "\xE1\xE2\xE3\xE4\xE6\xE7\xE9\xEA\xEB\xEC\xED\xEF\xF0\xF1\xF2\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFC",
     0, 0},
    {CharClassTable::kCapital, nullptr, 0xC0, 0xDF},
    {CharClassTable::kCapital, "\xA8", 0, 0},
};

// Capitals and small letters, paired position by position (the keyboard order of the original).
constexpr const char kLatinCapitals[] = "QWERTYUIOPASDFGHJKLZXCVBNM";
constexpr const char kLatinSmall[] = "qwertyuiopasdfghjklzxcvbnm";
// ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ and йцукенгшщзхъфывапролджэячсмитьбюё in cp1251.
constexpr const char kCyrillicCapitals[] =
    "\xC9\xD6\xD3\xCA\xC5\xCD\xC3\xD8\xD9\xC7\xD5\xDA\xD4\xDB\xC2\xC0\xCF\xD0\xCE\xCB\xC4\xC6\xDD"
    "\xDF\xD7\xD1\xCC\xC8\xD2\xDC\xC1\xDE\xA8";
constexpr const char kCyrillicSmall[] =
    "\xE9\xF6\xF3\xEA\xE5\xED\xE3\xF8\xF9\xE7\xF5\xFA\xF4\xFB\xE2\xE0\xEF\xF0\xEE\xEB\xE4\xE6\xFD"
    "\xFF\xF7\xF1\xEC\xE8\xF2\xFC\xE1\xFE\xB8";

static_assert(sizeof(kLatinCapitals) == sizeof(kLatinSmall));
static_assert(sizeof(kCyrillicCapitals) == sizeof(kCyrillicSmall) && sizeof(kCyrillicCapitals) == 34);

// Both tables and both maps, filled as one value so that the filling can run at compile time.
struct CharClassData {
    CharClassTable latin;
    CharClassTable cyrillic;
    std::uint8_t latinCaseMap[256];
    std::uint8_t cyrillicCaseMap[256];
};

// Clears the table, sets every case-map entry to its own index, adds each flag for each byte
// listed for it, then pairs the capitals and small letters position by position.
template <std::size_t N>
constexpr void Fill(CharClassTable& table, std::uint8_t (&caseMap)[256], const FlagBytes (&flags)[N],
                    const char* capitals, const char* small) {
    for (int b = 0; b < 256; ++b) {
        table.flags[b] = 0;
        caseMap[b] = static_cast<std::uint8_t>(b);
    }
    for (const FlagBytes& entry : flags) {
        if (entry.bytes) {
            for (const char* p = entry.bytes; *p; ++p) table.flags[static_cast<std::uint8_t>(*p)] |= entry.flag;
        } else {
            for (int b = entry.first; b <= entry.last; ++b) table.flags[b] |= entry.flag;
        }
    }
    for (std::size_t i = 0; capitals[i]; ++i) {
        const auto capital = static_cast<std::uint8_t>(capitals[i]);
        const auto smallLetter = static_cast<std::uint8_t>(small[i]);
        caseMap[capital] = smallLetter;
        caseMap[smallLetter] = capital;
    }
}

constexpr CharClassData BuildCharClasses() {
    CharClassData data{};
    Fill(data.latin, data.latinCaseMap, kLatinFlags, kLatinCapitals, kLatinSmall);
    Fill(data.cyrillic, data.cyrillicCaseMap, kCyrillicFlags, kCyrillicCapitals, kCyrillicSmall);
    return data;
}

constexpr CharClassData kCharClasses = BuildCharClasses();

}  // namespace

// The tables are constant-initialised from the same filling code, so they hold their values
// before any code of the program runs: a static initialiser in another file (whose order against
// this file's is unspecified) can use the predicates safely, and no initialiser object has to
// survive the linker's selection from the static library.
#define QUILLO_ENTRY4(map, n) map[n], map[n + 1], map[n + 2], map[n + 3]
#define QUILLO_ENTRY16(map, n) \
    QUILLO_ENTRY4(map, n), QUILLO_ENTRY4(map, n + 4), QUILLO_ENTRY4(map, n + 8), QUILLO_ENTRY4(map, n + 12)
#define QUILLO_ENTRY64(map, n) \
    QUILLO_ENTRY16(map, n), QUILLO_ENTRY16(map, n + 16), QUILLO_ENTRY16(map, n + 32), QUILLO_ENTRY16(map, n + 48)
#define QUILLO_ENTRY256(map) \
    QUILLO_ENTRY64(map, 0), QUILLO_ENTRY64(map, 64), QUILLO_ENTRY64(map, 128), QUILLO_ENTRY64(map, 192)

constinit CharClassTable gLatinClasses = kCharClasses.latin;
constinit CharClassTable gCyrillicClasses = kCharClasses.cyrillic;
constinit std::uint8_t gLatinCaseMap[256] = {QUILLO_ENTRY256(kCharClasses.latinCaseMap)};
constinit std::uint8_t gCyrillicCaseMap[256] = {QUILLO_ENTRY256(kCharClasses.cyrillicCaseMap)};

#undef QUILLO_ENTRY256
#undef QUILLO_ENTRY64
#undef QUILLO_ENTRY16
#undef QUILLO_ENTRY4

void InitCharClasses() {
    gLatinClasses = kCharClasses.latin;
    gCyrillicClasses = kCharClasses.cyrillic;
    std::memcpy(gLatinCaseMap, kCharClasses.latinCaseMap, sizeof gLatinCaseMap);
    std::memcpy(gCyrillicCaseMap, kCharClasses.cyrillicCaseMap, sizeof gCyrillicCaseMap);
}

void ToLowerText(NarrowString& text) {
    for (char& ch : text) {
        const auto c = static_cast<std::uint8_t>(ch);
        if (IsCyrillicCapital(c)) {
            ch = static_cast<char>(gCyrillicCaseMap[c]);
        } else if (IsLatinCapital(c)) {
            ch = static_cast<char>(gLatinCaseMap[c]);
        }
    }
}

}  // namespace quillo
