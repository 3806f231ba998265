/*
 * Opens a face that matches a requested description, works out its pixel metrics and supplies
 * advances and rendered glyphs through a cache filled on demand. The constructor does the
 * matching, sizing and choice of transform; later calls read the metrics or go through the cache
 * entry of a character. Measuring and rendering share one FreeType face with a single glyph slot
 * and a single transform, so even const calls change state, and calls on one font must come one at
 * a time.
 */
#include "platform/gfx/Font.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/gfx/FontLibrary.h"

#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

namespace quillo::platform {

namespace {

// Leaving out embedded bitmaps keeps glyphs as outlines, which the emboldening and turning for
// Render work on.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP;

// The character drawn for a UTF-16 unit. A surrogate is no character of its own: alone it is a
// byte of a file name that was not UTF-8 (NativePath), shown as the replacement character.
FT_ULong ShownCharacter(char16_t ch) { return ch >= 0xD800 && ch <= 0xDFFF ? 0xFFFD : ch; }
// The slant given to an upright face asked to be italic; the same as FreeType's own synthesis.
constexpr FT_Fixed kObliqueShear = 0x0366A;

// The value counts 64ths of a pixel; adding 32 rounds to the nearest, so 100 (about 1.56 pixels)
// gives 2.
int RoundPixels(FT_Pos value26_6) { return static_cast<int>((value26_6 + 32) >> 6); }

int RoundScaled(long fontUnits, FT_Fixed scale) {
    return RoundPixels(FT_MulFix(fontUnits, scale));
}

// A quarter turn (0 … 3) for an escapement in tenths of a degree, rounded to the nearest.
int QuarterOf(int escapement) {
    // The remainder keeps the sign, so −900 has to be lifted to 2700, which is quarter 3. The last
    // % 4 brings 3500 back to 0, since (3500 + 450) / 900 is 4.
    int e = escapement % 3600;
    if (e < 0) {
        e += 3600;
    }
    return ((e + 450) / 900) % 4;
}

// What is cached for one character. An advance of −1 means not loaded yet; `rendered` is separate
// so that measuring text does not have to render it.
struct CacheEntry {
    int advance = -1;
    bool rendered = false;
    Glyph glyph;
};
using CachePage = std::array<CacheEntry, 256>;

}  // namespace

// Holds the open face and what was derived from it. The face reads the font file straight from
// `bytes` and belongs to `library`, so both must outlive it; the destructor body closes the face
// before the members are released.
struct Font::Impl {
    std::shared_ptr<detail::FontLibrary> library;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    FT_Face face = nullptr;
    LogFont description;
    detail::FaceMatch match;
    int quarter = 0;
    int ascent = 0;
    int descent = 0;
    int charHeight = 0;
    int underlinePosition = 1;
    int underlineThickness = 1;
    int strikeOutPosition = 0;
    FT_Pos emboldenStrength = 0;  // 26.6; 0 when the face is used as it is
    int emboldenAdvance = 0;
    FT_Render_Mode renderMode = FT_RENDER_MODE_NORMAL;
    FT_Matrix drawMatrix{0x10000, 0, 0, 0x10000};
    bool drawTransformSet = false;
    std::array<std::unique_ptr<CachePage>, 256> pages;
    Glyph empty;

    ~Impl() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
    }

    CacheEntry& Entry(char16_t ch) {
        // 0x0416 is entry 0x16 of page 4. Pages are made on first use and stay in place, so
        // references to entries hold as long as this object lives.
        std::unique_ptr<CachePage>& page = pages[ch >> 8];
        if (!page) {
            page = std::make_unique<CachePage>();
        }
        return (*page)[ch & 0xFF];
    }

    // Switches the face between drawing and measuring. FreeType applies the transform to the
    // advance too, so measuring needs it off: at a quarter turn advance.x would be 0. The flag
    // must match the face's real state, so transforms have to be set through here.
    void UseTransform(bool forDrawing) {
        if (forDrawing == drawTransformSet) {
            return;
        }
        FT_Set_Transform(face, forDrawing ? &drawMatrix : nullptr, nullptr);
        drawTransformSet = forDrawing;
    }

