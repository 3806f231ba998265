/*
 * Paints two static controls, a text sample and an image. Preview can first offer the drawing to
 * its parent and otherwise uses its own colours, falling back to the theme's where none are set.
 * Icon centres its picture and enlarges it when there is room.
 */
#include "platform/ui/Preview.h"

#include <algorithm>

#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"

namespace quillo::platform {

void Preview::SetColors(Color text, Color background) {
    // Keeps the three colour bytes and drops the top one.
    textColor_ = text & 0xFFFFFF;
    backColor_ = background & 0xFFFFFF;
    Invalidate(false);
}

void Preview::ResetColors() {
    textColor_.reset();
    backColor_.reset();
    Invalidate(false);
}

void Preview::Paint(Canvas& canvas) {
    const Rect client = ClientRect();
    if (HasStyle(kPreviewOwnerDraw) && Parent()) {
        DrawControlInfo info{Id(), this, &canvas, client};
        // info lives on the stack, so the parent may use it only while handling this message. An
        // answer of 0 falls through to the normal painting below.
        if (Parent()->Send(kMsgDrawControl, static_cast<std::uintptr_t>(Id()), DrawControlParam(info)) != 0) {
            return;
        }
    }
    canvas.FillRect(client, backColor_.value_or(theme::kWindow));
    const Font& font = GetFont();
    canvas.SetBackgroundMode(BackgroundMode::kTransparent);
    // A disabled preview is gray even when a text colour has been set.
    canvas.SetTextColor(IsEnabled() ? textColor_.value_or(theme::kText) : theme::kGrayText);
    // Centred across, from the top down: a text that begins with line breaks starts lower.
    int y = 0;
    for (const std::u16string& line : WrapText(font, Text(), client.Width())) {
        canvas.DrawText(font, {(client.Width() - font.Measure(line)) / 2, y}, line);
        y += font.Height();
    }
}

void Icon::SetImage(Bitmap image, Bitmap mask) {
    image_ = std::move(image);
    mask_ = std::move(mask);
    Invalidate(true);
}

void Icon::Paint(Canvas& canvas) {
    const Rect client = ClientRect();
    canvas.FillRect(client, theme::kWindow);
    if (image_.IsEmpty()) return;
    // On this screen, twice the pocket computer's, an icon shows at twice its size where it fits.
    const int scale = std::clamp(std::min(client.Width() / image_.Width(), client.Height() / image_.Height()), 1, 2);
    // A 32-pixel image gets scale 2 in a 64-pixel client and 1 in a 40-pixel one. In a 20-pixel
    // client the quotient 0 is raised to 1, and the offset of -6 lets it overhang evenly.
    if (scale == 1) {
        canvas.CopyMasked(image_, mask_, Point{(client.Width() - image_.Width()) / 2, (client.Height() - image_.Height()) / 2});
        return;
    }
    Bitmap picture(image_.Width() * scale, image_.Height() * scale);
    Bitmap mask(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            // Integer division turns each source pixel into a 2 by 2 block. The mask is read at
            // the same coordinates, so it has to cover the image's size.
            picture.SetPixel(x, y, image_.Pixel(x / scale, y / scale));
            mask.SetPixel(x, y, mask_.Pixel(x / scale, y / scale));
        }
    }
    canvas.CopyMasked(picture, mask, Point{(client.Width() - picture.Width()) / 2, (client.Height() - picture.Height()) / 2});
}

}  // namespace quillo::platform
