// The catalogue of installed font families, as the font dialog lists them.
#pragma once

#include <string>
#include <vector>

namespace quillo::platform {

struct FontFamily {
    std::u16string name;
    // Some face of the family can show Russian text, which is what the reader's books are in.
    bool coversCyrillic = false;
    // Some face can show English text: the family has the Latin letters. A family with neither
    // (a symbol or an emoji font) cannot show a book.
    bool coversLatin = false;

    bool operator==(const FontFamily&) const = default;
};

// Every installed family that can show text (scalable faces only), each name once. Families that
// cover Cyrillic come first, then the others, each group sorted by its UTF-16 code units, so the
// order is the same on every call and every machine with the same fonts, and the families a book
// can be read in are at the top of the font dialog's list. Empty when fontconfig cannot be
// initialised.
std::vector<FontFamily> InstalledFontFamilies();

// True when a family of exactly this name (ignoring ASCII case) is installed.
bool IsFontFamilyInstalled(const std::u16string& family);

}  // namespace quillo::platform
