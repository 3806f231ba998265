// TypeAhead: finding an entry of a list by typing the start of its name, as desktop lists do.
// Letters typed in quick succession make one prefix; after a pause the next letter starts a new
// one. Typing the same letter again and again steps through the entries that start with it.
//
// A list keeps one TypeAhead and asks it, for each character typed, where to look: the prefix and
// whether the search starts after the entry selected now (a new letter, a repeated one) or at it
// (a longer prefix that the selected entry may still match).
#pragma once

#include <cstdint>
#include <string>

namespace quillo::platform {

class TypeAhead {
public:
    // A pause longer than this starts a new prefix.
    static constexpr std::uint64_t kPauseMs = 1000;

    struct Search {
        std::u16string prefix;
        bool afterSelection = true;
    };

    // The search for a character typed at nowMs on the device's clock.
    Search Type(char16_t ch, std::uint64_t nowMs);

private:
    std::u16string typed_;
    std::uint64_t lastMs_ = 0;
};

// The index of the first of `count` names (read by `name(i)`) that starts with the search's prefix,
// capitals ignored, looking from the selected index on (or after it) and round from the top; -1
// when none does.
template <class NameAt>
int FindTyped(const TypeAhead::Search& search, int selected, int count, NameAt name);

}  // namespace quillo::platform

#include "platform/ui/TextCase.h"

namespace quillo::platform {

template <class NameAt>
int FindTyped(const TypeAhead::Search& search, int selected, int count, NameAt name) {
    if (count <= 0 || search.prefix.empty()) return -1;
    int first = selected < 0 || selected >= count ? 0 : selected + (search.afterSelection ? 1 : 0);
    for (int k = 0; k < count; ++k) {
        const int i = (first + k) % count;
        if (StartsWithIgnoringCase(name(i), search.prefix)) return i;
    }
    return -1;
}

}  // namespace quillo::platform
