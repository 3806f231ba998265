// Going to a book offset from a reading command (a bookmark's "Go", "Go to page"): the page that
// holds the offset is laid out and shown. An offset the book does not hold (a bookmark left by a
// longer version of the book, an empty book) lays the current page out again instead, so the
// window is still repainted after the dialog that chose it.
#pragma once

#include <cstdint>

#include "command/ReaderContext.h"

namespace quillo {

void ShowBookOffset(ReaderContext& context, std::int32_t offset);

}  // namespace quillo
