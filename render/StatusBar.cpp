#include "render/StatusBar.h"

#include <algorithm>
#include <cstdio>

#include "layout/PageGeometry.h"
#include "text/CodePage.h"

namespace quillo {
namespace {

using platform::Bitmap;
using platform::Canvas;
using platform::Point;
using platform::Rect;

constexpr platform::Color kProgressGrey = platform::Rgb(162, 162, 162);
constexpr int kProgressPen = 2;
constexpr int kGap = 3;  // between the items, and at both ends of the progress line

// Appends a part to the text being made in `out` after the unit kept for the leading space, with a
// space before it unless it is the first; an empty part adds nothing.
void Join(StatusChars& out, const char* part) {
    if (*part == '\0') return;
    if (out.length > 1 && out.length < out.units.size()) out.units[out.length++] = u' ';
    for (; *part != '\0' && out.length < out.units.size(); ++part) out.units[out.length++] = static_cast<char16_t>(*part);
}

// The share of the book before the page start, applied to a length in pixels and rounded down.
// Whole numbers keep it exact for books of any size; a single-precision fraction would be off by
// a pixel now and then for books beyond a few megabytes.
int ProgressLength(const StatusInfo& info, int span) {
    if (info.bookSize <= 0 || span <= 0) return 0;
    const std::int64_t start = std::clamp<std::int64_t>(info.pageStart, 0, info.bookSize);
    return static_cast<int>(start * span / info.bookSize);
}

// Copies of the strip bitmap along a horizontal edge from left to right, the last one cut at
// right.
void TileAcross(Canvas& canvas, const Bitmap& strip, int left, int right, int top) {
    if (strip.Width() <= 0) return;
    for (int x = left; x < right; x += strip.Width()) {
        canvas.CopyBitmap(strip, Rect{0, 0, std::min(strip.Width(), right - x), strip.Height()}, Point{x, top});
    }
}

// Copies of the strip bitmap down a vertical edge from top to bottom, the last one cut at bottom.
void TileDown(Canvas& canvas, const Bitmap& strip, int left, int top, int bottom) {
    if (strip.Height() <= 0) return;
    for (int y = top; y < bottom; y += strip.Height()) {
        canvas.CopyBitmap(strip, Rect{0, 0, strip.Width(), std::min(strip.Height(), bottom - y)}, Point{left, y});
    }
}

}  // namespace

StatusChars StatusTextChars(const StatusInfo& info) {
    // Every part is ASCII, so the text is made without a conversion and without the heap.
    char buffer[32];
    StatusChars text;
    text.length = 1;  // the space at the start, put there once something is shown
    if (info.showBattery) {
        if (info.batteryPercent >= 0 && info.batteryPercent <= 100) {
            std::snprintf(buffer, sizeof buffer, "%i%%", info.batteryPercent);
        } else {
            std::snprintf(buffer, sizeof buffer, "??%%");
        }
        Join(text, buffer);
    }
    if (info.pagesMode == 1) {
        std::snprintf(buffer, sizeof buffer, "%i/%i", info.pageIndex + 1, info.pageCount);
        Join(text, buffer);
    } else if (info.pagesMode == 2) {
        // The share of the book up to the page's end, rounded down. Whole numbers keep the last
        // page at 100% for every book size: single precision loses that already for books of
        // some 700 KB, whose product with 100 it cannot hold exactly.
        std::int64_t percent = 0;
        if (info.bookSize > 0) {
            percent = (static_cast<std::int64_t>(info.pageStart) + info.pageLength) * 100 / info.bookSize;
        }
        std::snprintf(buffer, sizeof buffer, "P:%lli%%", static_cast<long long>(percent));
        Join(text, buffer);
    }
    if (info.showTime) {
        std::snprintf(buffer, sizeof buffer, "%.2i:%.2i", info.hour, info.minute);
        Join(text, buffer);
    }
    if (text.length == 1) return {};
    text.units[0] = u' ';
    if (text.length < text.units.size()) text.units[text.length++] = u' ';
    return text;
}

WideString StatusText(const StatusInfo& info) { return WideString(StatusTextChars(info).View()); }

bool IsDarkColor(platform::Color color) {
    const int r = static_cast<int>(color & 0xFF);
    const int g = static_cast<int>((color >> 8) & 0xFF);
    const int b = static_cast<int>((color >> 16) & 0xFF);
    return 299 * r + 587 * g + 114 * b < 128 * 1000;
}

platform::Color MixColors(platform::Color from, platform::Color to, int share) {
    const auto channel = [&](int shift) {
        const int a = static_cast<int>((from >> shift) & 0xFF);
        const int b = static_cast<int>((to >> shift) & 0xFF);
        return static_cast<platform::Color>(a + (b - a) * share / 256) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

std::optional<StatusColors> SchemeStatusColors(platform::Color textColor, platform::Color backColor) {
    textColor &= 0xFFFFFF;
    backColor &= 0xFFFFFF;
    if (!IsDarkColor(backColor)) return std::nullopt;
    return StatusColors{MixColors(backColor, textColor, 36), textColor, MixColors(backColor, textColor, 100)};
}

std::optional<Rect> DrawStatusBar(Canvas& canvas, const Rect& clientRect, const StatusBarInput& input) {
    if (!input.showPane) return std::nullopt;
    const int orientation = QuarterTurns(input.orientation);
    const Rect& r = clientRect;
    const Bitmap& strip = input.bitmaps.Strip(orientation);
    const int bmW = strip.Width();
    const int bmH = strip.Height();
    const int fh = input.statusFontHeight;
    const StatusChars chars = StatusTextChars(input.info);
    const std::u16string_view text = chars.View();
    const int tw = input.statusFont.Measure(text);

    const platform::Color ink = input.colors ? input.colors->text : platform::kBlack;
    const platform::Color track = input.colors ? input.colors->track : kProgressGrey;
    auto drawText = [&](Point reference) {
        if (text.empty()) return;
        const platform::Color saved = canvas.TextColor();
        canvas.SetTextColor(ink);
        canvas.DrawText(input.statusFont, reference, text);
        canvas.SetTextColor(saved);
    };
    // The strip along an edge: the bitmap's copies, or the dark scheme's plain colour.
    auto tileAcross = [&](int left, int right, int top) {
        if (input.colors) {
            canvas.FillRect({left, top, right, top + bmH}, input.colors->strip);
        } else {
            TileAcross(canvas, strip, left, right, top);
        }
    };
    auto tileDown = [&](int left, int top, int bottom) {
        if (input.colors) {
            canvas.FillRect({left, top, left + bmW, bottom}, input.colors->strip);
        } else {
            TileDown(canvas, strip, left, top, bottom);
        }
    };
    // The icons in their order: the bookmark, the read mark, then the speech mark.
    const bool speechShown = input.speech != SpeechMark::kNone && input.speechIcons && input.speechIcons->IsMade();
    constexpr int kIcons = 3;
    StatusIcon icons[kIcons] = {input.bitmaps.Bookmark(orientation), input.bitmaps.Readmark(orientation),
                                speechShown ? input.speechIcons->Icon(input.speech, orientation)
                                            : input.bitmaps.Readmark(orientation)};
    const bool shown[kIcons] = {input.pageHasBookmark, input.readMark, speechShown};

    Rect stripRect;
    switch (orientation) {
        case 0: {  // along the bottom; items from the right end leftwards
            tileAcross(r.left, r.right, r.bottom - bmH);
            stripRect = {r.left, r.bottom - bmH, r.right, r.bottom};
            int f = r.right;
            if (!text.empty()) {
                drawText({r.right - tw, r.bottom - (bmH - fh) / 2 - fh - 2});
                f = r.right - tw;
            }
            for (int i = 0; i < kIcons; ++i) {
                if (!shown[i]) continue;
                const int iw = icons[i].icon.Width();
                const int ih = icons[i].icon.Height();
                f -= kGap;
                canvas.CopyMasked(icons[i].icon, icons[i].mask, Point{f - iw, r.bottom - (bmH - ih) / 2 - ih});
                f -= iw;
            }
            const int span = f - r.left - 2 * kGap;
            if (input.showProgress && span > 0) {
                const int y = r.bottom - bmH / 2;
                canvas.Line({r.left + kGap, y}, {f - kGap, y}, kProgressPen, track);
                canvas.Line({r.left + kGap, y}, {r.left + kGap + ProgressLength(input.info, span), y}, kProgressPen,
                            ink);
            }
            break;
        }
        case 1: {  // along the right edge; items from the top downwards
            tileDown(r.right - bmW, r.top, r.bottom);
            stripRect = {r.right - bmW, r.top, r.right, r.bottom};
            int e = r.top;
            if (!text.empty()) {
                drawText({r.right - (bmW - fh) / 2 - fh - 2, r.top + tw});
                e = r.top + tw;
            }
            for (int i = 0; i < kIcons; ++i) {
                if (!shown[i]) continue;
                const int iw = icons[i].icon.Width();
                const int ih = icons[i].icon.Height();
                canvas.CopyMasked(icons[i].icon, icons[i].mask, Point{r.right - (bmW - iw) / 2 - iw, e + kGap});
                e += ih + kGap;
            }
            const int span = r.bottom - e - 2 * kGap;
            if (input.showProgress && span > 0) {
                const int x = r.right - bmW / 2;
                canvas.Line({x, r.bottom - kGap}, {x, e + kGap}, kProgressPen, track);
                canvas.Line({x, r.bottom - kGap}, {x, r.bottom - kGap - ProgressLength(input.info, span)}, kProgressPen,
                            ink);
            }
            break;
        }
        case 2: {  // along the top; items from the left end rightwards
            tileAcross(r.left, r.right, r.top);
            stripRect = {r.left, r.top, r.right, r.top + bmH};
            int e = r.left;
            if (!text.empty()) {
                drawText({r.left + tw, r.top + fh + (bmH - fh) / 2 + 2});
                e = r.left + tw;
            }
            for (int i = 0; i < kIcons; ++i) {
                if (!shown[i]) continue;
                const int iw = icons[i].icon.Width();
                const int ih = icons[i].icon.Height();
                canvas.CopyMasked(icons[i].icon, icons[i].mask, Point{e + kGap, r.top + (bmH - ih) / 2});
                e += iw + kGap;
            }
            const int span = r.right - e - 2 * kGap;
            if (input.showProgress && span > 0) {
                const int y = r.top + bmH / 2;
                canvas.Line({r.right - kGap, y}, {e + kGap, y}, kProgressPen, track);
                canvas.Line({r.right - kGap, y}, {r.right - kGap - ProgressLength(input.info, span), y}, kProgressPen,
                            ink);
            }
            break;
        }
        default: {  // 3: along the left edge; items from the bottom upwards
            tileDown(r.left, r.top, r.bottom);
            stripRect = {r.left, r.top, r.left + bmW, r.bottom};
            int e = r.bottom;
            if (!text.empty()) {
                drawText({r.left + fh + (bmW - fh) / 2 + 2, r.bottom - tw});
                e = r.bottom - tw;
            }
            for (int i = 0; i < kIcons; ++i) {
                if (!shown[i]) continue;
                const int iw = icons[i].icon.Width();
                const int ih = icons[i].icon.Height();
                canvas.CopyMasked(icons[i].icon, icons[i].mask, Point{r.left + (bmW - iw) / 2, e - ih - kGap});
                e -= ih + kGap;
            }
            const int span = e - r.top - 2 * kGap;
            if (input.showProgress && span > 0) {
                const int x = r.left + bmW / 2;
                canvas.Line({x, r.top + kGap}, {x, e - kGap}, kProgressPen, track);
                canvas.Line({x, r.top + kGap}, {x, r.top + kGap + ProgressLength(input.info, span)}, kProgressPen,
                            ink);
            }
            break;
        }
    }
    return stripRect;
}

}  // namespace quillo
