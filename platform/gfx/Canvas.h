// Canvas: draws into a Bitmap — rectangles, text runs in a Font, bitmap copies, masked icons and
// polylines. It keeps a little state the way a painter does: the text and background colours, the
// background mode for text, an origin added to every coordinate and a clip rectangle nothing is
// drawn outside of. Child() gives a canvas for a part of the target (a control inside a dialog)
// with its own origin and a narrower clip, leaving this one untouched.
//
// Coordinates are pixels, x to the right and y down. A Canvas is a light object that refers to its
// target; the target must outlive it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Font.h"

namespace quillo::platform {

enum class BackgroundMode {
    kTransparent,  // text draws its glyphs only
    kOpaque,       // text first fills its cell with the background colour
};

class Canvas {
public:
    // A canvas over the whole target: origin (0, 0), clip = the target's bounds; text colour black,
    // background colour white, transparent background.
    explicit Canvas(Bitmap& target);

    Bitmap& Target() const { return *target_; }

    // A canvas for the area `area` (in this canvas's coordinates): its origin is the area's top-left
    // corner and its clip is the area within this canvas's clip. Colours and mode are copied.
    Canvas Child(const Rect& area) const;

    // The origin: the target pixel that coordinate (0, 0) names.
    void SetOrigin(Point origin) { origin_ = origin; }
    Point Origin() const { return origin_; }
    // Restricts drawing to `clip` (in this canvas's coordinates). The clip never reaches beyond the
    // area the canvas was made for (the target's bounds, or the area given to Child).
    void SetClip(const Rect& clip);
    // Drawing is allowed on the whole area the canvas was made for again.
    void ResetClip();
    // The clip in this canvas's coordinates.
    Rect Clip() const;

    void SetTextColor(Color color) { textColor_ = color & 0xFFFFFF; }
    Color TextColor() const { return textColor_; }
    void SetBackColor(Color color) { backColor_ = color & 0xFFFFFF; }
    Color BackColor() const { return backColor_; }
    void SetBackgroundMode(BackgroundMode mode) { backgroundMode_ = mode; }
    BackgroundMode GetBackgroundMode() const { return backgroundMode_; }

    // Fills the rectangle with one colour.
    void FillRect(const Rect& rect, Color color);
    // Draws the outline of the rectangle, `width` pixels thick, inside it.
    void FrameRect(const Rect& rect, Color color, int width = 1);
    // Replaces every pixel of the rectangle by its complement (the selection and caret look).
    void InvertRect(const Rect& rect);

    // Draws a UTF-16 run in the font, in the text colour. `reference` is the start of the run's text
    // cell, on the side the glyph tops face: for escapement 0 the cell's top-left corner; for 900
    // (text running upwards) its bottom-left; for 1800 (upside down, running leftwards) its
    // bottom-right; for 2700 (running downwards) its top-right. In opaque mode the whole cell
    // (Measure(text) along the text direction, the font's Height() across it) is first filled with
    // the background colour. Underline and strike-out follow the font. Returns the run's advance.
    int DrawText(const Font& font, Point reference, std::u16string_view text);
    // The same with extra[i] pixels added after the advance of character i (a justified line's
    // widened gaps); the cell, underline and strike-out run over the widened run. extra must be as
    // long as text, or empty for none.
    int DrawText(const Font& font, Point reference, std::u16string_view text, std::span<const std::int32_t> extra);
    // The rectangle, in this canvas's coordinates and not cut by the clip, that DrawText with the same
    // arguments may change: the text cell of the (widened) run and every glyph's box, which may
    // reach past the cell (accents, descenders, a slanted face). Empty for an invalid font or an
    // empty run. With `boxes`, the glyphs' boxes are added to it too, in the order of the run, two
    // boxes side by side of the same extent across the run joined into one.
    Rect TextBounds(const Font& font, Point reference, std::u16string_view text,
                    std::span<const std::int32_t> extra = {}, std::vector<Rect>* boxes = nullptr) const;
    // The advance of one character and of a run; the same as Font::Advance and Font::Measure.
    static int MeasureChar(const Font& font, char16_t ch) { return font.Advance(ch); }
    static int MeasureText(const Font& font, std::u16string_view text) { return font.Measure(text); }

    // Copies the source bitmap with its top-left corner at `dest`.
    void CopyBitmap(const Bitmap& source, Point dest);
    // Copies the part `sourceRect` of the source (cut to the source's bounds) to `dest`.
    void CopyBitmap(const Bitmap& source, const Rect& sourceRect, Point dest);
    // Copies an icon through a 1-bit mask of the same size: where the mask is black the icon's pixel
    // is copied, where it is white the destination is kept. A mask pixel counts as black when its
    // brightness (red + green + blue) is below half; parts of the icon outside the mask keep the
    // destination.
    void CopyMasked(const Bitmap& icon, const Bitmap& mask, Point dest);
    void CopyMasked(const Bitmap& icon, const Bitmap& mask, const Rect& sourceRect, Point dest);

    // Draws straight segments joining the points in order with a square pen `penWidth` pixels wide
    // (at least 1). Like a pen on the pocket computer, each segment stops short of its last point,
    // so a two-point line from (0, y) to (10, y) covers x = 0 … 9. The pen covers, across a
    // segment, the offsets −penWidth/2 … −penWidth/2 + penWidth − 1 from it: a 2-pixel horizontal
    // line at y covers rows y − 1 and y.
    void Polyline(std::span<const Point> points, int penWidth, Color color);
    void Line(Point from, Point to, int penWidth, Color color);

private:
    void BlendGlyph(const Glyph& glyph, int originX, int originY);
    void FillTargetRect(Rect rect, Color color);

    Bitmap* target_;
    Point origin_{};
    Rect limit_{};  // in target coordinates: what the clip may never exceed
    Rect clip_{};   // in target coordinates
    Color textColor_ = kBlack;
    Color backColor_ = kWhite;
    BackgroundMode backgroundMode_ = BackgroundMode::kTransparent;
};

}  // namespace quillo::platform
