// The "Buttons" line of a configuration with some keys bound, for the tests of the hardware keys.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace quillo::testing {

// Positions of the keys in the key map.
inline constexpr std::size_t kDigit0 = 0;
inline constexpr std::size_t kStarKey = 10;
inline constexpr std::size_t kHashKey = 11;
inline constexpr std::size_t kUpKey = 12;
inline constexpr std::size_t kDownKey = 13;
inline constexpr std::size_t kActionKey = 16;

// "Buttons=" with the given actions at their key positions and "None" everywhere else.
inline std::string ButtonsLine(const std::map<std::size_t, std::string>& bound) {
    std::string line = "Buttons=";
    for (std::size_t i = 0; i < 17; ++i) {
        const auto it = bound.find(i);
        line += (it == bound.end() ? std::string("None") : it->second) + ",";
    }
    return line;
}

}  // namespace quillo::testing
