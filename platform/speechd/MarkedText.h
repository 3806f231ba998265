// The text speech-dispatcher is handed: the reader's cp1251 text as SSML in UTF-8, with a mark
// before every word. The mark's name is the word's byte offset in the reader's text, so when the
// daemon reports that speech has reached a mark, the offset comes back as it is. Markup in a book
// is escaped and read as text, never obeyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillo::platform {

// SSML for the part of text from byte `from` on: "<speak>", the text with a <mark name="N"/> before
// the word at every offset N ≥ from (word starts as the built-in engine reports them), "</speak>".
// Control characters become spaces; &, < and > are escaped.
std::string MarkedSsml(std::string_view cp1251, std::size_t from = 0);

// The offset a mark name stands for, when it is a word start of the text: nothing for any other
// name, so that a mark the daemon makes up or garbles is never passed on.
std::optional<std::int32_t> MarkOffset(std::string_view cp1251, std::string_view name);

// The length in bytes of the word at offset: up to the next space or the end of the text.
std::int32_t WordLengthAt(std::string_view cp1251, std::int32_t offset);

}  // namespace quillo::platform
