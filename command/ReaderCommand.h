// ReaderCommand: one row of the reader window's command table. The window looks a menu command,
// a soft key or an action of the key map up by its id and runs the row: the speech stop first when
// the row asks for it, then the handler (none for a command without work of its own), then a new
// layout of the same page when the row asks for it, whatever the handler's outcome.
#pragma once

#include "command/ReaderContext.h"

namespace quillo {

using CommandHandler = void (*)(ReaderContext& context);

struct ReaderCommand {
    int id;
    bool stopsSpeech;
    CommandHandler handler;
    bool refresh;
};

}  // namespace quillo
