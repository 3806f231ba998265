/*
 * Builds the spoken text piece by piece, formatting numbers in a small char buffer and widening
 * each piece before it is appended.
 */
#include "voicing/StatusWords.h"

#include <cstdint>
#include <cstdio>

namespace quillo {

namespace {

std::u16string Ascii(const char* text) {
    std::u16string out;
    // Going through unsigned char keeps a byte above 127 from being sign-extended.
    for (const char* c = text; *c; ++c) out += static_cast<char16_t>(static_cast<unsigned char>(*c));
    return out;
}

}  // namespace

std::u16string PageWords(const StatusInfo& info) {
    // pageIndex counts from zero, so index 2 is told as page 3.
    if (info.bookSize <= 0 || info.pageIndex < 0) return u"No book open";
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "Page %i of %i", info.pageIndex + 1, info.pageCount);
    return Ascii(buffer);
}

std::u16string StatusWords(const StatusInfo& info) {
    std::u16string words = PageWords(info);
    char buffer[48];
    // Keeps the division from a zero size. The sum is widened before multiplying by 100: start
    // 900, length 100 and size 3000 give 100000 / 3000, told as 33.
    if (info.bookSize > 0) {
        // As the status bar counts it: the share up to the page's end, rounded down.
        const std::int64_t percent = (static_cast<std::int64_t>(info.pageStart) + info.pageLength) * 100 / info.bookSize;
        std::snprintf(buffer, sizeof buffer, ", %lli percent", static_cast<long long>(percent));
        words += Ascii(buffer);
    }
    std::snprintf(buffer, sizeof buffer, ", %.2i:%.2i", info.hour, info.minute);
    words += Ascii(buffer);
    // A charge outside 0 to 100 adds nothing.
    if (info.batteryPercent >= 0 && info.batteryPercent <= 100) {
        std::snprintf(buffer, sizeof buffer, ", battery %i percent", info.batteryPercent);
        words += Ascii(buffer);
    }
    return words;
}

}  // namespace quillo
