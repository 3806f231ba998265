// The one place where the reader's UTF-16 file names meet the Linux file system, whose names are
// bytes, by convention UTF-8.
#pragma once

#include <string>

namespace quillo::platform {

// UTF-16 -> UTF-8. An unpaired surrogate cannot be represented and becomes U+FFFD, so such a name
// never matches an existing file by accident.
std::string ToNativePath(const std::u16string& path);
// UTF-8 -> UTF-16. Bytes that are not valid UTF-8 become U+FFFD.
std::u16string FromNativePath(const std::string& path);

}  // namespace quillo::platform
