// The status bar: a strip along the edge of the reader window that lies under the last text line
// in the current orientation. From the strip's far end backwards it shows a short text (battery
// charge, position in the book, clock), an icon when the page holds a bookmark, an icon when the
// book is marked as read, and a progress line filling the rest. Everything it shows comes in as
// plain values that the reader window gathers (the battery and the local time from the device);
// the text and every measurement are computed anew on each draw.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <optional>

#include "render/SpeechMark.h"
#include "render/StatusBitmaps.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Font.h"
#include "support/Strings.h"

namespace quillo {

// What the status text is made of.
struct StatusInfo {
    bool showBattery = true;
    std::int32_t pagesMode = 1;  // 0 none, 1 digits ("12/40"), 2 percent ("P:30%")
    bool showTime = true;

    // The battery charge in percent; any value outside 0 … 100 (the device gives 255) is unknown.
    int batteryPercent = 255;
    // PageIndex and PageCount of the page (-1 and 0 with no book open).
    std::int32_t pageIndex = -1;
    std::int32_t pageCount = 0;
    std::int32_t pageStart = 0;
    std::int32_t pageLength = 0;
    std::int32_t bookSize = 0;  // 0 with no book open
    // The local time.
    int hour = 0;
    int minute = 0;
};

// The battery, the position and the clock, each empty when switched off, joined by single spaces
// and, when anything is shown, with one space at each end: ' 87% 12/40 09:05 '.
WideString StatusText(const StatusInfo& info);
// The same text in a buffer of its own, which the status bar draws from at every paint without
// using the heap.
struct StatusChars {
    std::array<char16_t, 64> units{};
    std::size_t length = 0;
    std::u16string_view View() const { return {units.data(), length}; }
};
StatusChars StatusTextChars(const StatusInfo& info);

// Whether some bookmark offset lies on the page: pageStart <= k <= pageStart + pageLength - 1.
// Bookmarks is an ordered map keyed by book offset.
template <class Bookmarks>
bool PageHasBookmark(const Bookmarks& bookmarks, std::int32_t pageStart, std::int32_t pageLength) {
    const auto it = bookmarks.lower_bound(pageStart);
    return it != bookmarks.end() &&
           static_cast<std::int64_t>(it->first) <= static_cast<std::int64_t>(pageStart) + pageLength - 1;
}

// The colours of the status bar on a dark page, where the light strip of the bitmaps would glare:
// the strip a little lighter than the page, its text, marks and progress in the page's text
// colour, the rest of the progress line between the two.
struct StatusColors {
    platform::Color strip = 0;
    platform::Color text = 0;
    platform::Color track = 0;
    bool operator==(const StatusColors&) const = default;
};

// True for a page colour darker than middle grey (by its luminance, 0x00BBGGRR).
bool IsDarkColor(platform::Color color);
// A colour `share` (0 … 256) of the way from one colour to another.
platform::Color MixColors(platform::Color from, platform::Color to, int share);
// The status bar's colours for a page in these colours: nothing on a light page (the strip's own
// gradient and black), the dark scheme's on a dark one.
std::optional<StatusColors> SchemeStatusColors(platform::Color textColor, platform::Color backColor);

// What the status bar is drawn with and what it shows, besides the text.
struct StatusBarInput {
    StatusBarInput(const platform::Font& font, std::int32_t fontHeight, const StatusBitmaps& statusBitmaps)
        : statusFont(font), statusFontHeight(fontHeight), bitmaps(statusBitmaps) {}

    const platform::Font& statusFont;  // turned with the page
    std::int32_t statusFontHeight;     // its character height in pixels
    const StatusBitmaps& bitmaps;
    int orientation = 0;  // 0, 1, 2, 3; any other value counts as 0
    bool showPane = true;
    bool showProgress = true;
    bool pageHasBookmark = false;
    bool readMark = false;
    // Speech speaking or paused, shown after the read mark in the icons' way; the icons must be
    // made (in the strip's text colour) for a mark to show.
    SpeechMark speech = SpeechMark::kNone;
    const SpeechMarkIcons* speechIcons = nullptr;
    // The dark scheme's colours, or nothing for the strip's own.
    std::optional<StatusColors> colors;
    StatusInfo info;
};

// Draws the strip into the client rectangle's edge for the orientation and gives the rectangle it
// covers; with showPane off it draws nothing and gives nothing. The text is drawn in black (in the
// dark scheme's text colour when it has one); the canvas's text colour is as before afterwards.
std::optional<platform::Rect> DrawStatusBar(platform::Canvas& canvas, const platform::Rect& clientRect,
                                            const StatusBarInput& input);

}  // namespace quillo
