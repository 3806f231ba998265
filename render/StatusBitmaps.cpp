#include "render/StatusBitmaps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "layout/PageGeometry.h"

namespace quillo {
namespace {

using platform::Bitmap;
using platform::Color;
using platform::Rgb;

constexpr StatusBitmapResource kTable[StatusBitmaps::kCount] = {
    {"StatusBitmap", kStatusBitmap, 77, 21, StatusPicture::kStrip, 0},
    {"StatusBitmap90", kStatusBitmap90, 21, 21, StatusPicture::kStripAcross, 0},
    {"StatusBookmark", kStatusBookmark, 10, 17, StatusPicture::kRibbon, 0},
    {"StatusBookmarki", kStatusBookmarki, 10, 17, StatusPicture::kRibbonMask, 0},
    {"StatusBookmark90", kStatusBookmark90, 17, 10, StatusPicture::kRibbon, 1},
    {"StatusBookmarki90", kStatusBookmarki90, 17, 10, StatusPicture::kRibbonMask, 1},
    {"StatusBookmark180", kStatusBookmark180, 10, 17, StatusPicture::kRibbon, 2},
    {"StatusBookmarki180", kStatusBookmarki180, 10, 17, StatusPicture::kRibbonMask, 2},
    {"StatusBookmark270", kStatusBookmark270, 17, 10, StatusPicture::kRibbon, 3},
    {"StatusBookmarki270", kStatusBookmarki270, 17, 10, StatusPicture::kRibbonMask, 3},
    {"StatusReadmark", kStatusReadmark, 16, 16, StatusPicture::kEye, 0},
    {"StatusReadmarki", kStatusReadmarki, 16, 16, StatusPicture::kEyeMask, 0},
    {"StatusReadmark90", kStatusReadmark90, 16, 16, StatusPicture::kEye, 1},
    {"StatusReadmarki90", kStatusReadmarki90, 16, 16, StatusPicture::kEyeMask, 1},
    {"StatusReadmark180", kStatusReadmark180, 16, 16, StatusPicture::kEye, 2},
    {"StatusReadmarki180", kStatusReadmarki180, 16, 16, StatusPicture::kEyeMask, 2},
    {"StatusReadmark270", kStatusReadmark270, 16, 16, StatusPicture::kEye, 3},
    {"StatusReadmarki270", kStatusReadmarki270, 16, 16, StatusPicture::kEyeMask, 3},
};

// The strip's gradient from its edge to its middle, as (green, blue) with red 255; the rows after
// the middle repeat it backwards. Row 0 and the last row are grey.
constexpr struct {
    int green;
    int blue;
} kGradient[] = {
    {230, 180}, {228, 173}, {225, 166}, {223, 160}, {222, 155},
    {220, 151}, {219, 148}, {219, 146}, {218, 144}, {218, 144},
};
constexpr int kStripThickness = 21;

// The gradient colour at a distance from the strip's first edge row.
Color GradientAt(int position) {
    if (position <= 0 || position >= kStripThickness - 1) return kStatusGrey;
    const int fromEdge = std::min(position, kStripThickness - 1 - position);  // 1 … 10
    return Rgb(255, kGradient[fromEdge - 1].green, kGradient[fromEdge - 1].blue);
}

// The upright ribbon, 10×17: eight columns wide, hanging from the top edge, its lower end cut
// into a V whose tip lies four rows above the bottom.
constexpr int kRibbonWidth = 10;
constexpr int kRibbonHeight = 17;

bool RibbonCovers(int x, int y) {
    if (x < 1 || x > 8 || y < 0 || y >= kRibbonHeight) return false;
    const int notch = y >= 13 ? (y - 12) * 3 / 2 : -1;  // half-width of the cut, in half pixels
    return std::abs(2 * x - 9) > notch;
}

Color RibbonColor(int x, int y) {
    if (!RibbonCovers(x, y)) return kStatusGrey;
    const bool edge = !RibbonCovers(x - 1, y) || !RibbonCovers(x + 1, y) || !RibbonCovers(x, y - 1) ||
                      !RibbonCovers(x, y + 1);
    if (edge) return Rgb(176, 82, 0);
    if (x == 3) return Rgb(255, 186, 92);  // a lighter fold down the ribbon
    return Rgb(255, 140, 0);
}

// The upright eye, 16×16: an ellipse sixteen pixels across and twelve high around the centre of
// the square, with an iris, a pupil and a glint.
constexpr int kEyeSize = 16;

double EyeDistance(int x, int y) {
    const double dx = (x + 0.5 - 8.0) / 8.0;
    const double dy = (y + 0.5 - 8.0) / 5.5;
    return dx * dx + dy * dy;
}

bool EyeCovers(int x, int y) {
    if (x < 0 || y < 0 || x >= kEyeSize || y >= kEyeSize) return false;
    return EyeDistance(x, y) <= 1.0;
}

Color EyeColor(int x, int y) {
    if (!EyeCovers(x, y)) return kStatusGrey;
    const bool edge =
        !EyeCovers(x - 1, y) || !EyeCovers(x + 1, y) || !EyeCovers(x, y - 1) || !EyeCovers(x, y + 1);
    if (edge) return Rgb(48, 48, 48);
    if (x == 6 && y == 6) return platform::kWhite;  // the glint, upper left of the pupil
    const double r = std::hypot(x + 0.5 - 8.0, y + 0.5 - 8.0);
    if (r <= 1.6) return platform::kBlack;
    if (r <= 2.9) return Rgb(40, 120, 200);
    if (r <= 3.6) return Rgb(30, 80, 150);
    return platform::kWhite;
}

Color MaskColor(bool covered) { return covered ? platform::kBlack : platform::kWhite; }

// The pixel of the upright picture at (x, y), the picture being baseWidth × baseHeight.
Color UprightPixel(StatusPicture picture, int x, int y) {
    switch (picture) {
        case StatusPicture::kStrip: return GradientAt(y);
        case StatusPicture::kStripAcross: return GradientAt(x);
        case StatusPicture::kRibbon: return RibbonColor(x, y);
        case StatusPicture::kRibbonMask: return MaskColor(RibbonCovers(x, y));
        case StatusPicture::kEye: return EyeColor(x, y);
        case StatusPicture::kEyeMask: return MaskColor(EyeCovers(x, y));
    }
    return kStatusGrey;
}

std::size_t IndexOfNumber(int number) {
    for (std::size_t i = 0; i < StatusBitmaps::kCount; ++i) {
        if (kTable[i].number == number) return i;
    }
    return StatusBitmaps::kCount;
}

const Bitmap& NoBitmap() {
    static const Bitmap kEmpty;
    return kEmpty;
}

}  // namespace

std::span<const StatusBitmapResource> StatusBitmapTable() { return kTable; }

Bitmap DrawStatusBitmap(const StatusBitmapResource& resource) {
    Bitmap bitmap(resource.width, resource.height, kStatusGrey);
    const int turns = ((resource.quarterTurns % 4) + 4) % 4;
    // The upright picture's size: a quarter turn swaps width and height.
    const int baseWidth = turns % 2 == 0 ? resource.width : resource.height;
    const int baseHeight = turns % 2 == 0 ? resource.height : resource.width;
    for (int y = 0; y < resource.height; ++y) {
        for (int x = 0; x < resource.width; ++x) {
            // The upright pixel that a counter-clockwise turn brings to (x, y).
            int ux = x;
            int uy = y;
            switch (turns) {
                case 1: ux = baseWidth - 1 - y; uy = x; break;
                case 2: ux = baseWidth - 1 - x; uy = baseHeight - 1 - y; break;
                case 3: ux = y; uy = baseHeight - 1 - x; break;
                default: break;
            }
            bitmap.SetPixel(x, y, UprightPixel(resource.picture, ux, uy));
        }
    }
    return bitmap;
}

const Bitmap& StatusBitmaps::ByNumber(int number) const {
    const std::size_t i = IndexOfNumber(number);
    return i < kCount ? bitmaps_[i] : NoBitmap();
}

const Bitmap& StatusBitmaps::ByName(std::string_view name) const {
    for (std::size_t i = 0; i < kCount; ++i) {
        if (kTable[i].name == name) return bitmaps_[i];
    }
    return NoBitmap();
}

const Bitmap& StatusBitmaps::Strip(int orientation) const {
    return ByNumber(QuarterTurns(orientation) % 2 == 0 ? kStatusBitmap : kStatusBitmap90);
}

StatusIcon StatusBitmaps::Bookmark(int orientation) const {
    static constexpr int kIcons[4][2] = {{kStatusBookmark, kStatusBookmarki},
                                         {kStatusBookmark90, kStatusBookmarki90},
                                         {kStatusBookmark180, kStatusBookmarki180},
                                         {kStatusBookmark270, kStatusBookmarki270}};
    const int q = QuarterTurns(orientation);
    return {ByNumber(kIcons[q][0]), ByNumber(kIcons[q][1])};
}

StatusIcon StatusBitmaps::Readmark(int orientation) const {
    static constexpr int kIcons[4][2] = {{kStatusReadmark, kStatusReadmarki},
                                         {kStatusReadmark90, kStatusReadmarki90},
                                         {kStatusReadmark180, kStatusReadmarki180},
                                         {kStatusReadmark270, kStatusReadmarki270}};
    const int q = QuarterTurns(orientation);
    return {ByNumber(kIcons[q][0]), ByNumber(kIcons[q][1])};
}

StatusBitmaps LoadStatusBitmaps() {
    StatusBitmaps bitmaps;
    for (std::size_t i = 0; i < StatusBitmaps::kCount; ++i) bitmaps.bitmaps_[i] = DrawStatusBitmap(kTable[i]);
    bitmaps.loaded_ = true;
    return bitmaps;
}

void FreeStatusBitmaps(StatusBitmaps& bitmaps) {
    for (Bitmap& bitmap : bitmaps.bitmaps_) bitmap = Bitmap();
    bitmaps.loaded_ = false;
}

}  // namespace quillo
