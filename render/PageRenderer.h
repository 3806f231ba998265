// Page rendering: draws the shown page into the reader window. The lines of the page go in the
// text font and colours, in one of four orientations, with the find match in inverse colours; the
// status bar goes along its edge. Everything is drawn straight into the window's frame, which the
// window system puts on the screen only after the paint, so a page turn never shows half a page.
//
// The reader window's paint handler gathers its state into a PaintInput and calls Paint with the
// canvas of its client area; nothing here keeps anything between paints.
#pragma once

#include <cstdint>
#include <vector>

#include "layout/CharWidthTable.h"
#include "layout/Page.h"
#include "layout/PageGeometry.h"
#include "render/StatusBar.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Font.h"

namespace quillo {

// What the page lines are drawn from.
struct PageLinesInput {
    const Page& page;
    PageGeometry geometry;  // the text rectangle, the line pitch and linesPerPage
    int orientation = 0;    // 0, 1, 2, 3; any other value counts as 0
    const platform::Font& textFont;  // turned for the orientation
    const CharWidthTable& widths;    // of the text font, to place the find highlight
    platform::Color textColor = platform::kBlack;
    platform::Color backColor = platform::kWhite;
};

// Draws the first min(linesPerPage, lines of the layout) lines, each from its reference point (the
// start of its text cell at the side the glyph tops face), the lines following each other one
// pitch apart: downwards from the top-left corner of the text rectangle for 0 degrees, rightwards
// from its bottom-left for 90, upwards from its bottom-right for 180 and leftwards from its
// top-right for 270. Lines are drawn in the canvas's text colour and background mode.
//
// The characters of a line whose offsets lie in the page's highlight, from the first to the last
// of them, are drawn again over an opaque cell in the complements of the text and background
// colours; a match running over several lines is drawn on each of them. The canvas's colours and
// background mode are as before afterwards.
void DrawPageLines(platform::Canvas& canvas, const PageLinesInput& input);

// Where the last complete paint of a window's frame drew the page's lines: every glyph's box (boxes
// side by side joined) and, on a line with the find match, the whole line; outside them and the
// status bar's side the frame shows the page's background. The next complete paint fills only
// these again instead of the whole frame, which on a large screen is most of a page turn's cost.
// The window keeps one for its frame and forgets it when something else draws there.
struct PageInk {
    // What the rectangles were drawn on: the frame's pixels, size and canvas origin, the client
    // area and the background colour. A paint on any other takes the frame as unknown.
    struct Frame {
        const void* pixels = nullptr;
        int width = 0;
        int height = 0;
        platform::Point origin;
        platform::Rect client;
        platform::Color back = 0;
        bool operator==(const Frame&) const = default;
    };

    // The next complete paint fills the whole client area.
    void Forget() { valid = false; }
    // Something drawn over the page after its paint (the read-along mark), in the canvas's
    // coordinates: the next complete paint fills it too.
    void Add(const platform::Rect& rect) {
        if (!rect.IsEmpty()) rects.push_back(rect);
    }

    bool valid = false;
    Frame frame;
    std::vector<platform::Rect> rects;
    std::vector<platform::Rect> next;  // the paint's own list, kept for its storage
};

struct PaintInput {
    platform::Rect clientRect;  // the window's client area, where the canvas's (0, 0) lies at its left/top
    PageLinesInput page;
    StatusBarInput status;
    // The frame's ink from its last paint, brought up to date by this one; none: the whole client
    // area is filled.
    PageInk* ink = nullptr;
};

// The window's paint, clipped to the client area. A full repaint fills the client area with the
// background colour and draws the status bar and the page lines over it; with the frame's ink
// known (PaintInput::ink) it fills only that ink and the status bar's side, and the frame comes out
// the same. With statusOnlyRepaint
// set only the status bar is drawn again, over its own strip (nothing when the status bar is
// hidden); the flag is then cleared. Gives the rectangle drawn, empty when nothing was.
platform::Rect Paint(platform::Canvas& window, const PaintInput& input, bool& statusOnlyRepaint);

}  // namespace quillo
