/*
 * Turns the preset list into its stored text and back, and packs colour channels into one number
 * and unpacks them.
 */
#include "dialogs/ColorPreset.h"

#include <string>

#include "store/ConfigFile.h"
#include "text/TextHelpers.h"

namespace quillo {

ColorPreset DefaultColorPreset() { return ColorPreset{"Default", kWhiteColor, kBlackColor}; }

std::vector<ColorPreset> ParseColorPresets(const NarrowString& stored) {
    std::vector<ColorPreset> presets;
    for (const NarrowString& piece : Split(stored, kPresetSeparator)) {
        const std::vector<NarrowString> fields = Split(piece, kPresetFieldSeparator);
        if (fields.size() != 3) continue;
        presets.push_back({fields[0], static_cast<std::uint32_t>(ParseDecimalInt(fields[1])),
                           static_cast<std::uint32_t>(ParseDecimalInt(fields[2]))});
    }
    return presets;
}

NarrowString FormatColorPresets(const std::vector<ColorPreset>& presets) {
    NarrowString stored;
    for (const ColorPreset& preset : presets) {
        // A non-empty string means a preset came before: each one writes two field separators,
        // even if its name is empty.
        if (!stored.empty()) stored += kPresetSeparator;
        // Written as the configuration writes every colour, a signed decimal number.
        stored += preset.name;
        stored += kPresetFieldSeparator;
        // A value with its top bit set comes out negative: 0xFFFFFFFF is written as -1, which the
        // cast on reading turns back.
        stored += std::to_string(static_cast<std::int32_t>(preset.backColor));
        stored += kPresetFieldSeparator;
        stored += std::to_string(static_cast<std::int32_t>(preset.textColor));
    }
    return stored;
}

NarrowString StorablePresetName(const NarrowString& typed) { return Trim(typed); }

// 0x00FF8040 gives red 64, green 128 and blue 255. The top byte is dropped.
ColorChannels SplitColor(std::uint32_t color) {
    return {static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF), static_cast<int>((color >> 16) & 0xFF)};
}

// The masks keep a channel out of its neighbours' bits but wrap instead of limiting, 256 becoming
// 0, so values are clamped beforehand, as the colours dialog does.
std::uint32_t JoinColor(const ColorChannels& channels) {
    return static_cast<std::uint32_t>(channels.red & 0xFF) | (static_cast<std::uint32_t>(channels.green & 0xFF) << 8) |
           (static_cast<std::uint32_t>(channels.blue & 0xFF) << 16);
}

}  // namespace quillo
