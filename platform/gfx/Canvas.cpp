/*
 * Draws fills, frames, text runs, bitmap copies and pen lines into a Bitmap, cut to a clip
 * rectangle. Drawing calls take canvas coordinates, add the origin and work on in target
 * coordinates, in which the limit and clip are kept too. Fills, lines and text backgrounds end in
 * FillTargetRect, glyph pixels in BlendGlyph. Text is laid out with u along the run and v across
 * it, then turned to the screen by CellToScreen and BaselinePoint, which DrawText and TextBounds
 * share.
 */
#include "platform/gfx/Canvas.h"

#include <cstdlib>
#include <cstring>

namespace quillo::platform {

namespace {

inline unsigned Mix(unsigned to, unsigned from, unsigned alpha) {
    // (to·alpha + from·(255 − alpha)) / 255, rounded, without a division.
    unsigned v = to * alpha + from * (255 - alpha) + 128;
    // Example: to 255, from 0 and alpha 128 give v = 32768, and (32768 + 128) >> 8 = 128. Alpha 0
    // gives back `from` exactly, and 255 gives `to`.
    return (v + (v >> 8)) >> 8;
}

// Mix for all three channels at once: red and blue share one 32-bit product, green has its own;
// the result is the same as Mix channel by channel.
inline Color BlendGray(Color dst, Color src, unsigned alpha) {
    const unsigned inverse = 255 - alpha;
    // A channel's sum is at most 255 · 255 + 128 = 65153, which fits in 16 bits, so red cannot
    // carry into blue inside the shared product. The constant is Mix's 128 placed in both
    // channels.
    std::uint32_t rb = (src & 0xFF00FF) * alpha + (dst & 0xFF00FF) * inverse + 0x800080;
    std::uint32_t g = (src & 0x00FF00) * alpha + (dst & 0x00FF00) * inverse + 0x008000;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    g = ((g + ((g >> 8) & 0x00FF00)) >> 8) & 0x00FF00;
    return rb | g;
}

inline Color BlendLcd(Color dst, Color src, const std::uint8_t* rgb) {
    return Mix(src & 0xFF, dst & 0xFF, rgb[0]) | (Mix((src >> 8) & 0xFF, (dst >> 8) & 0xFF, rgb[1]) << 8) |
           (Mix((src >> 16) & 0xFF, (dst >> 16) & 0xFF, rgb[2]) << 16);
}

// A rectangle given in text space — u along the run from its reference point, v across the cell
// from the side the glyph tops face — turned into screen pixels for a quarter turn.
Rect CellToScreen(int quarter, Point ref, int u0, int u1, int v0, int v1) {
    // The ends swap in turned runs so that left stays below right and top below bottom. With
    // quarter 1 and ref (100, 200), u 0 … 30 and v 0 … 10 become {100, 170, 110, 200}.
    switch (quarter) {
    case 1:
        return {ref.x + v0, ref.y - u1, ref.x + v1, ref.y - u0};
    case 2:
        return {ref.x - u1, ref.y - v1, ref.x - u0, ref.y - v0};
    case 3:
        return {ref.x - v1, ref.y + u0, ref.x - v0, ref.y + u1};
    default:
        return {ref.x + u0, ref.y + v0, ref.x + u1, ref.y + v1};
    }
}

// The pen position on the baseline, `u` pixels along the run.
Point BaselinePoint(int quarter, Point ref, int u, int ascent) {
    // The baseline is the line v = ascent of CellToScreen's space. Both switches must agree on the
    // directions, or glyphs would leave their background cell.
    switch (quarter) {
    case 1:
        return {ref.x + ascent, ref.y - u};
    case 2:
        return {ref.x - u, ref.y - ascent};
    case 3:
        return {ref.x - ascent, ref.y + u};
    default:
        return {ref.x + u, ref.y + ascent};
    }
}

// Adds a glyph's box to a run's boxes, joined with the one before when both have the same extent
// across the run and touch or overlap along it.
void AddBox(std::vector<Rect>& boxes, const Rect& box, int quarter) {
    // Comparing with the last box is enough because a run's glyphs arrive in order. Either end may
    // grow, since at quarter 2 the run moves left and at quarter 1 upwards.
    if (!boxes.empty()) {
        Rect& last = boxes.back();
        if (quarter % 2 == 0 && last.top == box.top && last.bottom == box.bottom && box.left <= last.right &&
            box.right >= last.left) {
            last.left = std::min(last.left, box.left);
            last.right = std::max(last.right, box.right);
            return;
        }
        if (quarter % 2 == 1 && last.left == box.left && last.right == box.right && box.top <= last.bottom &&
            box.bottom >= last.top) {
            last.top = std::min(last.top, box.top);
            last.bottom = std::max(last.bottom, box.bottom);
            return;
        }
    }
    boxes.push_back(box);
}

// White sums to 765, so a grey of 127 (381) is black and one of 128 (384) is not.
inline bool MaskIsBlack(Color c) { return RedOf(c) + GreenOf(c) + BlueOf(c) < 384; }

}  // namespace

// The bounds are read once here, so a target that changes size needs a new Canvas.
Canvas::Canvas(Bitmap& target) : target_(&target), limit_(target.Bounds()), clip_(target.Bounds()) {}

Canvas Canvas::Child(const Rect& area) const {
    Canvas child = *this;
    child.origin_ = {origin_.x + area.left, origin_.y + area.top};
    // Taking the limit from the current clip, not from this canvas's limit, keeps the child inside
    // that clip even after it calls ResetClip.
    child.limit_ = clip_.Intersect(area.Offset(origin_.x, origin_.y));
    child.clip_ = child.limit_;
    return child;
}

// Cut against the limit and not the old clip, so a later call can widen the clip again. The result
// is in target coordinates: moving the origin afterwards does not move it.
void Canvas::SetClip(const Rect& clip) { clip_ = limit_.Intersect(clip.Offset(origin_.x, origin_.y)); }

void Canvas::ResetClip() { clip_ = limit_; }

Rect Canvas::Clip() const {
    return clip_.IsEmpty() ? Rect{} : clip_.Offset(-origin_.x, -origin_.y);
}

void Canvas::FillTargetRect(Rect rect, Color color) {
    // This cut keeps the row pointers below inside the bitmap.
    rect = rect.Intersect(clip_);
    if (rect.IsEmpty()) {
        return;
    }
    color &= 0xFFFFFF;
    const std::size_t width = static_cast<std::size_t>(rect.Width());
    if (rect.left == 0 && width == static_cast<std::size_t>(target_->Width())) {
        // Whole rows are one run of memory.
        FillPixels(target_->Row(rect.top), width * rect.Height(), color);
        return;
    }
    for (int y = rect.top; y < rect.bottom; ++y) {
        Color* row = target_->Row(y) + rect.left;
        if (width < 64) {
            std::fill(row, row + width, color);
        } else {
            FillPixels(row, width, color);
        }
    }
}

void Canvas::FillRect(const Rect& rect, Color color) { FillTargetRect(rect.Offset(origin_.x, origin_.y), color); }

void Canvas::FrameRect(const Rect& rect, Color color, int width) {
    if (rect.IsEmpty() || width <= 0) {
        return;
    }
    // A width larger than the rectangle is cut to it. For a 10×4 rectangle and width 3, the top
    // bar takes rows 0 … 2, the bottom bar rows 1 … 3, and the side bars, from row 3 to row 1, are
    // empty.
    const int w = std::min({width, rect.Width(), rect.Height()});
    FillRect({rect.left, rect.top, rect.right, rect.top + w}, color);
    FillRect({rect.left, rect.bottom - w, rect.right, rect.bottom}, color);
    FillRect({rect.left, rect.top + w, rect.left + w, rect.bottom - w}, color);
    FillRect({rect.right - w, rect.top + w, rect.right, rect.bottom - w}, color);
}

void Canvas::InvertRect(const Rect& rect) {
    const Rect r = rect.Offset(origin_.x, origin_.y).Intersect(clip_);
    for (int y = r.top; y < r.bottom; ++y) {
        Color* row = target_->Row(y);
        for (int x = r.left; x < r.right; ++x) {
            row[x] = ~row[x] & 0xFFFFFF;
        }
    }
}

void Canvas::BlendGlyph(const Glyph& glyph, int originX, int originY) {
    if (glyph.width <= 0 || glyph.height <= 0) {
        return;
    }
    // The glyph's offsets count from the pen on the baseline with y down, so top is negative for a
    // glyph that rises above it.
    const Rect box{originX + glyph.left, originY + glyph.top, originX + glyph.left + glyph.width,
                   originY + glyph.top + glyph.height};
    const Rect r = box.Intersect(clip_);
    if (r.IsEmpty()) {
        return;
    }
    const Color color = textColor_;
    for (int y = r.top; y < r.bottom; ++y) {
        Color* row = target_->Row(y);
        // Coverage is indexed from the uncut box, so a glyph cut at its top or left by the clip
        // keeps its remaining pixels in place.
        const std::uint8_t* cov = glyph.coverage.data() + static_cast<std::size_t>(y - box.top) * glyph.pitch;
        if (glyph.format == GlyphFormat::kGray) {
            // No tests for empty or full coverage: the blend gives exactly the destination or the
            // colour for those, and a loop without branches runs faster than one that guesses.
            const std::uint8_t* c = cov - box.left;
            for (int x = r.left; x < r.right; ++x) {
                row[x] = BlendGray(row[x], color, c[x]);
            }
        } else {
            for (int x = r.left; x < r.right; ++x) {
                const std::uint8_t* rgb = cov + 3 * (x - box.left);
                if ((rgb[0] | rgb[1] | rgb[2]) == 0) {
                    continue;
                }
                // The AND is 255 just when all three bytes are, so a pixel fully covered in one
                // channel alone is still blended.
                row[x] = (rgb[0] & rgb[1] & rgb[2]) == 255 ? color : BlendLcd(row[x], color, rgb);
            }
        }
    }
}

int Canvas::DrawText(const Font& font, Point reference, std::u16string_view text) {
    return DrawText(font, reference, text, {});
}

int Canvas::DrawText(const Font& font, Point reference, std::u16string_view text,
                     std::span<const std::int32_t> extra) {
    if (!font.IsValid()) {
        return 0;
    }
    // A list of the wrong length is dropped whole, so extra[i] below stays within it.
    if (!extra.empty() && extra.size() != text.size()) extra = {};
    const int quarter = font.Escapement() / 900;
    const Point ref{reference.x + origin_.x, reference.y + origin_.y};
    int total = font.Measure(text);
    for (const std::int32_t pixels : extra) total += pixels;
    const int cell = font.Height();
    // The whole cell is filled before the first glyph, because a glyph may reach into its
    // neighbour's part and a fill per character would wipe that off. Negative extras can bring the
    // total to 0 or less, which fills nothing.
    if (backgroundMode_ == BackgroundMode::kOpaque && total > 0) {
        FillTargetRect(CellToScreen(quarter, ref, 0, total, 0, cell), backColor_);
    }
    int u = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph& glyph = font.GlyphOf(text[i]);
        const Point pen = BaselinePoint(quarter, ref, u, font.Ascent());
        BlendGlyph(glyph, pen.x, pen.y);
        // This is the same cached advance that Measure summed, so u ends at total.
        u += glyph.advance + (extra.empty() ? 0 : extra[i]);
    }
    const LogFont& description = font.Description();
    if (total > 0 && description.underline) {
        // v counts from the top of the cell: ascent 12, position 2 and thickness 1 put the line on
        // row v = 14.
        const int v0 = font.Ascent() + font.UnderlinePosition();
        FillTargetRect(CellToScreen(quarter, ref, 0, total, v0, v0 + font.UnderlineThickness()), textColor_);
    }
    if (total > 0 && description.strikeOut) {
        const int v0 = font.Ascent() - font.StrikeOutPosition();
        FillTargetRect(CellToScreen(quarter, ref, 0, total, v0, v0 + font.UnderlineThickness()), textColor_);
    }
    return total;
}

