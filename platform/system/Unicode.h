// UTF-16 <-> UTF-8, for file names and for text that leaves the program (the automation dump).
#pragma once

#include <string>

namespace quillo::platform {

// What a conversion does with what the other side cannot carry.
enum class Undecodable {
    // Text: an unpaired surrogate, and each byte that is not part of valid UTF-8, becomes U+FFFD.
    kReplace,
    // File names, whose bytes need not be UTF-8: each byte 0x80-0xFF that is not part of valid
    // UTF-8 becomes the unpaired low surrogate U+DC00 + byte, which valid UTF-8 never yields, and
    // such a unit becomes its byte again; so any bytes come back exactly. Other unpaired
    // surrogates still become U+FFFD.
    kKeepBytes,
};

std::string Utf16ToUtf8(const std::u16string& text, Undecodable mode = Undecodable::kReplace);
// Bad sequences, overlong forms, encoded surrogates and code points beyond U+10FFFF are not valid
// UTF-8: each of their bytes is taken as the mode says.
std::u16string Utf8ToUtf16(const std::string& text, Undecodable mode = Undecodable::kReplace);

// True for a unit that, standing alone (not after a high surrogate), is a byte of a name that was
// not UTF-8 (U+DC80-U+DCFF). The low half of a pair may have the same value.
inline bool IsKeptByte(char16_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }

}  // namespace quillo::platform
