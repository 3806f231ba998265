/*
 * Shrinks a client rectangle to the text area, then derives line width, page height and line count
 * from what is left, so the inset and the status strip must come off first. A separate conversion
 * turns logical font heights into character heights in pixels. No state is kept between calls.
 */
#include "layout/PageGeometry.h"

#include <algorithm>
#include <limits>

namespace quillo {
namespace {

constexpr std::int32_t kDefaultCharacterHeight = 13;
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

}  // namespace

PageGeometry ComputePageGeometry(const PageGeometryInput& input) {
    PageGeometry g;
    PixelRect r = input.clientRect;
    // Never negative, since std::clamp below needs an upper bound of at least 0. A 240x320 client
    // with margins 100 gives min(100, 60) + 3 = 63 per side.
    const std::int32_t shorter = std::max<std::int32_t>(0, std::min(r.Width(), r.Height()));
    const std::int32_t inset = kTextInset + std::clamp<std::int32_t>(input.margins, 0, shorter / 4);
    r.left += inset;
    r.top += inset;
    r.right -= inset;
    r.bottom -= inset;
    const Orientation orientation = QuarterTurns(input.orientation);
    const bool sideways = orientation == kOrientation90 || orientation == kOrientation270;
    if (input.showPane) {
        // The status bar lies under the last text line: the bottom, right, top or left edge.
        const std::int32_t strip = std::max<std::int32_t>(0, input.statusThickness);
        switch (orientation) {
            case kOrientation90: r.right -= strip; break;
            case kOrientation180: r.top += strip; break;
            case kOrientation270: r.left += strip; break;
            default: r.bottom -= strip; break;
        }
    }
    g.textRect = r;
    g.lineWidth = sideways ? r.Height() : r.Width();
    g.pageHeight = sideways ? r.Width() : r.Height();
    g.fontHeight = std::max<std::int32_t>(1, input.fontHeight);
    // Height 13 gives a pitch of 13 + 3 = 16, so a 314-pixel page holds 19 lines.
    g.linePitch = static_cast<std::int32_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(g.fontHeight) + g.fontHeight / 4, kMax));
    g.linesPerPage = std::max<std::int32_t>(1, g.pageHeight / g.linePitch);
    return g;
}

std::int32_t CharacterHeight(std::int32_t logicalHeight, const FontCellRatio& ratio) {
    if (logicalHeight == 0) return kDefaultCharacterHeight;
    if (logicalHeight < 0) {
        // Widened before negating, because the smallest int32 has no positive counterpart.
        return static_cast<std::int32_t>(std::min<std::int64_t>(-static_cast<std::int64_t>(logicalHeight), kMax));
    }
    if (ratio.emUnits <= 0 || ratio.cellUnits <= 0) return logicalHeight;
    // Rounded to the nearest pixel: (2 * height * em + cell) / (2 * cell).
    const std::int64_t cell = ratio.cellUnits;
    // Height 16 with the default ratio: (65536 + 2384) / 4768 = 14.
    const std::int64_t scaled = (2 * static_cast<std::int64_t>(logicalHeight) * ratio.emUnits + cell) / (2 * cell);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(scaled, 1, kMax));
}

}  // namespace quillo
