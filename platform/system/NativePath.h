// The one place where the reader's UTF-16 file names meet the Linux file system, whose names are
// bytes, by convention UTF-8 but not always. A name that is not UTF-8 keeps its bytes: every byte
// that is no part of valid UTF-8 is carried in the UTF-16 name as the unit U+DC00 + byte (see
// Undecodable::kKeepBytes), so every layer above works with UTF-16 names, a file is opened by the
// bytes the system gave, and the screen shows such a unit as U+FFFD.
#pragma once

#include <string>

namespace quillo::platform {

// UTF-16 -> the name's bytes: UTF-8, and the kept bytes as they were. Any other unpaired
// surrogate cannot be represented and becomes U+FFFD, so such a name never matches an existing
// file by accident.
std::string ToNativePath(const std::u16string& path);
// The name's bytes -> UTF-16; ToNativePath gives back exactly these bytes.
std::u16string FromNativePath(const std::string& path);

}  // namespace quillo::platform