    // Gives the unturned advance in whole pixels, or 0 when the glyph cannot be loaded. A
    // character without an advance, such as a combining mark, gets no extra width from
    // emboldening.
    int LoadAdvance(char16_t ch) {
        UseTransform(false);
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, ShownCharacter(ch)), kLoadFlags) != 0) {
            return 0;
        }
        // Hinted advances are whole pixels already; rounding only guards fonts that are not hinted.
        return RoundPixels(face->glyph->advance.x) + (face->glyph->advance.x != 0 ? emboldenAdvance : 0);
    }

    // Copies the coverage out of the face's glyph slot, which the next load overwrites. After a
    // failure GlyphOf still marks the entry rendered, so the attempt is not repeated.
    void Render(char16_t ch, Glyph& glyph) {
        UseTransform(true);
        FT_GlyphSlot slot = face->glyph;
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, ShownCharacter(ch)), kLoadFlags) != 0) {
            return;
        }
        if (emboldenStrength > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Outline_Embolden(&slot->outline, emboldenStrength);
        }
        if (FT_Render_Glyph(slot, renderMode) != 0) {
            return;
        }
        const FT_Bitmap& bm = slot->bitmap;
        glyph.left = slot->bitmap_left;
        // FreeType counts bitmap_top upwards from the baseline, the canvas counts y down: 9
        // becomes −9.
        glyph.top = -slot->bitmap_top;
        glyph.height = static_cast<int>(bm.rows);
        const unsigned char* src = bm.buffer;
        const int srcPitch = bm.pitch;
        if (src == nullptr || bm.rows == 0 || bm.width == 0) {
            glyph.width = glyph.height = 0;
            return;
        }
        switch (bm.pixel_mode) {
        case FT_PIXEL_MODE_LCD:
            glyph.format = GlyphFormat::kLcd;
            // An LCD bitmap is three bytes wide per pixel: a width of 21 is 7 pixels.
            glyph.width = static_cast<int>(bm.width / 3);
            glyph.pitch = glyph.width * 3;
            break;
        case FT_PIXEL_MODE_GRAY:
        case FT_PIXEL_MODE_MONO:
            glyph.format = GlyphFormat::kGray;
            glyph.width = static_cast<int>(bm.width);
            glyph.pitch = glyph.width;
            break;
        default:
            glyph.width = glyph.height = 0;
            return;
        }
        glyph.coverage.assign(static_cast<std::size_t>(glyph.pitch) * glyph.height, 0);
        for (int y = 0; y < glyph.height; ++y) {
            const unsigned char* in = srcPitch >= 0 ? src + static_cast<std::ptrdiff_t>(y) * srcPitch
                                                    : src + static_cast<std::ptrdiff_t>(glyph.height - 1 - y) * -srcPitch;
            std::uint8_t* out = glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.pitch;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                for (int x = 0; x < glyph.width; ++x) {
                    // Eight pixels share a byte, the leftmost in the high bit: x = 10 tests 0x20
                    // of byte 1. Widened to 0 or 255, the pixels can go through the grey blend.
                    out[x] = (in[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                }
            } else {
                std::copy(in, in + glyph.pitch, out);
            }
        }
    }
};

// The minus sign marks an em height rather than a cell height. 9 points (90) at 96 dpi give −(8640
// / 720) = −12; fractions are cut off, so 10 points give −13.
int PointHeightToPixels(int tenthsOfPoint, int dpi) { return -(dpi * tenthsOfPoint / 720); }

Font::Font() = default;