Rect Canvas::TextBounds(const Font& font, Point reference, std::u16string_view text,
                        std::span<const std::int32_t> extra, std::vector<Rect>* boxes) const {
    if (!font.IsValid() || text.empty()) return {};
    if (!extra.empty() && extra.size() != text.size()) extra = {};
    const int quarter = font.Escapement() / 900;
    const int ascent = font.Ascent();
    // In text space: u along the run, v across the cell from the side the glyph tops face.
    int u0 = 0, u1 = 0, v0 = 0, v1 = font.Height();
    int u = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph& glyph = font.GlyphOf(text[i]);
        if (glyph.width > 0 && glyph.height > 0) {
            // The glyph's box on the screen, taken back into text space for the quarter turn.
            const Point pen = BaselinePoint(quarter, {0, 0}, u, ascent);
            const Rect box{pen.x + glyph.left, pen.y + glyph.top, pen.x + glyph.left + glyph.width,
                           pen.y + glyph.top + glyph.height};
            int a0, a1, b0, b1;
            // The inverse of CellToScreen for a reference of (0, 0). At quarter 1 the box {2, -9,
            // 8, -3} comes back as u 3 … 9 and v 2 … 8.
            switch (quarter) {
            case 1: a0 = -box.bottom, a1 = -box.top, b0 = box.left, b1 = box.right; break;
            case 2: a0 = -box.right, a1 = -box.left, b0 = -box.bottom, b1 = -box.top; break;
            case 3: a0 = box.top, a1 = box.bottom, b0 = -box.right, b1 = -box.left; break;
            default: a0 = box.left, a1 = box.right, b0 = box.top, b1 = box.bottom; break;
            }
            u0 = std::min(u0, a0);
            u1 = std::max(u1, a1);
            v0 = std::min(v0, b0);
            v1 = std::max(v1, b1);
            // The reference goes in without the origin, so the boxes are in canvas coordinates,
            // unlike the rectangles DrawText fills.
            if (boxes) AddBox(*boxes, CellToScreen(quarter, reference, a0, a1, b0, b1), quarter);
        }
        u += glyph.advance + (extra.empty() ? 0 : extra[i]);
    }
    // Trailing spaces and widened gaps have no glyph box, so the full advance is taken in here.
    u1 = std::max(u1, u);
    if (font.Description().underline) {
        const int under = ascent + font.UnderlinePosition();
        v0 = std::min(v0, under);
        v1 = std::max(v1, under + font.UnderlineThickness());
    }
    if (font.Description().strikeOut) {
        const int strike = ascent - font.StrikeOutPosition();
        v0 = std::min(v0, strike);
        v1 = std::max(v1, strike + font.UnderlineThickness());
    }
    return CellToScreen(quarter, reference, u0, u1, v0, v1);
}

