/*
 * Turns the bookmark map into labels and finds a bookmark by its list index. Both follow the map's
 * ascending order, so the label at index i belongs to BookmarkAt(bookmarks, i).
 */
#include "reading/BookmarkList.h"

#include <iterator>
#include <string>

namespace quillo {

namespace {

WideString Decimal(std::int32_t value) {
    const std::string digits = std::to_string(value);
    return WideString(digits.begin(), digits.end());
}

template <class Map>
auto At(Map& bookmarks, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= bookmarks.size()) return bookmarks.end();
    // Map iterators move one entry at a time, so the cost grows with the index.
    return std::next(bookmarks.begin(), index);
}

}  // namespace

std::vector<WideString> BookmarkLabels(const Bookmarks& bookmarks, std::int32_t divisor) {
    if (divisor < 1) divisor = kBookmarkPageDivisor;
    std::vector<WideString> labels;
    labels.reserve(bookmarks.size());
    bool first = true;
    std::int32_t previousPage = 0;
    std::int32_t counter = 0;
    for (const auto& entry : bookmarks) {
        const std::int32_t page = entry.first / divisor;
        WideString label = u"Page № " + Decimal(page);
        // Offsets 1200, 1500 and 2100 with divisor 1000 give "Page № 1", "Page № 1 (1)" and "Page
        // № 2". Without first, a bookmark at offset 500 would match the initial previousPage of 0
        // and wrongly get "(1)".
        if (first || page != previousPage) {
            counter = 0;
        } else {
            label += u" (" + Decimal(++counter) + u")";
        }
        labels.push_back(std::move(label));
        previousPage = page;
        first = false;
    }
    return labels;
}

Bookmarks::const_iterator BookmarkAt(const Bookmarks& bookmarks, int index) { return At(bookmarks, index); }

Bookmarks::iterator BookmarkAt(Bookmarks& bookmarks, int index) { return At(bookmarks, index); }

}  // namespace quillo
