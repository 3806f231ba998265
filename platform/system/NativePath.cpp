/*
 * Converts file names both ways with the same Undecodable::kKeepBytes mode, on which the exact
 * round trip depends.
 */
#include "platform/system/NativePath.h"

#include "platform/system/Unicode.h"

namespace quillo::platform {

std::string ToNativePath(const std::u16string& path) { return Utf16ToUtf8(path, Undecodable::kKeepBytes); }

std::u16string FromNativePath(const std::string& path) { return Utf8ToUtf16(path, Undecodable::kKeepBytes); }

}  // namespace quillo::platform
