// ColorPreset: a named pair of page colours, and the text form in which the list of presets is
// kept in the configuration ("ColorPresets"). The presets are stored in list order, separated by
// the byte 0x01; each is its name, 0x02, its background colour in decimal, 0x02 and its text
// colour in decimal. Day (black on white) and Night (white on black) read
// "Day\x02" "16777215\x02" "0\x01" "Night\x02" "0\x02" "16777215".
//
// Colours are 0x00BBGGRR: red in the low byte, then green, then blue.
#pragma once

#include <cstdint>
#include <vector>

#include "support/Strings.h"

namespace quillo {

inline constexpr std::uint32_t kWhiteColor = 0xFFFFFF;
inline constexpr std::uint32_t kBlackColor = 0x000000;

struct ColorPreset {
    NarrowString name;  // working encoding
    std::uint32_t backColor = kWhiteColor;
    std::uint32_t textColor = kBlackColor;

    bool operator==(const ColorPreset&) const = default;
};

inline constexpr char kPresetSeparator = '\x01';
inline constexpr char kPresetFieldSeparator = '\x02';

// "Default": black text on white, the preset the colours dialog makes when there is none.
ColorPreset DefaultColorPreset();

// Reads the stored form: pieces cut at 0x01 and fields at 0x02, each trimmed of spaces, tabs and
// line feeds, empty ones dropped; a piece that does not give exactly three fields is skipped. A
// colour that is not a number reads as 0.
std::vector<ColorPreset> ParseColorPresets(const NarrowString& stored);
// The stored form of the list, no separator after the last preset.
NarrowString FormatColorPresets(const std::vector<ColorPreset>& presets);

// The name a user typed for a new preset, trimmed of spaces, tabs and line feeds as the stored
// form is when it is read back, so the name a preset is made with is the name it has after a
// restart (and " Night" finds "Night"). Empty when nothing is left.
NarrowString StorablePresetName(const NarrowString& typed);

// A colour's three channels, 0 … 255 each, and the colour they make.
struct ColorChannels {
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const ColorChannels&) const = default;
};
ColorChannels SplitColor(std::uint32_t color);
std::uint32_t JoinColor(const ColorChannels& channels);

}  // namespace quillo
