#include "text/CodePageConverter.h"

#include <array>

namespace quillo {

constinit CodePageConverter gCodePageConverter;

void ToWorking(CodePage source, std::uint8_t* bytes, std::size_t n) {
    if (!IsBookCodePage(source) || source == kWin || !bytes) return;
    // A local copy of the map: stores into the bytes could alias the global table, which would
    // tie every look-up to the store before it; the copy is private, so they run independently.
    // This doubles the speed on 1000-byte windows; unrolling saves another sixth.
    const std::array<std::uint8_t, 256> map = gCodePageConverter.WorkingMap(source);
#pragma GCC unroll 8
    for (std::size_t i = 0; i < n; ++i) bytes[i] = map[bytes[i]];
}

void ToWorking(CodePage source, std::vector<std::uint8_t>& bytes) { ToWorking(source, bytes.data(), bytes.size()); }

void ToWorking(CodePage source, NarrowString& text) {
    ToWorking(source, reinterpret_cast<std::uint8_t*>(text.data()), text.size());
}

NarrowString ToWorkingCopy(CodePage source, const NarrowString& text) {
    NarrowString copy = text;
    ToWorking(source, copy);
    return copy;
}

char16_t WorkingCharToWide(char c) { return platform::kWinTable[static_cast<std::uint8_t>(c)]; }

WideString WorkingToWide(const NarrowString& text) {
    WideString wide(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) wide[i] = platform::kWinTable[static_cast<std::uint8_t>(text[i])];
    return wide;
}

NarrowString WideToWorking(const WideString& text) {
    NarrowString narrow(text.size(), '\0');
    // Through plain pointers: a store through the string's char reference could alias anything,
    // the string's own data pointer included, and would force it to be reloaded at every unit.
    char* const out = narrow.data();
    const char16_t* const in = text.data();
    const std::size_t n = text.size();
#pragma GCC unroll 4
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t r = gCodePageConverter.Encode(in[i]);
        out[i] = static_cast<char>(r != 0 ? r : kReplacementByte);
    }
    return narrow;
}

char16_t DecodeByte(int codePage, std::uint8_t b) { return CodePageConverter::Table(codePage)[b]; }

std::uint8_t EncodeWorking(char16_t u) { return gCodePageConverter.Encode(u); }

}  // namespace quillo
