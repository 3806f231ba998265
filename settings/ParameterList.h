// ParameterList: the name/value list through which the text and status parameter dialogs see and
// change part of the settings. The reader window fills it from the settings before a dialog runs
// and applies it back when the dialog ends with OK; each dialog edits only its own names and
// passes the others through.
#pragma once

#include <array>
#include <map>

#include "settings/Settings.h"
#include "support/Strings.h"
#include "text/Book.h"

namespace quillo {

// Ordered by name; looking up an absent name with [] creates it with an empty value.
using ParameterList = std::map<WideString, WideString>;

// The names of the list, and the value texts they take. The dialogs show and write exactly these.
namespace parameter {
inline constexpr char16_t kJustify[] = u"Justify";
inline constexpr char16_t kHyphenate[] = u"Hyphenate";
inline constexpr char16_t kSmart[] = u"Smart";
inline constexpr char16_t kOrientation[] = u"Orientation";
inline constexpr char16_t kPane[] = u"Pane";
inline constexpr char16_t kTime[] = u"Time";
inline constexpr char16_t kPages[] = u"Pages";
inline constexpr char16_t kBattery[] = u"Battery";
inline constexpr char16_t kProgress[] = u"Progress";
inline constexpr char16_t kCodePage[] = u"Code page";
inline constexpr char16_t kMargins[] = u"Margins";

inline constexpr char16_t kYes[] = u"Yes";
inline constexpr char16_t kNo[] = u"No";
// The orientations 0 … 3 and the page displays 0 … 2, by position.
inline constexpr std::array<const char16_t*, 4> kOrientationValues = {u"0°", u"90°", u"180°", u"270°"};
inline constexpr std::array<const char16_t*, 3> kPagesValues = {u"No", u"Digits", u"Percent"};
inline constexpr char16_t kPagesDigits[] = u"Digits";
}  // namespace parameter

// The position of a value among kOrientationValues; -1 when it is none of them.
int OrientationIndexOf(const WideString& value);

// What applying the list leaves for the reader window to do.
struct ParameterListEffects {
    // The code page went from a fixed one to "Auto" while a book is open: detect the book's code
    // page again (the window's detection step, which may show a warning).
    bool detectBookCodePage = false;
    // The orientation changed: the fonts must be rotated before the page is laid out again.
    bool orientationChanged = false;
};

// Empties the list and sets the eleven names from the settings. "Orientation" is set only for an
// orientation of 0 … 3 and "Pages" only for a pagesMode of 0 … 2. "Margins" is the pixels the page
// has now: the chosen ones, or automaticMargins while the margins follow the screen.
void FillParameterList(const Settings& settings, ParameterList& list, std::int32_t automaticMargins = 0);

// Applies the list to the settings; a missing name reads as the empty text. A fixed code page is
// made the book's at once (open or not: the next book is read with it). "Margins" as it was filled
// changes nothing (automatic margins stay automatic); another number of pixels, up to
// kMaxMargins, becomes the margins; an empty text makes them automatic again; anything else, or
// no "Margins" at all, leaves them as they are.
ParameterListEffects ApplyParameterList(const ParameterList& list, Settings& settings, Book& book,
                                        std::int32_t automaticMargins = 0);

}  // namespace quillo
