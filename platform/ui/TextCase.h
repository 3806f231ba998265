// Comparing texts without regard to capitals, as list boxes search: Latin (with Latin-1 and the
// extended Latin letters that pair by code), Greek and Cyrillic capitals count as their small
// letters.
#pragma once

#include <string_view>

namespace quillo::platform {

char16_t FoldCase(char16_t ch);
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);
bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix);

}  // namespace quillo::platform
