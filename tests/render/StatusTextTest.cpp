// The status text (battery, position, clock) and whether the page holds a bookmark.
#include "render/StatusBar.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace quillo {
namespace {

// Cuts each wide character down to a char, which is lossless only for plain ASCII. The expected
// texts contain nothing else.
std::string Narrow(const WideString& text) { return std::string(text.begin(), text.end()); }

// Switches off the battery, the position and the clock, so a case shows only the parts it turns
// on.
StatusInfo AllOff() {
    StatusInfo info;
    info.showBattery = false;
    info.pagesMode = 0;
    info.showTime = false;
    return info;
}

// One row of settings with the text they must give; the members are filled by position, so their
// order has to match the rows of kTextCases.
struct TextCase {
    const char* what;
    bool battery;
    int pagesMode;
    bool time;
    int percent;
    // pageIndex counts from 0 and is shown from 1: index 11 of 40 reads 12/40, and -1, no book,
    // reads 0/0. The last three are byte counts for the percentage.
    std::int32_t pageIndex, pageCount, pageStart, pageLength, bookSize;
    int hour, minute;
    const char* expected;
};

const TextCase kTextCases[] = {
    {"all parts", true, 1, true, 87, 11, 40, 11000, 900, 39500, 9, 5, " 87% 12/40 09:05 "},
    {"only the clock", false, 0, true, 87, 11, 40, 11000, 900, 39500, 9, 5, " 09:05 "},
    {"nothing", false, 0, false, 87, 11, 40, 11000, 900, 39500, 9, 5, ""},
    {"battery and clock", true, 0, true, 87, 11, 40, 11000, 900, 39500, 9, 5, " 87% 09:05 "},
    {"battery and position", true, 1, false, 87, 11, 40, 11000, 900, 39500, 9, 5, " 87% 12/40 "},
    {"unknown battery", true, 0, false, 255, 0, 0, 0, 0, 0, 0, 0, " ??% "},
    {"battery above 100", true, 0, false, 101, 0, 0, 0, 0, 0, 0, 0, " ??% "},
    {"full battery", true, 0, false, 100, 0, 0, 0, 0, 0, 0, 0, " 100% "},
    {"empty battery", true, 0, false, 0, 0, 0, 0, 0, 0, 0, 0, " 0% "},
    {"digits without a book", false, 1, false, 0, -1, 0, 0, 0, 0, 0, 0, " 0/0 "},
    {"percent of the first page", false, 2, false, 0, 0, 1, 0, 250, 1000, 0, 0, " P:25% "},
    {"percent of the last page", false, 2, false, 0, 0, 1, 750, 250, 1000, 0, 0, " P:100% "},
    {"percent truncated", false, 2, false, 0, 0, 3, 0, 999, 2997, 0, 0, " P:33% "},
    {"percent without a book", false, 2, false, 0, -1, 0, 0, 0, 0, 0, 0, " P:0% "},
    {"percent of an empty book", false, 2, false, 0, 0, 0, 0, 0, 0, 0, 0, " P:0% "},
    // Single precision would show 99% on the last page and 24% at the quarter of these books.
    {"last page of a 671089-byte book", false, 2, false, 0, 0, 0, 670100, 989, 671089, 0, 0, " P:100% "},
    {"quarter of a 2684356-byte book", false, 2, false, 0, 0, 0, 670089, 1000, 2684356, 0, 0, " P:25% "},
    {"last page of a 1 GB book", false, 2, false, 0, 0, 0, 1073741000, 824, 1073741824, 0, 0, " P:100% "},
    {"unknown pages mode", false, 3, false, 0, 0, 1, 0, 250, 1000, 0, 0, ""},
    {"midnight", false, 0, true, 0, 0, 0, 0, 0, 0, 0, 0, " 00:00 "},
    {"late evening", false, 0, true, 0, 0, 0, 0, 0, 0, 23, 59, " 23:59 "},
};

TEST(StatusText, PartsAreJoinedBySpacesWithOneAtEachEnd) {
    for (const TextCase& c : kTextCases) {
        // A fresh object for each case, so nothing set by the case before can leak into this one.
        StatusInfo info = AllOff();
        info.showBattery = c.battery;
        info.pagesMode = c.pagesMode;
        info.showTime = c.time;
        info.batteryPercent = c.percent;
        info.pageIndex = c.pageIndex;
        info.pageCount = c.pageCount;
        info.pageStart = c.pageStart;
        info.pageLength = c.pageLength;
        info.bookSize = c.bookSize;
        info.hour = c.hour;
        info.minute = c.minute;
        EXPECT_EQ(Narrow(StatusText(info)), c.expected) << c.what;
    }
}

// The page covers 2000 up to but not including 2850. The cases sit on both sides of each edge:
// 1999 is off, 2000 and 2849 are on, and 2850 already belongs to the next page.
TEST(PageHasBookmark, CountsOffsetsFromPageStartToThePagesLastByte) {
    const std::int32_t start = 2000;
    const std::int32_t length = 850;
    const struct {
        std::int32_t offset;
        bool onPage;
    } cases[] = {
        {start - 1, false}, {start, true}, {start + 400, true}, {start + length - 1, true}, {start + length, false},
    };
    for (const auto& c : cases) {
        // Offsets 10 and 90000 are off the page on either side, so the answer depends on the
        // middle bookmark alone and can't be read from the first or last entry.
        const std::map<std::int32_t, std::string> bookmarks{{10, "a"}, {c.offset, "b"}, {90000, "c"}};
        EXPECT_EQ(PageHasBookmark(bookmarks, start, length), c.onPage) << c.offset;
    }
    EXPECT_FALSE(PageHasBookmark(std::map<std::int32_t, std::string>{}, start, length));
    // A page not laid out yet covers no byte.
    EXPECT_FALSE(PageHasBookmark(std::map<std::int32_t, std::string>{{start, "a"}}, start, 0));
}

}  // namespace
}  // namespace quillo
