// The first page of a reader without a book: a short welcome that says how to open a book and
// which keys turn the pages, and the sample book installed with the program, which Enter opens
// from it. The page is laid out like a book's (Page.h), so it fits any screen, font and
// orientation, and a book opened later replaces it.
#pragma once

#include <optional>

#include "support/Strings.h"

namespace quillo {

// The sample book installed beside the program (PREFIX/share/quillo/samples/english.txt for the
// program PREFIX/bin/quillo), when that file is there.
std::optional<WideString> InstalledSample();

// The welcome in cp1251, with the paragraph that offers the sample when withSample is set.
NarrowString WelcomePageText(bool withSample);

}  // namespace quillo