void Canvas::CopyBitmap(const Bitmap& source, Point dest) { CopyBitmap(source, source.Bounds(), dest); }

void Canvas::CopyBitmap(const Bitmap& source, const Rect& sourceRect, Point dest) {
    const Rect src = sourceRect.Intersect(source.Bounds());
    if (src.IsEmpty()) {
        return;
    }
    // Source pixel (x, y) lands at (x + dx, y + dy); cutting the source at its edges moves nothing.
    const int dx = dest.x + origin_.x - sourceRect.left;
    const int dy = dest.y + origin_.y - sourceRect.top;
    // With origin 0, sourceRect.left −3 and dest.x 10 give dx = 13, so source column 0 lands on
    // column 13. Below, a target pixel finds its source by subtracting dx and dy.
    const Rect dst = src.Offset(dx, dy).Intersect(clip_);
    if (dst.IsEmpty()) {
        return;
    }
    const int width = dst.Width();
    if (&source == target_) {
        // Copying within one bitmap (scrolling): go in the order that reads every row before it
        // is overwritten; memmove handles the overlap within a row.
        const bool upwards = dy > 0;
        for (int i = 0; i < dst.Height(); ++i) {
            // Moving down by 2, row 5 is written to row 7, so row 7 must already have been copied
            // to row 9; hence the bottom row goes first. Moving up needs the opposite order.
            const int y = upwards ? dst.bottom - 1 - i : dst.top + i;
            std::memmove(target_->Row(y) + dst.left, source.Row(y - dy) + (dst.left - dx), sizeof(Color) * width);
        }
        return;
    }
    for (int y = dst.top; y < dst.bottom; ++y) {
        std::memcpy(target_->Row(y) + dst.left, source.Row(y - dy) + (dst.left - dx), sizeof(Color) * width);
    }
}

