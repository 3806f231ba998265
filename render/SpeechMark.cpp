/*
 * Turns two 12 by 12 character maps into eight pairs of icon and mask, one pair for each picture
 * in each quarter turn. Make fills both arrays, asking InkAt for every pixel of the turned
 * picture. Icon only picks a finished pair, so Make has to run before it.
 */
#include "render/SpeechMark.h"

#include <string_view>

#include "layout/PageGeometry.h"

namespace quillo {
namespace {

using platform::Bitmap;

constexpr int kN = SpeechMarkIcons::kSize;

// The upright pictures, '#' for ink: a speaker with two waves before it, and two bars.
constexpr std::string_view kSpeaker[kN] = {
    "......#.....", ".....##...#.", "....###..#.#", "######...#.#", "######.#.#.#", "######.#.#.#",
    "######.#.#.#", "######...#.#", "....###..#.#", ".....##...#.", "......#.....", "............",
};
constexpr std::string_view kPause[kN] = {
    "............", "..###..###..", "..###..###..", "..###..###..", "..###..###..", "..###..###..",
    "..###..###..", "..###..###..", "..###..###..", "..###..###..", "..###..###..", "............",
};

// Whether the picture turned counter-clockwise by quarter turns has ink at (x, y).
bool InkAt(const std::string_view (&picture)[kN], int quarterTurns, int x, int y) {
    int px = x;
    int py = y;
    // Maps the turned pixel back to the upright one: with one turn, (0, 5) reads column 6 of row
    // 0, the speaker's topmost ink, so the top edge lands on the left.
    switch (quarterTurns) {
        case 1: px = kN - 1 - y; py = x; break;
        case 2: px = kN - 1 - x; py = kN - 1 - y; break;
        case 3: px = y; py = kN - 1 - x; break;
        default: break;
    }
    return picture[py][static_cast<std::size_t>(px)] == '#';
}

}  // namespace

void SpeechMarkIcons::Make(platform::Color ink) {
    // ink_ starts at 0, which is also black, so made_ is what lets a first call with black draw.
    if (made_ && ink == ink_) return;
    for (int mark = 0; mark < 2; ++mark) {
        const auto& picture = mark == 0 ? kSpeaker : kPause;
        for (int turns = 0; turns < 4; ++turns) {
            // The icon is a full square of ink; the shape lies in the mask alone.
            Bitmap icon(kN, kN, ink);
            Bitmap mask(kN, kN, platform::kWhite);
            for (int y = 0; y < kN; ++y) {
                for (int x = 0; x < kN; ++x) {
                    if (InkAt(picture, turns, x, y)) mask.SetPixel(x, y, platform::kBlack);
                }
            }
            icons_[static_cast<std::size_t>(mark * 4 + turns)] = std::move(icon);
            masks_[static_cast<std::size_t>(mark * 4 + turns)] = std::move(mask);
        }
    }
    ink_ = ink;
    made_ = true;
}

StatusIcon SpeechMarkIcons::Icon(SpeechMark mark, int orientation) const {
    // Must match the order in Make: paused with three turns gives 4 + 3 = 7.
    const std::size_t index = static_cast<std::size_t>((mark == SpeechMark::kPaused ? 4 : 0) + QuarterTurns(orientation));
    return {icons_[index], masks_[index]};
}

}  // namespace quillo
