// FontDialog (resource 213, "Select font"): the face, size and style of the font the book is shown
// in. It edits a copy of a logical-font description: the installed families (those that cover
// Cyrillic first), a fixed list of point sizes, Bold, Italic, Underline and ClearType, and a
// preview of "Abc Абв" remade in the font as it stands after every change. The caller takes the
// description back when the dialog ends with OK.
//
// Sizes are shown in points and kept as a negative pixel height, converted both ways with the
// screen's vertical resolution, which the dialog reads from the device when it opens.
#pragma once

#include <array>
#include <vector>
#include <cstdint>

#include "platform/gfx/LogFont.h"
#include "platform/gfx/FontCatalog.h"
#include "platform/ui/Dialog.h"

namespace quillo {

// a × b ÷ c with the quotient truncated toward zero, plus 1 when the remainder is at least c ÷ 2
// (also truncated). Computed in 64 bits, so a hand-edited height of any 32-bit size cannot
// overflow. c must not be 0.
std::int32_t ScaleRounded(std::int32_t a, std::int32_t b, std::int32_t c);

// The point size the dialog shows for a height, and the height it sets for a point size.
inline std::int32_t PointsForHeight(std::int32_t height, std::int32_t resolution) {
    return ScaleRounded(-72, height, resolution);
}
inline std::int32_t HeightForPoints(std::int32_t points, std::int32_t resolution) {
    return -ScaleRounded(points, resolution, 72);
}

// The size list, in order.
inline constexpr std::array<const char16_t*, 11> kFontSizes = {u"6",  u"7",  u"8",  u"9",  u"10", u"11",
                                                              u"12", u"14", u"16", u"20", u"24"};

// The families the font list offers: those of the catalogue, in its order, that have Latin or
// Cyrillic letters; a symbol or emoji font cannot show a book and is left out.
std::vector<platform::FontFamily> BookFontFamilies(const std::vector<platform::FontFamily>& installed);

class FontDialog final : public platform::Dialog {
public:
    explicit FontDialog(const platform::LogFont& font);

    // The description as it stands: the one given, with the user's changes.
    const platform::LogFont& Description() const { return font_; }
    // The resolution the dialog converts with (read when it opened).
    std::int32_t Resolution() const { return resolution_; }

protected:
    bool OnOpen() override;
    void OnCommand(int id, int code) override;

private:

    void FillFamilies();
    void FillSizes();
    void ShowStyles();
    void FaceChosen();
    void SizeChosen();
    void StyleClicked(int id);
    void RemakePreview();

    platform::LogFont font_;
    std::int32_t resolution_ = 96;
};

}  // namespace quillo
