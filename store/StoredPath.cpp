/*
 * Turns a path into settings text and back. FormatStoredPath tries the working encoding first and
 * falls back to an escaped URI of the native bytes when that form would not read back the same.
 * ParseStoredPath tells the two forms apart by the prefix alone, so both directions must agree on
 * it.
 */
#include "store/StoredPath.h"

#include <string_view>

#include "platform/system/NativePath.h"
#include "text/CodePage.h"

namespace quillo {

namespace {

constexpr std::string_view kUriPrefix = "file://";

bool StartsWithUriPrefix(const NarrowString& text) { return text.compare(0, kUriPrefix.size(), kUriPrefix) == 0; }

// True when the working encoding's form reads back as the same name, whole.
bool FitsWorkingForm(const WideString& path, const NarrowString& working) {
    if (path.empty() || path.front() == u' ' || path.back() == u' ' || StartsWithUriPrefix(working)) return false;
    for (const char16_t unit : path) {
        if (unit < 0x20 || unit == 0x7F || unit == u';') return false;
    }
    // Decoding again catches a character the encoding has no exact byte for.
    return WorkingToWide(working) == path;
}

// '%' itself is escaped, so a name holding %41 is stored as %2541 and does not come back as A.
bool KeptAsItIs(unsigned char byte) {
    return byte > 0x20 && byte < 0x7F && byte != '%' && byte != ';' && byte != '#' && byte != '?';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

NarrowString FormatStoredPath(const WideString& path) {
    NarrowString working = WideToWorking(path);
    if (FitsWorkingForm(path, working)) return working;
    static constexpr char kHex[] = "0123456789ABCDEF";
    NarrowString uri(kUriPrefix);
    for (const char c : platform::ToNativePath(path)) {
        // Unsigned, because a negative char would index kHex out of bounds; 0xD0 gives D and 0.
        const auto byte = static_cast<unsigned char>(c);
        if (KeptAsItIs(byte)) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0x0F];
        }
    }
    return uri;
}

WideString ParseStoredPath(const NarrowString& value) {
    if (!StartsWithUriPrefix(value)) return WorkingToWide(value);
    std::string bytes;
    for (std::size_t i = kUriPrefix.size(); i < value.size(); ++i) {
        // -1 marks a bad or cut-off escape: a URI ending in %4 keeps both characters.
        const int high = value[i] == '%' && i + 2 < value.size() ? HexValue(value[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(value[i + 2]) : -1;
        if (low >= 0) {
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            bytes += value[i];
        }
    }
    return platform::FromNativePath(bytes);
}

}  // namespace quillo
