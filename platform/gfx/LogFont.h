// The logical-font record: a description of a font that the drawing layer realises on demand.
// Heights follow the usual convention: negative is a character height in pixels, positive a cell
// height (character height plus internal leading). Escapement and orientation are in tenths of a
// degree, counter-clockwise.
#pragma once

#include <cstdint>
#include <string>

namespace quillo::platform {

struct LogFont {
    static constexpr int kMaxFaceName = 31;
    static constexpr std::uint8_t kDefaultQuality = 0;
    static constexpr std::uint8_t kClearTypeQuality = 5;
    static constexpr int kNormalWeight = 400;
    static constexpr int kBoldWeight = 700;

    std::int32_t height = -13;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = kNormalWeight;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = kDefaultQuality;
    std::uint8_t pitchAndFamily = 0;
    std::u16string faceName = u"DejaVu Sans";  // at most kMaxFaceName units

    bool operator==(const LogFont&) const = default;
};

// The stock system font, the text font of a program that chose none: DejaVu Sans, character
// height 21 pixels (16 points at 96 dpi, a size the font dialog offers), normal weight. The height
// is chosen for the 480x640 screen at 96 dpi: about 22 lines of 38 to 43 characters, so that the
// 1000 bytes of text a page is laid out from fill the page, and a size that reads comfortably on
// a desktop monitor.
inline LogFont StockSystemFont() {
    LogFont font;
    font.height = -21;
    return font;
}

// The font of the shell's own windows, dialogs, menus and message boxes: DejaVu Sans, character
// height 13 pixels, normal weight (the record's defaults). Dialog templates are measured in it.
inline LogFont StockDialogFont() { return LogFont{}; }

}  // namespace quillo::platform
