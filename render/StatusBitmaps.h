// The status bar's bitmaps: the strip background in two directions, the bookmark ribbon and the
// read-mark eye, each icon in four turns with a 1-bit mask in which black marks the icon's
// pixels. Every bitmap has a fixed name and resource number; the pictures are drawn here, in
// code, when the reader window loads them, and released when it is destroyed.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/gfx/Bitmap.h"
#include "resources/ResourceIds.h"

namespace quillo {

// The resource numbers of the status bitmaps (resources/ResourceIds.h).
using resources::StatusBitmapNumber;
using namespace resources::status_bitmaps;

// What a status bitmap shows.
enum class StatusPicture : std::uint8_t {
    kStrip,        // the strip background, the gradient running down its rows
    kStripAcross,  // the same gradient running across its columns
    kRibbon,       // an orange bookmark ribbon, V-notched at its lower end, on grey
    kRibbonMask,
    kEye,          // an eye on grey
    kEyeMask,      // an ellipse
};

struct StatusBitmapResource {
    std::string_view name;
    int number = 0;
    int width = 0;
    int height = 0;
    StatusPicture picture = StatusPicture::kStrip;
    int quarterTurns = 0;  // counter-clockwise turns of the upright picture
};

// The 18 status bitmaps, in the order of the reader's resource table.
std::span<const StatusBitmapResource> StatusBitmapTable();

// The grey of the strip's two edge rows, and of the icons' surroundings.
constexpr platform::Color kStatusGrey = platform::Rgb(197, 197, 197);

// Draws one bitmap of the table at its size.
platform::Bitmap DrawStatusBitmap(const StatusBitmapResource& resource);

// An icon with its mask, ready for a masked copy.
struct StatusIcon {
    const platform::Bitmap& icon;
    const platform::Bitmap& mask;
};

class StatusBitmaps {
public:
    static constexpr std::size_t kCount = 18;

    // Nothing loaded: every bitmap is empty (0×0).
    StatusBitmaps() = default;

    bool IsLoaded() const { return loaded_; }

    // The bitmap of a resource number or name; an empty bitmap for any other.
    const platform::Bitmap& ByNumber(int number) const;
    const platform::Bitmap& ByName(std::string_view name) const;

    // The strip background tiled along the status bar in an orientation: "StatusBitmap" for 0 and
    // 180 degrees, "StatusBitmap90" for 90 and 270. Orientations other than 1, 2, 3 count as 0.
    const platform::Bitmap& Strip(int orientation) const;
    // The bookmark and read-mark icons turned with the page.
    StatusIcon Bookmark(int orientation) const;
    StatusIcon Readmark(int orientation) const;
    // How thick the status bar is: the height of "StatusBitmap" (0 when nothing is loaded). The
    // page geometry takes this strip off the page.
    std::int32_t StripThickness() const { return ByNumber(kStatusBitmap).Height(); }

private:
    friend StatusBitmaps LoadStatusBitmaps();
    friend void FreeStatusBitmaps(StatusBitmaps& bitmaps);

    std::array<platform::Bitmap, kCount> bitmaps_;  // in the order of StatusBitmapTable
    bool loaded_ = false;
};

// Draws every bitmap of the table; each one's width and height are those of the table.
StatusBitmaps LoadStatusBitmaps();
// Releases every bitmap; the set is then as if never loaded.
void FreeStatusBitmaps(StatusBitmaps& bitmaps);

}  // namespace quillo