// Builds in a local Impl and hands it to impl_ as the last step, so a return on the way leaves the
// font invalid and the Impl closes any face it opened.
Font::Font(const LogFont& requested) {
    auto library = detail::FontLibrary::Get();
    if (!library) {
        return;
    }
    LogFont description = requested;
    if (description.faceName.size() > static_cast<std::size_t>(LogFont::kMaxFaceName)) {
        description.faceName.resize(LogFont::kMaxFaceName);
    }
    std::optional<detail::FaceMatch> match = library->Match(description.faceName, description.weight, description.italic);
    if (!match) {
        return;
    }
    auto bytes = library->FileBytes(match->file);
    if (!bytes) {
        return;
    }
    auto impl = std::make_shared<Impl>();
    impl->library = library;
    impl->bytes = bytes;
    impl->description = description;
    impl->match = *match;
    if (FT_New_Memory_Face(library->Handle(), bytes->data(), static_cast<FT_Long>(bytes->size()), match->index,
                           &impl->face) != 0) {
        impl->face = nullptr;
        return;
    }
    FT_Face face = impl->face;
    if (!FT_IS_SCALABLE(face)) {
        return;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);

    // The vertical extent of the cell: the Windows metrics of the OS/2 table where the face has
    // them (they cover every glyph, which is what the cell must hold), else the horizontal header's.
    long cellAscent = face->ascender;
    // FreeType's descender is negative below the baseline; negated, both parts are distances that
    // can be added.
    long cellDescent = -face->descender;
    long strikeUnits = face->units_per_EM / 4;
    long strikeSizeUnits = face->underline_thickness;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 != nullptr && os2->version != 0xFFFF) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            cellAscent = os2->usWinAscent;
            cellDescent = os2->usWinDescent;
        }
        strikeUnits = os2->yStrikeoutPosition;
        strikeSizeUnits = os2->yStrikeoutSize;
    }
    // Keeps the division below from meeting a zero or negative cell. An em of 1000 units is split
    // into 800 and 200.
    if (cellAscent + cellDescent <= 0) {
        cellAscent = face->units_per_EM * 4 / 5;
        cellDescent = face->units_per_EM - cellAscent;
    }
    // A negative height is the em in pixels; a positive one the whole cell, which is scaled to fit.
    int ppem = 0;
    if (description.height < 0) {
        ppem = -description.height;
    } else if (description.height > 0) {
        // With an em of 2048 units and a cell of 1900 + 500, a height of 17 gives 17 · 2048 / 2400
        // = 14.5, rounded to 15.
        ppem = static_cast<int>(std::lround(static_cast<double>(description.height) * face->units_per_EM /
                                            static_cast<double>(cellAscent + cellDescent)));
    } else {
        // Zero asks for the default size: 13 pixels, which the page geometry also takes for it.
        ppem = -StockDialogFont().height;
    }
    ppem = std::clamp(ppem, 1, 2048);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) != 0) {
        return;
    }
    const FT_Fixed scale = face->size->metrics.y_scale;
    impl->charHeight = ppem;
    impl->ascent = std::max(1, RoundScaled(cellAscent, scale));
    impl->descent = std::max(0, RoundScaled(cellDescent, scale));
    // In that example the ascent rounds to 14 and the descent to 4, one pixel more than the 17
    // asked for, so the descent becomes 3.
    if (description.height > 0) {
        // The cell is what was asked for; any rounding difference goes to the descent.
        impl->descent = std::max(0, description.height - impl->ascent);
    }
    impl->underlineThickness = std::max(1, RoundScaled(face->underline_thickness, scale));
    // FreeType gives the middle of the underline, negative below the baseline; this is its top
    // edge as a distance down. Position −200 and thickness 100 give 150 units.
    impl->underlinePosition = std::max(1, RoundScaled(-face->underline_position - face->underline_thickness / 2, scale));
    // Lifts the line so that it ends inside the cell: with descent 3, thickness 1 and position 3,
    // the position becomes 2.
    if (impl->underlinePosition + impl->underlineThickness > impl->descent && impl->descent > impl->underlineThickness) {
        impl->underlinePosition = impl->descent - impl->underlineThickness;
    }
    impl->strikeOutPosition = RoundScaled(strikeUnits + strikeSizeUnits / 2, scale);

    if (match->embolden) {
        // One 24th of the em, in 64ths of a pixel, but at least half a pixel: 48 pixels give 128,
        // which is 2 pixels, and 10 pixels give 26, raised to 32.
        impl->emboldenStrength = std::max<FT_Pos>(32, static_cast<FT_Pos>(ppem) * 64 / 24);
        impl->emboldenAdvance = std::max(1, RoundPixels(impl->emboldenStrength));
    }
    switch (description.quality) {
    case 3:  // non-antialiased
        impl->renderMode = FT_RENDER_MODE_MONO;
        break;
    case LogFont::kClearTypeQuality:
    case 6:  // ClearType with natural widths: the widths are the hinted ones in every case
        impl->renderMode = FT_RENDER_MODE_LCD;
        break;
    default:
        impl->renderMode = FT_RENDER_MODE_NORMAL;
        break;
    }

    // From here on just the quarter counts: Escapement() reports it times 900, not the angle asked
    // for.
    impl->quarter = QuarterOf(description.escapement);
    static constexpr FT_Matrix kRotations[4] = {
        {0x10000, 0, 0, 0x10000},   // 0: text runs to the right
        {0, -0x10000, 0x10000, 0},  // 90: upwards, glyph tops to the left
        {-0x10000, 0, 0, -0x10000}, // 180: to the left, upside down
        {0, 0x10000, -0x10000, 0},  // 270: downwards, glyph tops to the right
    };
    // The shear moves a point to the right by about 0.21 of its height, so one 10 pixels above the
    // baseline shifts about 2 pixels.
    FT_Matrix matrix = {0x10000, match->oblique ? kObliqueShear : 0, 0, 0x10000};
    FT_Matrix rotation = kRotations[impl->quarter];
    FT_Matrix_Multiply(&rotation, &matrix);  // matrix = rotation × shear: slant first, then turn
    impl->drawMatrix = matrix;
    impl_ = std::move(impl);
}

