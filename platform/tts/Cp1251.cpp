#include "platform/tts/Cp1251.h"

#include <array>

#include "platform/system/Unicode.h"

namespace quillo::platform {

namespace {

// Code points of the bytes 0x80 … 0xFF; the lower half is ASCII.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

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
    for (std::size_t k = 0; k < kUpperHalf.size(); ++k) {
        if (kUpperHalf[k] != 0 && kUpperHalf[k] == cp) {
            return static_cast<std::uint8_t>(0x80 + k);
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
    return byte < 0x80 ? byte : kUpperHalf[byte - 0x80];
}

std::string SpeechTextToUtf8(std::string_view cp1251) {
    std::u16string units(cp1251.size(), u' ');
    for (std::size_t i = 0; i < cp1251.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(cp1251[i]);
        const char32_t cp = Cp1251CodePoint(byte);
        const bool keptControl = byte == '\t' || byte == '\n' || byte == '\r';
        if (cp != 0 && (cp >= 0x20 || keptControl) && cp != 0x7F) {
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
    const char32_t cp = kUpperHalf[byte - 0x80];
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
