// The reader's Settings commands that run the dialogs of this folder: Font, Colors, Text and
// Status. Each runs its dialog over copies of the settings and copies them back on OK. The command
// table stops speech before each and lays the page out again after each, whatever the dialog's
// result, so a change shows at once and a Cancel still redraws the page.
#pragma once

#include "command/ReaderContext.h"
#include "settings/ParameterList.h"

namespace quillo {

// "Font": the text font without its rotation goes to the font dialog; on OK it becomes the text
// font, and the fonts and the width table are made again.
void ShowFontDialog(ReaderContext& context);

// "Colors": the colours, the current preset and the presets go to the colours dialog; on OK the
// four come back.
void ShowColors(ReaderContext& context);

// "Text" and "Status": the parameter list goes to the dialog; on OK it is applied, which makes a
// new fixed code page the book's. Going from a fixed code page to "Auto" with a book open detects the
// book's code page again, and a new orientation turns the fonts.
void ShowTextParams(ReaderContext& context);
void ShowStatusParams(ReaderContext& context);

// What OK in the Text or the Status dialog does with the edited list: the settings take it, then
// the book's code page is detected again and the fonts are turned, each when the list asks for it.
void ApplyParameterChoice(ReaderContext& context, const ParameterList& parameters);

}  // namespace quillo