Font Font::FromPointSize(const LogFont& description, int dpi) {
    LogFont converted = description;
    converted.height = PointHeightToPixels(description.height, dpi);
    return Font(converted);
}

bool Font::IsValid() const { return impl_ != nullptr; }

const LogFont& Font::Description() const {
    static const LogFont kNone{};
    return impl_ ? impl_->description : kNone;
}

bool Font::Substituted() const { return impl_ && impl_->match.substituted; }

std::u16string Font::FamilyName() const { return impl_ ? impl_->match.family : std::u16string(); }

int Font::Advance(char16_t ch) const {
    if (!impl_) {
        return 0;
    }
    CacheEntry& entry = impl_->Entry(ch);
    if (entry.advance < 0) {
        entry.advance = impl_->LoadAdvance(ch);
    }
    return entry.advance;
}

// Adds the advances unit by unit, without kerning. A surrogate pair counts as two replacement
// characters.
int Font::Measure(std::u16string_view text) const {
    int sum = 0;
    for (char16_t ch : text) {
        sum += Advance(ch);
    }
    return sum;
}

int Font::Ascent() const { return impl_ ? impl_->ascent : 0; }
int Font::Descent() const { return impl_ ? impl_->descent : 0; }
int Font::Height() const { return impl_ ? impl_->ascent + impl_->descent : 0; }
int Font::InternalLeading() const { return impl_ ? std::max(0, Height() - impl_->charHeight) : 0; }
int Font::CharHeight() const { return impl_ ? impl_->charHeight : 0; }
int Font::Escapement() const { return impl_ ? impl_->quarter * 900 : 0; }
int Font::UnderlinePosition() const { return impl_ ? impl_->underlinePosition : 0; }
int Font::UnderlineThickness() const { return impl_ ? impl_->underlineThickness : 0; }
int Font::StrikeOutPosition() const { return impl_ ? impl_->strikeOutPosition : 0; }

// Renders the character on first use and returns a reference into the cache. The advance comes
// from LoadAdvance because the drawing transform would turn it.
const Glyph& Font::GlyphOf(char16_t ch) const {
    if (!impl_) {
        static const Glyph kEmpty{};
        return kEmpty;
    }
    CacheEntry& entry = impl_->Entry(ch);
    if (!entry.rendered) {
        if (entry.advance < 0) {
            entry.advance = impl_->LoadAdvance(ch);
        }
        impl_->Render(ch, entry.glyph);
        entry.glyph.advance = entry.advance;
        entry.rendered = true;
    }
    return entry.glyph;
}

}  // namespace quillo::platform
