// The text forms of the settings values in the configuration file. Every Format function gives
// the value SaveSettings writes; every Parse function reads such a value back and changes nothing
// when the value does not have the expected shape, so a hand-damaged entry leaves the default.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "settings/KeyMap.h"
#include "settings/Settings.h"
#include "platform/gfx/LogFont.h"
#include "support/Strings.h"

namespace quillo {

// "Font": height, italic, bold (weight exactly 700), underline, ClearType (quality not default),
// face name, joined by ','. A bold 13-pixel Tahoma with ClearType reads -13,0,1,0,1,Tahoma. The
// rotation is not stored.
NarrowString FormatFont(const platform::LogFont& font);
inline constexpr std::int32_t kMaxFontHeight = 1000;
// The stock system font with the six stored fields applied; the stock font itself when the value
// does not cut into exactly six pieces. The face name is cut to 31 characters. The height is
// brought into -kMaxFontHeight ... kMaxFontHeight pixels: the font's construction negates it and
// scales it by the dpi, which a height near the ends of the 32-bit range would overflow, and no
// screen shows a larger character.
platform::LogFont ParseFont(const NarrowString& value);

// "Buttons": the action name of each of the 17 bindings, each followed by ','.
NarrowString FormatKeyMap(const KeyMap& keyMap);
// Applies the value only when it holds exactly 17 names; true when it did.
bool ParseKeyMap(const NarrowString& value, KeyMap& keyMap);

// "TextParams": hyphenate, justify, smartText, textFlag4 as four '1'/'0' characters.
NarrowString FormatTextParams(const Settings& settings);
// Applies only a value of exactly four bytes; true when it did.
bool ParseTextParams(const NarrowString& value, Settings& settings);

// "StatusParams": showPane, showProgress, showTime as '1'/'0', pagesMode as one digit, then
// showBattery. The defaults read 11111.
NarrowString FormatStatusParams(const Settings& settings);
// Applies only a value of exactly five bytes; a fourth byte other than '0', '1', '2' leaves
// pagesMode as it is. True when the value was applied.
bool ParseStatusParams(const NarrowString& value, Settings& settings);

// "Find": the search text, byte 0x01, reverse '1'/'0', byte 0x01, case-sensitive '1'/'0'.
NarrowString FormatFind(const Settings& settings);
// Applies the value only when it cuts at 0x01 into exactly three pieces; true when it did. An
// empty search text leaves two pieces, so it is not restored.
bool ParseFind(const NarrowString& value, Settings& settings);

// "MRU": every path in its stored form (store/StoredPath) followed by ';'.
NarrowString FormatRecentFiles(const std::vector<WideString>& recentFiles);
// The paths of the value in order (cut at ';', trimmed, empty pieces dropped), without limit.
std::vector<WideString> ParseRecentFiles(const NarrowString& value);

// "WindowSize": width "x" height in decimal, "480x640".
NarrowString FormatWindowSize(const WindowSize& size);
// The size, when the value is two decimal numbers joined by "x" and the device takes that size
// (platform::IsScreenSizeAllowed); nothing otherwise ("0x0", "abc", "99999x5", "-480x640").
std::optional<WindowSize> ParseWindowSize(const NarrowString& value);

// "Margins": "Auto" for kAutomaticMargins, otherwise the pixels in decimal. Parsing takes "Auto"
// (in any case) or 0 … kMaxMargins in plain digits, and nothing else.
NarrowString FormatMargins(std::int32_t margins);
std::optional<std::int32_t> ParseMargins(std::string_view value);

// "Rate", "Pitch", "Volume" keep the low 8 bits of the number read.
inline std::uint8_t LowEightBits(std::int32_t value) { return static_cast<std::uint8_t>(value & 0xFF); }

}  // namespace quillo
