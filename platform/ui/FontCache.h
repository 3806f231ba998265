// The window system's fonts: the shell's font (StockDialogFont) and its bold form, for bars,
// menus, message boxes and dialogs, and every other font a window asks for by description, each
// realised once and kept for the life of the window system.
#pragma once

#include <deque>
#include <utility>

#include "platform/gfx/Font.h"
#include "platform/gfx/LogFont.h"

namespace quillo::platform {

class FontCache {
public:
    FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    const Font& SystemFont() const { return systemFont_; }
    const Font& BoldSystemFont() const { return boldFont_; }
    const Font& GetFont(const LogFont& description);

private:
    Font systemFont_;
    Font boldFont_;
    // A deque, so that the fonts handed out stay where they are as more are made.
    std::deque<std::pair<LogFont, Font>> fonts_;
};

}  // namespace quillo::platform
