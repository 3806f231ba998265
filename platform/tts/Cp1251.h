// cp1251, the reader's working encoding, as the speech engine meets it: espeak-ng reads UTF-8
// only, and reports positions in code points. Text is therefore converted one byte to one code
// point, so that a position espeak-ng reports is a byte offset in the reader's text. Voice names
// go the other way, from espeak-ng's UTF-8 to cp1251. The byte-to-character table is the one the
// text core decodes books with (platform/system/CodePageTables.h), so the speech and the page agree
// on every byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillo::platform {

// The Unicode code point of a cp1251 byte as the reader's table gives it; the byte 0x98, which
// cp1251 leaves undefined, is the control character U+0098.
char32_t Cp1251CodePoint(std::uint8_t byte);

// cp1251 text -> UTF-8 for speaking, exactly one code point per byte. Bytes that could confuse the
// synthesizer or have no character (control characters other than tab, CR and LF, 0x98 among
// them) become spaces, which keeps every later position where it was.
std::string SpeechTextToUtf8(std::string_view cp1251);

// UTF-8 -> cp1251, or nothing when the text is not valid UTF-8 or holds a character cp1251 lacks.
std::optional<std::string> Utf8ToCp1251(std::string_view utf8);

// UTF-8 -> cp1251 for a voice name: Latin letters with diacritics, which cp1251 lacks, are written
// without them ("Māori" -> "Maori"). Nothing when anything else cannot be written.
std::optional<std::string> VoiceNameToCp1251(std::string_view utf8);

// Letters (Latin and Cyrillic) and digits: the bytes words are made of.
bool IsWordByte(std::uint8_t byte);
// Spaces, tabs, line ends and the no-break space.
bool IsSpaceByte(std::uint8_t byte);
// True when a word begins at offset: the first byte of the text or after a space that is no space
// itself, or a letter or digit after punctuation. An offset past the text is no word start.
bool IsWordStart(std::string_view cp1251, std::size_t offset);

}  // namespace quillo::platform
