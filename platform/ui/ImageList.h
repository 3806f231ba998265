// ImageList: small icons of one size, each with its 1-bit mask, drawn by index (list views show
// them in their rows). Images come from ImageResource data: rows of palette characters.
#pragma once

#include <utility>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Resources.h"

namespace quillo::platform {

// The picture and its mask (black where the picture shows, white where it is transparent). A
// character missing from the palette counts as transparent; short rows are padded the same way.
std::pair<Bitmap, Bitmap> DecodeImage(const ImageResource& image);

class ImageList {
public:
    ImageList(int width, int height) : width_(width), height_(height) {}

    // Adds an image (cut or padded to the list's size); gives its index.
    int Add(const Bitmap& image, const Bitmap& mask);
    int Add(const ImageResource& image);
    int Count() const { return static_cast<int>(images_.size()); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Draws the image through its mask with its top-left corner at `at`; nothing for a bad index.
    void Draw(Canvas& canvas, int index, Point at) const;
    const Bitmap* Image(int index) const;

private:
    int width_;
    int height_;
    std::vector<std::pair<Bitmap, Bitmap>> images_;
};

}  // namespace quillo::platform
