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

// Puts the page's background under the lines as they are drawn, going from the side of the first
// line towards the status bar, and only as far as the next line needs: each line goes onto pixels
// made ready just before, while they are still in the processor's cache. Every pixel is made
// ready before anything is drawn over it, and the lines go on in their order, so the frame comes
// out as if it had been filled whole first.
//
// With the ink of the frame's last paint at hand (PageInk) only that ink is filled over, the rest
// of the frame showing the background already; otherwise the whole area is filled.
class PageBackground {
public:
    PageBackground(Canvas& canvas, const Rect& area, int quarter, Color color, std::span<Rect> oldInk, bool wholeArea)
        : canvas_(canvas), area_(area), quarter_(quarter), color_(color), oldInk_(oldInk), wholeArea_(wholeArea) {
        done_ = Near(area);
        end_ = Far(area);
        // Ordered by where they begin along the way, so that they are filled in the order it
        // reaches them; the ink of one paint comes nearly in this order already.
        for (std::size_t i = 1; i < oldInk_.size(); ++i) {
            const Rect r = oldInk_[i];
            const int key = Near(r);
            std::size_t j = i;
            for (; j > 0 && Near(oldInk_[j - 1]) > key; --j) oldInk_[j] = oldInk_[j - 1];
            oldInk_[j] = r;
        }
    }

    // Makes the background ready under `ink`, and under everything before its far side.
    void Before(const Rect& ink) { ReadyTo(std::min(Far(ink), end_)); }
    void Finish() { ReadyTo(end_); }

private:
    // Positions along the way the lines follow each other, growing in that direction.
    int Near(const Rect& r) const {
        switch (quarter_) {
            case 1: return r.left;
            case 2: return -r.bottom;
            case 3: return -r.right;
            default: return r.top;
        }
    }
    int Far(const Rect& r) const {
        switch (quarter_) {
            case 1: return r.right;
            case 2: return -r.top;
            case 3: return -r.left;
            default: return r.bottom;
        }
    }
    // The part of the area between two positions.
    Rect Stretch(int from, int to) const {
        switch (quarter_) {
            case 1: return {from, area_.top, to, area_.bottom};
            case 2: return {area_.left, -to, area_.right, -from};
            case 3: return {-to, area_.top, -from, area_.bottom};
            default: return {area_.left, from, area_.right, to};
        }
    }

    void ReadyTo(int to) {
        if (to <= done_) return;
        if (wholeArea_) {
            canvas_.FillRect(Stretch(done_, to), color_);
        } else {
            // A rectangle that begins before `to` may lie under the coming line; one that begins
            // later lies beyond every line drawn so far, so filling it later covers none of them.
            for (; next_ < oldInk_.size() && Near(oldInk_[next_]) < to; ++next_) {
                canvas_.FillRect(oldInk_[next_].Intersect(area_), color_);
            }
        }
        done_ = to;
    }

    Canvas& canvas_;
    Rect area_;
    int quarter_;
    Color color_;
    std::span<Rect> oldInk_;
    bool wholeArea_;
    std::size_t next_ = 0;
    int done_;
    int end_;
};

// Draws the lines; with a background, it is made ready under each line first, and the ink every
// line leaves is added to `ink`.
void DrawLines(Canvas& canvas, const PageLinesInput& input, PageBackground* background, std::vector<Rect>* ink) {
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
        if (background) {
            const std::size_t first = ink ? ink->size() : 0;
            const Rect bounds = canvas.TextBounds(input.textFont, reference, wide, spread, ink);
            // The match's opaque cell lies inside the line's bounds, which stand for it.
            if (ink && highlight) {
                ink->resize(first);
                ink->push_back(bounds);
            }
            background->Before(bounds);
        }
        canvas.DrawText(input.textFont, reference, wide, spread);
        if (highlight) DrawHighlight(canvas, input, quarter, line, reference, wide, spread);
    }
}

}  // namespace

void DrawPageLines(Canvas& canvas, const PageLinesInput& input) { DrawLines(canvas, input, nullptr, nullptr); }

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
    const Color back = input.page.backColor & 0xFFFFFF;
    // The status bar lies beyond the text rectangle's far edge: that part is filled and the bar
    // drawn first, as on a frame filled whole, and the rest is made ready as the lines go on.
    const int quarter = QuarterTurns(input.page.orientation);
    Rect rest = client;
    if (input.status.showPane) {
        const PixelRect& text = input.page.geometry.textRect;
        Rect zone = client;
        switch (quarter) {
            case 1: zone.left = rest.right = std::clamp(text.right, client.left, client.right); break;
            case 2: zone.bottom = rest.top = std::clamp(text.top, client.top, client.bottom); break;
            case 3: zone.right = rest.left = std::clamp(text.left, client.left, client.right); break;
            default: zone.top = rest.bottom = std::clamp(text.bottom, client.top, client.bottom); break;
        }
        canvas.FillRect(zone, back);
        DrawStatusBar(canvas, client, input.status);
    }
    PageInk* ink = input.ink;
    const PageInk::Frame frame{window.Target().Data(), window.Target().Width(), window.Target().Height(),
                               window.Origin(), client, back};
    const bool known = ink && ink->valid && ink->frame == frame;
    if (ink) ink->next.clear();
    PageBackground background(canvas, rest, quarter, back, known ? std::span<Rect>(ink->rects) : std::span<Rect>(),
                              !known);
    DrawLines(canvas, input.page, &background, ink ? &ink->next : nullptr);
    background.Finish();
    if (ink) {
        ink->rects.swap(ink->next);
        ink->frame = frame;
        ink->valid = true;
    }
    return client;
}

}  // namespace quillo
