// The "Go to page" command: page numbers count runs of 1000 bytes of the book from 1, as the
// status bar does, so a number means the same place whatever the font or the orientation.
#pragma once

#include "command/ReaderContext.h"

namespace quillo {

// Asks for a page number, showing the current page's, and shows the page that begins at that
// numbered page's first byte (taken back to the start of its word). Cancel lays the page out
// again. Without a book nothing happens at all.
void GoToPage(ReaderContext& context);

}  // namespace quillo
