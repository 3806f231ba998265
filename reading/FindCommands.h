// The find commands of the reader window. "Start" asks for the text and the two options in the
// find dialog and searches from the first byte of the page on screen; "Next" goes on from the find
// cursor: from just past the last hit, or from the start of the page last turned to with Next page
// or Previous page. The text and the options are settings, so they survive a restart; the text is
// kept in small letters when capitals do not count.
#pragma once

#include "command/ReaderContext.h"
#include "settings/Settings.h"

namespace quillo {

inline constexpr char kEmptySearchMessage[] = "Empty search string can't be found";

// "Search string \"TEXT\" not found."
NarrowString NotFoundMessage(const NarrowString& text);

// The search text as the user sees it: as typed, capitals kept, while it is the stored search;
// the stored (possibly lower-cased) text otherwise, as after a restart.
const NarrowString& ShownFindText(const Settings& settings);

// One search step with the settings' text and options from the find cursor. On a hit the page that
// holds it is shown (laid out afresh at the hit when the page from the hit's word is too short to
// hold the whole match), the match highlighted, and the cursor moved one byte past the hit's
// start. False when nothing was found. A step that runs long shows the wait cursor and can be
// stopped with Back (SearchWait.h): it then leaves the page and the cursor as they were, and
// `stopped`, when given, is set.
bool SearchStep(ReaderContext& context, bool* stopped = nullptr);

// "Start": the find dialog, then the first step from the page start; tells the user when nothing
// was found (not when the user stopped the step). Cancel lays the page out again and searches
// nothing.
void FindStart(ReaderContext& context);

// "Next": the next step as the text and options stand; tells the user when nothing was found.
void FindNext(ReaderContext& context);

}  // namespace quillo
