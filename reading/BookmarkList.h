// The bookmark list as the bookmarks dialog shows it: one label per bookmark, naming the numbered
// page (a run of 1000 bytes, counted from 0 here) that the bookmark lies on, with a counter for
// the second and later bookmarks of the same page.
#pragma once

#include <cstdint>
#include <vector>

#include "reading/BookState.h"
#include "support/Strings.h"

namespace quillo {

// The bytes of one numbered page.
inline constexpr std::int32_t kBookmarkPageDivisor = 1000;

// "Page № n" for the first bookmark of page n = offset / divisor, "Page № n (k)" for the k-th
// further one, in ascending order of offset. A divisor below 1 counts as the default of 1000.
std::vector<WideString> BookmarkLabels(const Bookmarks& bookmarks, std::int32_t divisor);

// The bookmark at an index in ascending order of offset; end() for an index outside the list.
Bookmarks::const_iterator BookmarkAt(const Bookmarks& bookmarks, int index);
Bookmarks::iterator BookmarkAt(Bookmarks& bookmarks, int index);

}  // namespace quillo
