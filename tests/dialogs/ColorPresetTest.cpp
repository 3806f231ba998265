// The colour presets in their stored form, the channels of a colour, and the names a user may
// give a preset.
#include "dialogs/ColorPreset.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

using namespace std::string_literals;

TEST(ColorPresetTest, DayAndNightAreStoredAsTheConfigurationKeepsThem) {
    const std::vector<ColorPreset> presets = {{"Day", 16777215, 0}, {"Night", 0, 16777215}};
    const NarrowString stored = "Day\x02" "16777215\x02" "0\x01" "Night\x02" "0\x02" "16777215"s;
    EXPECT_EQ(FormatColorPresets(presets), stored);
    EXPECT_EQ(ParseColorPresets(stored), presets);
    EXPECT_EQ(FormatColorPresets({}), "");
    EXPECT_EQ(FormatColorPresets({DefaultColorPreset()}), "Default\x02" "16777215\x02" "0"s);
}

TEST(ColorPresetTest, ReadingTrimsSkipsMalformedPiecesAndReadsNonNumbersAsZero) {
    struct Case {
        NarrowString stored;
        std::vector<ColorPreset> presets;
    };
    const Case cases[] = {
        {"", {}},
        // A piece of two parts is skipped; the others load.
        {"Half\x02" "0\x01" "Day\x02" "16777215\x02" "0"s, {{"Day", 16777215, 0}}},
        {"A\x02" "1\x02" "2\x02" "3\x01" "B\x02" "4\x02" "5"s, {{"B", 4, 5}}},
        // Spaces, tabs and line feeds around pieces and fields go; empty pieces and fields too.
        {" Day \x02\t255\x02 65280 \x01\x01\n\x01 Dusk\x02\x02" "7\x02" "8"s, {{"Day", 255, 65280}, {"Dusk", 7, 8}}},
        {"Odd\x02red\x02" "12abc"s, {{"Odd", 0, 12}}},
        // Names repeat as they were stored: the list does not force them apart.
        {"X\x02" "1\x02" "2\x01X\x02" "3\x02" "4"s, {{"X", 1, 2}, {"X", 3, 4}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseColorPresets(c.stored), c.presets) << c.stored;
    }
}

TEST(ColorPresetTest, AColourSplitsIntoRedGreenAndBlueFromTheLowByte) {
    struct Case {
        std::uint32_t color;
        ColorChannels channels;
    };
    const Case cases[] = {
        {255, {255, 0, 0}},
        {65280, {0, 255, 0}},
        {0xFF0000, {0, 0, 255}},
        {16777215, {255, 255, 255}},
        {0, {0, 0, 0}},
        {0x123456, {0x56, 0x34, 0x12}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitColor(c.color), c.channels) << c.color;
        EXPECT_EQ(JoinColor(c.channels), c.color) << c.color;
    }
    // A stored colour with a top byte (a hand-edited negative number) shows its low 24 bits.
    EXPECT_EQ(SplitColor(0xFF000080u), (ColorChannels{0x80, 0, 0}));
}

TEST(ColorPresetTest, ATypedNameIsKeptAsTheConfigurationCanReadItBack) {
    struct Case {
        NarrowString typed;
        NarrowString name;
    };
    const Case cases[] = {
        {"Night", "Night"},
        {"  Night\t", "Night"},
        {"   ", ""},
        {"", ""},
        {"Day=Night", "Day=Night"},
        {" \tDay and night \n", "Day and night"},
        {"\xD0\xE5\xE4", "\xD0\xE5\xE4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StorablePresetName(c.typed), c.name) << c.typed;
    }
}

}  // namespace
}  // namespace quillo
