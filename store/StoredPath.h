// How a file name is kept in a settings file ("File" and "MRU" in quillo.cfg): so that it comes
// back exactly, bytes and all, and so that files written before still read the same.
//
// A name the working encoding carries exactly (every name the reader could keep before) is
// written in it, unchanged from what older files hold. Any other name is written as a file URI of
// its bytes (NativePath): "file://" and then the name's bytes, every byte outside printable ASCII,
// and '%', ';', '#', '?', as %XX in capitals. That covers letters beyond cp1251, bytes that are not
// UTF-8, the ';' that separates the recent files, control characters and the blanks at either end
// that the store trims. A full path never starts with "file://", so the two forms never meet.
#pragma once

#include "support/Strings.h"

namespace quillo {

NarrowString FormatStoredPath(const WideString& path);
// Reads either form. In a URI a '%' that is not followed by two hexadecimal digits is itself.
WideString ParseStoredPath(const NarrowString& value);

}  // namespace quillo
