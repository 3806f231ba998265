#include "render/PageRenderer.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "layout/Justification.h"
#include "text/CodePage.h"

namespace quillo {
namespace {

using platform::Canvas;
using platform::Color;
using platform::Point;
using platform::Rect;

// The reference point of line i.
Point LineReference(int quarter, const PixelRect& r, std::int32_t pitch, std::int32_t i) {
    const std::int32_t step = i * pitch;
    switch (quarter) {
        case 1: return {r.left + step, r.bottom};
        case 2: return {r.right, r.bottom - step};
        case 3: return {r.right - step, r.top};
        default: return {r.left, r.top + step};
    }
}

// A reference point moved w pixels along the text direction.
Point AlongText(int quarter, Point p, int w) {
    switch (quarter) {
        case 1: return {p.x, p.y - w};
        case 2: return {p.x - w, p.y};
        case 3: return {p.x, p.y + w};
        default: return {p.x + w, p.y};
    }
}

// Draws the part of the line that shows the highlight [hs, he) over an opaque cell in inverse
// colours. The part runs from the first character whose offset lies in the range to the last, so
// a justification space or a hyphen between two matched characters is part of it.
void DrawHighlight(Canvas& canvas, const PageLinesInput& input, int quarter, const LayoutLine& line,
                   Point reference, std::u16string_view wide, std::span<const std::int32_t> extras) {
    const std::int32_t hs = input.page.highlightStart;
    const std::int32_t he = input.page.highlightEnd;
    const std::size_t count = std::min(line.offsets.size(), wide.size());
    std::size_t n = count;
    std::size_t m = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t offset = line.offsets[i];
        if (offset >= hs && offset < he) {
            if (n == count) n = i;
            m = i + 1;
        }
    }
    if (n == count) return;
    const int w = CharacterX(line, input.widths, n);
    const Color savedText = canvas.TextColor();
    const Color savedBack = canvas.BackColor();
    const platform::BackgroundMode savedMode = canvas.GetBackgroundMode();
    canvas.SetBackgroundMode(platform::BackgroundMode::kOpaque);
    canvas.SetBackColor(~input.backColor & 0xFFFFFF);
    canvas.SetTextColor(~input.textColor & 0xFFFFFF);
    // The gaps inside the run keep their justification, so the run covers exactly the characters
    // it is drawn over.
    canvas.DrawText(input.textFont, AlongText(quarter, reference, w), wide.substr(n, m - n),
                    extras.empty() ? extras : extras.subspan(n, m - n));
    canvas.SetBackgroundMode(savedMode);
    canvas.SetBackColor(savedBack);
    canvas.SetTextColor(savedText);
}

}  // namespace

void DrawPageLines(Canvas& canvas, const PageLinesInput& input) {
    const std::vector<LayoutLine>& lines = input.page.layout.lines;
    const std::int64_t shown = std::min<std::int64_t>(input.geometry.linesPerPage, static_cast<std::int64_t>(lines.size()));
    if (shown < 1) return;
    const int quarter = QuarterTurns(input.orientation);
    const bool highlight = input.page.HasHighlight();
    // A line fits the page width, so it nearly always fits these buffers, and a page is drawn
    // without the heap; a longer one is converted into strings of its own.
    std::array<char16_t, 512> units;
    std::array<std::int32_t, 512> gapPixels;
    WideString longLine;
    std::vector<std::int32_t> longGaps;
    for (std::int32_t i = 0; i < shown; ++i) {
        const LayoutLine& line = lines[static_cast<std::size_t>(i)];
        std::u16string_view wide;
        if (line.text.size() <= units.size()) {
            for (std::size_t k = 0; k < line.text.size(); ++k) units[k] = WorkingCharToWide(line.text[k]);
            wide = {units.data(), line.text.size()};
        } else {
            longLine = WorkingToWide(line.text);
            wide = longLine;
        }
        const Point reference = LineReference(quarter, input.geometry.textRect, input.geometry.linePitch, i);
        std::span<const std::int32_t> spread;
        if (line.spread > 0 && wide.size() == line.text.size()) {
            if (line.text.size() <= gapPixels.size()) {
                const std::span<std::int32_t> extras(gapPixels.data(), line.text.size());
                GapExtras(line, extras);
                spread = extras;
            } else {
                GapExtras(line, longGaps);
                spread = longGaps;
            }
        }
        canvas.DrawText(input.textFont, reference, wide, spread);
        if (highlight) DrawHighlight(canvas, input, quarter, line, reference, wide, spread);
    }
}

Rect Paint(Canvas& window, const PaintInput& input, bool& statusOnlyRepaint) {
    const Rect& client = input.clientRect;
    if (client.IsEmpty()) {
        statusOnlyRepaint = false;
        return {};
    }
    // The window's canvas draws into its frame, which reaches the screen only when it is put
    // together after the paint, so the page is drawn straight into it, clipped to the client area.
    Canvas canvas = window;
    canvas.SetClip(client);
    canvas.SetBackgroundMode(platform::BackgroundMode::kTransparent);

    if (statusOnlyRepaint) {
        statusOnlyRepaint = false;
        // The strip's tiles cover the whole strip, so the old status goes under them.
        const std::optional<Rect> strip = DrawStatusBar(canvas, client, input.status);
        return strip ? strip->Intersect(client) : Rect{};
    }

    canvas.SetTextColor(input.page.textColor);
    canvas.SetBackColor(input.page.backColor);
    canvas.FillRect(client, input.page.backColor);
    DrawStatusBar(canvas, client, input.status);
    DrawPageLines(canvas, input.page);
    return client;
}

}  // namespace quillo
