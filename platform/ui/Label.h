// Label: static text, left-aligned (or centred, or right-aligned by style), in the dialog font.
// Text wraps at word boundaries to the label's width and breaks at line feeds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Control.h"

namespace quillo::platform {

class Label final : public Control {
public:
    explicit Label(std::uint32_t style = 0) : Control(ControlKind::kLabel, style) {}

protected:
    void Paint(Canvas& canvas) override;
};

// Lays out text in lines that fit the width: words are kept whole where they fit, CR LF and LF
// break lines. Shared by labels, previews, read-only edits and message boxes.
std::vector<std::u16string> WrapText(const Font& font, std::u16string_view text, int width);

}  // namespace quillo::platform
