// The two string types of the reader. Narrow text is 8-bit and, inside the reader, always in the
// working encoding (cp1251); wide text is UTF-16 and appears only at the edge: file names and
// everything handed to the platform for drawing and dialogs.
#pragma once

#include <string>

namespace quillo {

using NarrowString = std::string;
using WideString = std::u16string;

}  // namespace quillo
