#include "platform/tts/Cp1251.h"

#include <array>

#include "platform/system/CodePageTables.h"
#include "platform/system/Unicode.h"

namespace quillo::platform {

namespace {

// Base letters of U+00C0 … U+017F (Latin-1 letters and Latin Extended-A); '\0' where the code
// point is no letter (the multiplication and division signs).
using namespace std::string_view_literals;
constexpr std::string_view kLatinBaseLetters =
    "AAAAAAACEEEEIIII"
    "DNOOOOO\0OUUUUYTs"
    "aaaaaaaceeeeiiii"
    "dnooooo\0ouuuuyty"
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "IiIiJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo"
    "OoOoRrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs"sv;
static_assert(kLatinBaseLetters.size() == 0x180 - 0xC0);

std::optional<std::uint8_t> EncodeByte(char32_t cp) {
    if (cp < 0x80) {
        return static_cast<std::uint8_t>(cp);
    }
    for (std::size_t byte = 0x80; byte < kWinTable.size(); ++byte) {
        if (kWinTable[byte] == cp) {
            return static_cast<std::uint8_t>(byte);
        }
    }
    return std::nullopt;
}

// Malformed UTF-8 decodes to U+FFFD, and characters beyond 16 bits to surrogates; cp1251 has
// neither, so both make the text fail as a whole.
std::optional<std::string> ToCp1251(std::string_view utf8, bool foldLatin) {
    const std::u16string units = Utf8ToUtf16(std::string(utf8));
    std::string out;
    out.reserve(units.size());
    for (const char16_t unit : units) {
        std::optional<std::uint8_t> byte = EncodeByte(unit);
        if (!byte && foldLatin && unit >= 0xC0 && unit < 0x180 && kLatinBaseLetters[unit - 0xC0] != '\0') {
            byte = static_cast<std::uint8_t>(kLatinBaseLetters[unit - 0xC0]);
        }
        if (!byte) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(*byte));
    }
    return out;
}

}  // namespace

char32_t Cp1251CodePoint(std::uint8_t byte) {
    return kWinTable[byte];
}

namespace {

// Control characters, C0 and C1, and DEL: nothing to say. The reader's table gives the byte that
// cp1251 leaves undefined (0x98) the C1 control U+0098, so it is one of them.
bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

}  // namespace

std::string SpeechTextToUtf8(std::string_view cp1251) {
    std::u16string units(cp1251.size(), u' ');
    for (std::size_t i = 0; i < cp1251.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(cp1251[i]);
        const char32_t cp = Cp1251CodePoint(byte);
        const bool keptControl = byte == '\t' || byte == '\n' || byte == '\r';
        if (!IsControl(cp) || keptControl) {
            units[i] = static_cast<char16_t>(cp);
        }
    }
    return Utf16ToUtf8(units);
}

std::optional<std::string> Utf8ToCp1251(std::string_view utf8) {
    return ToCp1251(utf8, false);
}

std::optional<std::string> VoiceNameToCp1251(std::string_view utf8) {
    return ToCp1251(utf8, true);
}

bool IsWordByte(std::uint8_t byte) {
    if (byte < 0x80) {
        return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    }
    const char32_t cp = kWinTable[byte];
    return cp >= 0x0400 && cp <= 0x04FF;
}

bool IsSpaceByte(std::uint8_t byte) {
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == 0xA0;
}

bool IsWordStart(std::string_view cp1251, std::size_t offset) {
    if (offset >= cp1251.size()) {
        return false;
    }
    const auto here = static_cast<std::uint8_t>(cp1251[offset]);
    if (IsSpaceByte(here)) {
        return false;
    }
    if (offset == 0) {
        return true;
    }
    const auto before = static_cast<std::uint8_t>(cp1251[offset - 1]);
    // After a space anything begins a word, also an opening quote or bracket; after punctuation
    // only a letter or digit does ("кто-то"), so neither the middle of "1000" nor the full stop
    // after a word counts.
    return IsSpaceByte(before) || (!IsWordByte(before) && IsWordByte(here));
}

}  // namespace quillo::platform
