#include "platform/ui/TextCase.h"

namespace quillo::platform {

char16_t FoldCase(char16_t ch) {
    if (ch >= u'A' && ch <= u'Z') return static_cast<char16_t>(ch + 32);
    if (ch < 0x80) return ch;
    // Latin-1 capitals, without the multiplication sign.
    if (ch >= 0x00C0 && ch <= 0x00DE && ch != 0x00D7) return static_cast<char16_t>(ch + 32);
    // Latin Extended-A pairs capitals and small letters at even and odd codes.
    if (ch >= 0x0100 && ch <= 0x017F && ch != 0x0130 && ch != 0x0131 && ch != 0x0138 && ch != 0x0149) {
        const bool oddPairs = (ch >= 0x0139 && ch <= 0x0148) || (ch >= 0x0179 && ch <= 0x017E);
        if (oddPairs) return (ch % 2 == 1) ? static_cast<char16_t>(ch + 1) : ch;
        return (ch % 2 == 0) ? static_cast<char16_t>(ch + 1) : ch;
    }
    if (ch >= 0x0391 && ch <= 0x03AB && ch != 0x03A2) return static_cast<char16_t>(ch + 32);
    // Cyrillic: Ѐ…Џ to ѐ…џ, А…Я to а…я.
    if (ch >= 0x0400 && ch <= 0x040F) return static_cast<char16_t>(ch + 80);
    if (ch >= 0x0410 && ch <= 0x042F) return static_cast<char16_t>(ch + 32);
    // Cyrillic letters beyond, paired at even and odd codes (Ѡ ѡ … Ҁ ҁ, Ҋ ҋ … ӿ).
    if ((ch >= 0x0460 && ch <= 0x0481) || (ch >= 0x048A && ch <= 0x04BF) || (ch >= 0x04D0 && ch <= 0x04FF)) {
        return (ch % 2 == 0) ? static_cast<char16_t>(ch + 1) : ch;
    }
    return ch;
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace quillo::platform