void Canvas::CopyMasked(const Bitmap& icon, const Bitmap& mask, Point dest) {
    CopyMasked(icon, mask, icon.Bounds(), dest);
}

void Canvas::CopyMasked(const Bitmap& icon, const Bitmap& mask, const Rect& sourceRect, Point dest) {
    // Cutting to both bitmaps keeps both row pointers valid when the mask is smaller than the
    // icon.
    const Rect src = sourceRect.Intersect(icon.Bounds()).Intersect(mask.Bounds());
    if (src.IsEmpty()) {
        return;
    }
    const int dx = dest.x + origin_.x - sourceRect.left;
    const int dy = dest.y + origin_.y - sourceRect.top;
    const Rect dst = src.Offset(dx, dy).Intersect(clip_);
    for (int y = dst.top; y < dst.bottom; ++y) {
        Color* row = target_->Row(y);
        const Color* iconRow = icon.Row(y - dy);
        const Color* maskRow = mask.Row(y - dy);
        for (int x = dst.left; x < dst.right; ++x) {
            if (MaskIsBlack(maskRow[x - dx])) {
                row[x] = iconRow[x - dx];
            }
        }
    }
}

void Canvas::Line(Point from, Point to, int penWidth, Color color) {
    const Point points[2] = {from, to};
    Polyline(points, penWidth, color);
}

