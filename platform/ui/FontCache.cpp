/*
 * Turns font descriptions into fonts, searching those already made first, so that equal
 * descriptions share one Font.
 */
#include "platform/ui/FontCache.h"

namespace quillo::platform {

namespace {

LogFont BoldStockFont() {
    LogFont font = StockDialogFont();
    // Only the weight changes, so the bold font otherwise matches the system font.
    font.weight = LogFont::kBoldWeight;
    return font;
}

}  // namespace

FontCache::FontCache() : systemFont_(StockDialogFont()), boldFont_(BoldStockFont()) {}

const Font& FontCache::GetFont(const LogFont& description) {
    for (const auto& [key, font] : fonts_) {
        if (key == description) return font;
    }
    fonts_.emplace_back(description, Font(description));
    return fonts_.back().second;
}

}  // namespace quillo::platform
