// The "Voice" command of the Settings menu: the voice settings dialog on copies of the speech
// settings, and after Ok the speech binding made again from what the user chose. The command
// table stops speech before it and lays the page out again after it.
#pragma once

#include "command/ReaderContext.h"

namespace quillo {

extern const char kCantCreateEngineMessage[];  // "Can't create TTS!!!"

// The language the shown page is written in, as a bare subtag for ordering the voices: "ru" when
// it has at least as many Cyrillic letters as Latin ones, "en" when Latin ones are more, empty for
// a page without letters or without a book.
NarrowString PageLanguage(const Page& page);

void VoiceCommand(ReaderContext& context);

}  // namespace quillo
