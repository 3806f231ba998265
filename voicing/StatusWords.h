// The status bar and the page told in words, for the key that says the status bar and for the
// page reached by a jump: "Page 3 of 40, 7 percent, 12:05, battery 87 percent". Everything the
// bar can show is told, whether or not the bar shows it now.
#pragma once

#include <string>

#include "render/StatusBar.h"

namespace quillo {

// "Page 3 of 40", or "No book open".
std::u16string PageWords(const StatusInfo& info);

// The page, the share of the book read up to the page's end, the time and the battery's charge
// (left out when it is unknown).
std::u16string StatusWords(const StatusInfo& info);

}  // namespace quillo
