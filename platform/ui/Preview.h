// Preview: a static that shows a sample — centred text lines in a font and colours of the
// dialog's choosing (the font dialog's "Abc") — or, with kPreviewOwnerDraw, whatever the dialog
// paints when it gets kMsgDrawControl (the colour dialog's sample). Icon shows an image resource.
#pragma once

#include <optional>
#include <utility>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Control.h"

namespace quillo::platform {

// kMsgDrawControl's lParam: what to paint where. The dialog answers non-zero when it painted.
struct DrawControlInfo {
    int id = -1;
    Window* control = nullptr;
    Canvas* canvas = nullptr;
    Rect rect;
};

class Preview final : public Control {
public:
    explicit Preview(std::uint32_t style = 0) : Control(ControlKind::kPreview, style) {}

    void SetColors(Color text, Color background);
    void ResetColors();
    std::optional<Color> TextColorOverride() const { return textColor_; }
    std::optional<Color> BackColorOverride() const { return backColor_; }

protected:
    void Paint(Canvas& canvas) override;

private:
    std::optional<Color> textColor_;
    std::optional<Color> backColor_;
};

class Icon final : public Control {
public:
    explicit Icon(std::uint32_t style = 0) : Control(ControlKind::kIcon, style) {}
    void SetImage(Bitmap image, Bitmap mask);
    const Bitmap& Image() const { return image_; }

protected:
    void Paint(Canvas& canvas) override;

private:
    Bitmap image_;
    Bitmap mask_;
};

}  // namespace quillo::platform
