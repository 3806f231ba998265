// Helpers of the rendering tests: fonts and bitmaps as the reader window makes them, a sample
// book laid out with the real layout code, and pixel probes (ink boxes, turned images).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "render/FontSet.h"
#include "layout/Page.h"
#include "layout/PageGeometry.h"
#include "layout/PageNavigation.h"
#include "render/StatusBitmaps.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Font.h"
#include "tests/layout/LayoutTestSupport.h"
#include "text/Book.h"
#include "text/CodePage.h"

namespace quillo::test {

using platform::Bitmap;
using platform::Color;
using platform::Rect;

inline constexpr int kDpi = 96;

// The reader's default text font (the stock system font) turned for an orientation.
inline platform::Font TextFont(int orientation, int pixels = 13) {
    platform::LogFont lf = platform::StockSystemFont();
    lf.height = -pixels;
    lf.escapement = lf.orientation = EscapementFor(orientation);
    return platform::Font(lf);
}

// The status font of start-up, turned for an orientation.
inline platform::Font StatusFontFor(int orientation) {
    const StatusFont status = CreateStatusFont(kDpi);
    return RotateFonts(platform::StockSystemFont(), status.font.Description(), orientation).statusFont;
}

// A layout line whose offsets count up from `first`.
inline LayoutLine Line(const NarrowString& text, std::int16_t first = 0) {
    LayoutLine line{text, {}};
    for (std::size_t i = 0; i < text.size(); ++i) line.offsets.push_back(static_cast<std::int16_t>(first + i));
    return line;
}

// The smallest rectangle holding every pixel of `area` for which `ink` is true; empty for none.
inline Rect InkBox(const Bitmap& bitmap, const Rect& area, const std::function<bool(Color)>& ink) {
    Rect box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (!ink(bitmap.Pixel(x, y))) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box.IsEmpty() ? Rect{} : box;
}

inline Rect InkBox(const Bitmap& bitmap, const Rect& area, Color background) {
    return InkBox(bitmap, area, [background](Color c) { return c != background; });
}

inline bool IsDark(Color c) { return platform::RedOf(c) + platform::GreenOf(c) + platform::BlueOf(c) < 300; }

inline int CountPixels(const Bitmap& bitmap, const Rect& area, Color color) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) n += bitmap.Pixel(x, y) == color;
    }
    return n;
}

// The image turned by `quarter` quarter turns counter-clockwise.
inline Bitmap Turned(const Bitmap& image, int quarter) {
    const int w = image.Width();
    const int h = image.Height();
    Bitmap out(quarter % 2 ? h : w, quarter % 2 ? w : h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int tx = x, ty = y;
            switch (quarter) {
                case 1: tx = y; ty = w - 1 - x; break;
                case 2: tx = w - 1 - x; ty = h - 1 - y; break;
                case 3: tx = h - 1 - y; ty = x; break;
                default: break;
            }
            out.SetPixel(tx, ty, image.Pixel(x, y));
        }
    }
    return out;
}

// The largest difference of any channel between two images of the same size, and how many
// pixels differ by more than `tolerance`.
struct ImageDifference {
    int worst = 0;
    int beyondTolerance = 0;
};
inline ImageDifference Compare(const Bitmap& a, const Bitmap& b, int tolerance) {
    ImageDifference d;
    if (a.Width() != b.Width() || a.Height() != b.Height()) return {256, a.Width() * a.Height()};
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const Color p = a.Pixel(x, y), q = b.Pixel(x, y);
            const int diff = std::max({std::abs(platform::RedOf(p) - platform::RedOf(q)),
                                       std::abs(platform::GreenOf(p) - platform::GreenOf(q)),
                                       std::abs(platform::BlueOf(p) - platform::BlueOf(q))});
            d.worst = std::max(d.worst, diff);
            d.beyondTolerance += diff > tolerance;
        }
    }
    return d;
}

// A sample book of the repository, open as the reader opens one.
class SampleBook {
public:
    explicit SampleBook(const std::string& name) {
        const std::string path = std::string(QUILLO_SOURCE_DIR) + "/samples/" + name;
        book.bookPath = WideString(path.begin(), path.end());
        book.file.Open(book.bookPath, u"rb");
    }
    ~SampleBook() { book.file.Close(); }
    SampleBook(const SampleBook&) = delete;
    SampleBook& operator=(const SampleBook&) = delete;

    Book book;
};

// Lays out the page at pageStart with the real layout code, hyphenation, justification and the
// smart indent on, for a line width and a number of lines.
inline void LayOutPage(Book& book, Page& page, const CharWidthTable& widths, const PageGeometry& geometry,
                       std::int32_t pageStart = 0) {
    page.pageStart = pageStart;
    page.pageLength = 0;
    const PageContext context{book, page, {widths, geometry.lineWidth, {true, true, true}}, geometry.linesPerPage,
                              nullptr};
    AdvanceAndLayOut(context);
}

}  // namespace quillo::test
