// UTF-16 <-> UTF-8, for file names and for text that leaves the program (the automation dump).
#pragma once

#include <string>

namespace quillo::platform {

// An unpaired surrogate cannot be represented and becomes U+FFFD.
std::string Utf16ToUtf8(const std::u16string& text);
// Bytes that are not valid UTF-8 (bad sequences, overlong forms, surrogates) become U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);

}  // namespace quillo::platform
