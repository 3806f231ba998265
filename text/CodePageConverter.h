// CodePageConverter: the process-wide tables behind the conversions of text/CodePage.h. It holds
// the four decode tables (byte -> UTF-16), the reverse table (UTF-16 -> cp1251 byte, built from
// the Win table), and for each book code page the byte-for-byte map to cp1251 that ToWorking
// applies, precomputed from the first two so that a conversion is one look-up per byte.
//
// The one instance is constant-initialised: it is complete before any code runs, so no static
// initialiser of another file can see it half built, and nothing needs to be linked to fill it.
// It never changes afterwards: which conversion applies is the caller's, so two readers in one
// process never see each other's.
#pragma once

#include <array>
#include <cstdint>

#include "platform/system/CodePageTables.h"
#include "text/CodePage.h"

namespace quillo {

class CodePageConverter {
public:
    // The reverse table covers U+0000-U+2327; every higher code unit has no cp1251 equivalent.
    static constexpr std::size_t kReverseSize = 9000;

    constexpr CodePageConverter() : reverse_{}, toWorking_{} {
        // Ascending order: when two bytes decoded to the same unit, the higher byte would win.
        for (int b = 0; b < 256; ++b) reverse_[platform::kWinTable[b]] = static_cast<std::uint8_t>(b);
        for (int page = kWin; page <= kIso; ++page) {
            const auto& table = Table(page);
            for (int b = 0; b < 256; ++b) {
                const char16_t u = table[b];
                const std::uint8_t r = Encode(u);
                toWorking_[page - kWin][b] = r != 0 ? r : (u == 0 ? 0 : kReplacementByte);
            }
        }
    }

    // The decode table of kWin, kDos, kKoi8r or kIso; any other value gives the Win table.
    static constexpr const std::array<char16_t, 256>& Table(int codePage) {
        switch (codePage) {
        case kDos: return platform::kDosTable;
        case kKoi8r: return platform::kKoi8rTable;
        case kIso: return platform::kIsoTable;
        default: return platform::kWinTable;
        }
    }

    // The cp1251 byte of a code unit, 0 when there is none.
    constexpr std::uint8_t Encode(char16_t u) const { return u < kReverseSize ? reverse_[u] : 0; }

    // The map from bytes of a book code page to cp1251 bytes.
    constexpr const std::array<std::uint8_t, 256>& WorkingMap(int codePage) const {
        return toWorking_[(codePage >= kWin && codePage <= kIso ? codePage : kWin) - kWin];
    }

private:
    std::array<std::uint8_t, kReverseSize> reverse_;
    std::array<std::array<std::uint8_t, 256>, 4> toWorking_;
};

static_assert(platform::kWinTable[0x98] == 0x0098 && platform::kWinTable[0x99] == 0x2122);

// The process-wide converter.
extern constinit CodePageConverter gCodePageConverter;

}  // namespace quillo
