// Small narrow and wide string helpers used by the configuration and state files.
#pragma once

#include <vector>

#include "support/Strings.h"

namespace quillo {

// Removes leading and trailing spaces, line feeds and tabs (not carriage returns).
NarrowString Trim(const NarrowString& text);
WideString TrimWide(const WideString& text);
// Cuts at every separator, trims each piece and drops the empty ones.
std::vector<NarrowString> Split(const NarrowString& text, char separator);
std::vector<WideString> SplitWide(const WideString& text, char16_t separator);
// Replaces every occurrence of a non-empty pattern, left to right, never re-scanning a replacement.
NarrowString ReplaceAll(const NarrowString& text, const NarrowString& pattern, const NarrowString& replacement);
// True when the file can be opened for reading.
bool FileExists(const WideString& path);
// The trimmed, non-empty lines of a text file that do not begin with the comment byte.
std::vector<NarrowString> ReadLines(const WideString& path, char comment);

}  // namespace quillo