void Canvas::Polyline(std::span<const Point> points, int penWidth, Color color) {
    const int w = std::max(1, penWidth);
    const int before = w / 2;
    // Written as i + 1 < size() because size() is unsigned and size() − 1 would wrap for an empty
    // list. Fewer than two points draw nothing.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        int x = points[i].x + origin_.x;
        int y = points[i].y + origin_.y;
        const int x1 = points[i + 1].x + origin_.x;
        const int y1 = points[i + 1].y + origin_.y;
        if (y == y1 || x == x1) {
            // Straight runs, which is nearly every line the reader draws, as one rectangle.
            const int sx = x <= x1 ? x : x1 + 1;
            // The last point is left out in either direction: from x = 10 to 0, sx is 1 and ex is
            // 11, so columns 1 to 10 are filled.
            const int ex = x <= x1 ? x1 : x + 1;
            const int sy = y <= y1 ? y : y1 + 1;
            const int ey = y <= y1 ? y1 : y + 1;
            if (y == y1 && x != x1) {
                FillTargetRect({sx, y - before, ex, y - before + w}, color);
            } else if (x == x1 && y != y1) {
                FillTargetRect({x - before, sy, x - before + w, ey}, color);
            }
            continue;
        }
        // Bresenham's walk, stamping the pen at every point but the last.
        const int dx = std::abs(x1 - x);
        const int dy = -std::abs(y1 - y);
        const int stepX = x < x1 ? 1 : -1;
        const int stepY = y < y1 ? 1 : -1;
        // dy is held negative, so one number weighs both axes. From (0, 0) to (3, 1) the error
        // starts at 2 and the pen stamps (0, 0), (1, 0) and (2, 1).
        int error = dx + dy;
        while (x != x1 || y != y1) {
            FillTargetRect({x - before, y - before, x - before + w, y - before + w}, color);
            // Both tests use the error from before the step, so one pass can move in x and y
            // together.
            const int e2 = 2 * error;
            if (e2 >= dy) {
                error += dy;
                x += stepX;
            }
            if (e2 <= dx) {
                error += dx;
                y += stepY;
            }
        }
    }
}

}  // namespace quillo::platform
