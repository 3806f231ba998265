#include "render/FontSet.h"

#include "layout/PageGeometry.h"

namespace quillo {
namespace {

constexpr std::int32_t kStatusPointSize = 90;  // tenths of a point
constexpr std::uint8_t kDefaultCharSet = 1;
constexpr std::uint8_t kSwissFamily = 0x20;
constexpr std::int32_t kFallbackStatusHeight = 13;

platform::LogFont Turned(platform::LogFont description, int orientation) {
    description.escapement = EscapementFor(orientation);
    description.orientation = description.escapement;
    return description;
}

}  // namespace

std::int32_t EscapementFor(int orientation) { return 900 * QuarterTurns(orientation); }

platform::Font CreatePointFont(const platform::LogFont& description, int dpi) {
    return platform::Font::FromPointSize(description, dpi);
}

StatusFont CreateStatusFont(int dpi) {
    // Every field zero but the face, the size and the character set: a weight of 0 asks for the
    // face's normal weight.
    platform::LogFont description{};
    description.height = kStatusPointSize;
    description.weight = 0;
    description.charSet = kDefaultCharSet;
    description.faceName = u"Tahoma";
    StatusFont status;
    status.font = CreatePointFont(description, dpi);
    if (status.font.IsValid()) {
        // The created font's height taken positive; CharHeight also covers a height that rounded
        // to 0 on a screen of very low resolution, for which the font falls back to its default.
        status.height = status.font.CharHeight();
        return status;
    }
    platform::LogFont fallback{};
    fallback.height = -kFallbackStatusHeight;
    fallback.weight = platform::LogFont::kNormalWeight;
    fallback.pitchAndFamily = kSwissFamily;
    fallback.faceName = u"Tahoma";
    status.font = platform::Font(fallback);
    status.height = kFallbackStatusHeight;
    return status;
}

RotatedFonts RotateFonts(const platform::LogFont& textDescription, const platform::LogFont& statusDescription,
                         int orientation) {
    RotatedFonts fonts;
    fonts.textFont = platform::Font(Turned(textDescription, orientation));
    fonts.statusFont = platform::Font(Turned(statusDescription, orientation));
    // Advances are the same at every angle, so the table measures what the page will draw.
    const platform::Font& text = fonts.textFont;
    fonts.widths = BuildWidthTable([&text](char16_t ch) { return static_cast<std::int32_t>(text.Advance(ch)); });
    return fonts;
}

}  // namespace quillo
