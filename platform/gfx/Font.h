// Font: a logical font (LogFont) realised for drawing and measuring. Realising picks an installed
// face through fontconfig (the requested family, weight and slant, or the nearest substitute, and
// tells which), sizes it with FreeType and renders glyphs on demand into a cache that lives as long
// as the font. Advances are hinted whole pixels, so the width of a run is exactly the sum of the
// advances of its characters, whatever the rotation.
//
// A Font is a cheap handle: copies share the realised face and the glyph cache. It is used on the
// UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/LogFont.h"

namespace quillo::platform {

// How a glyph image stores its coverage.
enum class GlyphFormat : std::uint8_t {
    kGray,  // one byte per pixel, 0 (none) … 255 (full)
    kLcd,   // three bytes per pixel, red, green and blue coverage in screen order
};

// One rendered glyph, already turned to the font's escapement. The image's top-left pixel lies at
// (origin.x + left, origin.y + top), where origin is the pen position on the baseline in screen
// pixels (y down).
struct Glyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int pitch = 0;  // bytes from one row to the next
    GlyphFormat format = GlyphFormat::kGray;
    std::vector<std::uint8_t> coverage;
    int advance = 0;  // along the text direction, in whole pixels
};

// Pixel height for a height given in tenths of a point on a screen of `dpi` dots per inch:
// dpi × tenths / 720, integer division, negated (a character height).
int PointHeightToPixels(int tenthsOfPoint, int dpi);

class Font {
public:
    // An empty handle: not valid, every measurement is 0 and drawing with it draws nothing.
    Font();
    // Realises the description. The result is invalid only when no usable face is installed at all.
    explicit Font(const LogFont& description);
    // The point-size form: description.height holds tenths of a point and is converted with the
    // screen's dpi (PointHeightToPixels) before the font is realised. Description() then reports the
    // converted, negative height.
    static Font FromPointSize(const LogFont& description, int dpi);

    bool IsValid() const;

    // The description as realised: the one given, with the face name cut to LogFont::kMaxFaceName
    // units and, for FromPointSize, the converted height.
    const LogFont& Description() const;
    // True when the installed face is not the family asked for (fontconfig substituted it).
    bool Substituted() const;
    // The family of the face actually used, for example u"DejaVu Sans".
    std::u16string FamilyName() const;

    // The advance of one character in whole pixels, the same for every escapement. A character
    // without a glyph in the face measures as the face's missing-glyph box. Each UTF-16 unit counts
    // as one character: the reader's text lies wholly in the Basic Multilingual Plane.
    int Advance(char16_t ch) const;
    // The sum of the advances of the characters of the run.
    int Measure(std::u16string_view text) const;

    // Vertical metrics in whole pixels: ascent above the baseline, descent below it, and the cell
    // height (ascent + descent) that opaque text fills. InternalLeading is Height() minus the
    // character height.
    int Ascent() const;
    int Descent() const;
    int Height() const;
    int InternalLeading() const;
    // The character height in pixels (the em size): the negated description height for a negative
    // height, the cell height less the internal leading for a positive one.
    int CharHeight() const;

    // The escapement the font draws with, as one of 0, 900, 1800, 2700: an escapement in between is
    // rounded to the nearest quarter turn, since the page is only ever turned by whole quarters.
    int Escapement() const;

    // Underline (and strike-out) geometry below the baseline, in pixels, for the drawing layer.
    int UnderlinePosition() const;
    int UnderlineThickness() const;
    int StrikeOutPosition() const;

    // The rendered glyph of a character, from the cache (rendered on first use). Used by Canvas.
    // The reference stays valid as long as any copy of this Font lives.
    const Glyph& GlyphOf(char16_t ch) const;

    bool operator==(const Font& other) const { return impl_ == other.impl_; }

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace quillo::platform
