// The catalogue of installed font families, as the font dialog lists them.
#pragma once

#include <string>
#include <vector>

namespace quillo::platform {

// Every installed family that can show text (scalable faces only), each name once, sorted by
// its UTF-16 code units, so the order is the same on every call and every machine with the same
// fonts. Empty when fontconfig cannot be initialised.
std::vector<std::u16string> InstalledFontFamilies();

// True when a family of exactly this name (ignoring ASCII case) is installed.
bool IsFontFamilyInstalled(const std::u16string& family);

}  // namespace quillo::platform
