#include "render/ReadAlongMark.h"

#include <algorithm>
#include <string_view>

#include "layout/Justification.h"

namespace quillo {
namespace {

using platform::Color;
using platform::Point;
using platform::Rect;

platform::Rect ToRect(const PixelRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// The rectangle of line i between `from` and `to` pixels along it, a line pitch across, in the
// page's orientation: lines run rightwards and follow downwards at 0 degrees, run upwards and
// follow rightwards at 90, run leftwards and follow upwards at 180, run downwards and follow
// leftwards at 270.
Rect LineSpan(int quarter, const PixelRect& text, std::int32_t pitch, std::int32_t i, int from, int to) {
    const int across = i * pitch;
    switch (quarter) {
        case 1: return {text.left + across, text.bottom - to, text.left + across + pitch, text.bottom - from};
        case 2: return {text.right - to, text.bottom - across - pitch, text.right - from, text.bottom - across};
        case 3: return {text.right - across - pitch, text.top + from, text.right - across, text.top + to};
        default: return {text.left + from, text.top + across, text.left + to, text.top + across + pitch};
    }
}

std::int32_t ShownLines(const PageLinesInput& page) {
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(page.geometry.linesPerPage, static_cast<std::int64_t>(page.page.layout.lines.size())));
}

struct LinePiece {
    std::int32_t line;
    Rect rect;
};

std::vector<LinePiece> Pieces(const PageLinesInput& page, MarkRange range) {
    std::vector<LinePiece> pieces;
    if (range.IsEmpty()) return pieces;
    const int quarter = QuarterTurns(page.orientation);
    const Rect text = ToRect(page.geometry.textRect);
    const std::int32_t shown = ShownLines(page);
    for (std::int32_t i = 0; i < shown; ++i) {
        const LayoutLine& line = page.page.layout.lines[static_cast<std::size_t>(i)];
        const std::size_t count = std::min(line.offsets.size(), line.text.size());
        std::size_t first = count;
        std::size_t last = 0;
        for (std::size_t c = 0; c < count; ++c) {
            const std::int32_t offset = line.offsets[c];
            if (offset < range.start || offset >= range.end) continue;
            if (first == count) first = c;
            last = c + 1;
        }
        if (first == count) continue;
        // Where the characters are drawn: a justified line's widened gaps included.
        const int from = CharacterX(line, page.widths, first) - kReadAlongPad;
        const int to = CharacterX(line, page.widths, last) + kReadAlongPad;
        const Rect rect = LineSpan(quarter, page.geometry.textRect, page.geometry.linePitch, i, from, to).Intersect(text);
        if (!rect.IsEmpty()) pieces.push_back({i, rect});
    }
    return pieces;
}

Rect Union(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

Color ReadAlongColor(Color text, Color back) {
    Color mixed = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int t = static_cast<int>((text >> shift) & 0xFF);
        const int b = static_cast<int>((back >> shift) & 0xFF);
        // A fifth of the way, rounded half away from the background.
        const int delta = t - b;
        const int step = delta >= 0 ? (delta + 2) / 5 : -((-delta + 2) / 5);
        mixed |= static_cast<Color>(b + step) << shift;
    }
    return mixed;
}

std::vector<Rect> ReadAlongRects(const PageLinesInput& page, MarkRange range) {
    std::vector<Rect> rects;
    for (const LinePiece& piece : Pieces(page, range)) rects.push_back(piece.rect);
    return rects;
}

void DrawReadAlongBands(platform::Canvas& canvas, const PageLinesInput& page, MarkRange range) {
    const Color band = ReadAlongColor(page.textColor, page.backColor);
    for (const LinePiece& piece : Pieces(page, range)) canvas.FillRect(piece.rect, band);
}

std::vector<Rect> MoveReadAlongMark(platform::Canvas& window, const PageLinesInput& page, MarkRange before,
                                    MarkRange now) {
    std::vector<Rect> repainted;
    if (before == now) return repainted;
    // One rectangle per line: where the old and the new word share a line (the usual step to the
    // next word), the one rectangle covers both and the space between.
    std::vector<LinePiece> changed = Pieces(page, before);
    for (const LinePiece& piece : Pieces(page, now)) {
        auto same = std::find_if(changed.begin(), changed.end(), [&](const LinePiece& p) { return p.line == piece.line; });
        if (same != changed.end()) {
            same->rect = Union(same->rect, piece.rect);
        } else {
            changed.push_back(piece);
        }
    }
    // A step from a word broken over two lines to one broken over the next two touches three
    // lines: the two rectangles whose union adds least are joined, so a move repaints two at most.
    while (changed.size() > 2) {
        std::size_t bestA = 0, bestB = 1;
        long long bestCost = -1;
        for (std::size_t a = 0; a < changed.size(); ++a) {
            for (std::size_t b = a + 1; b < changed.size(); ++b) {
                const Rect u = Union(changed[a].rect, changed[b].rect);
                const long long cost = 1LL * u.Width() * u.Height() - 1LL * changed[a].rect.Width() * changed[a].rect.Height() -
                                       1LL * changed[b].rect.Width() * changed[b].rect.Height();
                if (bestCost < 0 || cost < bestCost) {
                    bestCost = cost;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        changed[bestA].rect = Union(changed[bestA].rect, changed[bestB].rect);
        changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
    const Color savedText = window.TextColor();
    const Color savedBack = window.BackColor();
    const platform::BackgroundMode savedMode = window.GetBackgroundMode();
    const Rect savedClip = window.Clip();
    window.SetTextColor(page.textColor);
    window.SetBackColor(page.backColor);
    window.SetBackgroundMode(platform::BackgroundMode::kTransparent);
    for (const LinePiece& piece : changed) {
        window.SetClip(piece.rect);
        window.FillRect(piece.rect, page.backColor);
        DrawReadAlongBands(window, page, now);
        // Every line is drawn again under the clip, so that the parts of a neighbouring line's
        // glyphs that reach into the rectangle come back too.
        DrawPageLines(window, page);
        repainted.push_back(piece.rect);
    }
    window.SetClip(savedClip);
    window.SetBackgroundMode(savedMode);
    window.SetBackColor(savedBack);
    window.SetTextColor(savedText);
    return repainted;
}

std::optional<std::int32_t> PageOffsetAt(const PageLinesInput& page, Point point) {
    const int quarter = QuarterTurns(page.orientation);
    std::vector<std::int32_t> extras;
    const std::int32_t shown = ShownLines(page);
    for (std::int32_t i = 0; i < shown; ++i) {
        const LayoutLine& line = page.page.layout.lines[static_cast<std::size_t>(i)];
        const std::size_t count = std::min(line.offsets.size(), line.text.size());
        // A justified line's gaps are wider by their share of its spread, as drawn.
        GapExtras(line, extras);
        int along = 0;
        for (std::size_t c = 0; c < count; ++c) {
            const int width = page.widths.Width(static_cast<std::uint8_t>(line.text[c])) + extras[c];
            const Rect cell = LineSpan(quarter, page.geometry.textRect, page.geometry.linePitch, i, along, along + width);
            if (cell.Contains(point.x, point.y)) return line.offsets[c];
            along += width;
        }
    }
    return std::nullopt;
}

}  // namespace quillo
