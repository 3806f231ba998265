/*
 * Decodes character pictures into a color bitmap and a mask, and keeps such pairs at one fixed
 * size for drawing by index. Resource images pass through DecodeImage and then the bitmap form of
 * Add, so both kinds are fitted to size in one place. Images are only appended, so an index keeps
 * its image.
 */
#include "platform/ui/ImageList.h"

namespace quillo::platform {

std::pair<Bitmap, Bitmap> DecodeImage(const ImageResource& image) {
    Bitmap picture(image.width, image.height, kWhite);
    Bitmap mask(image.width, image.height, kWhite);
    for (int y = 0; y < image.height && y < static_cast<int>(image.rows.size()); ++y) {
        const std::string_view row = image.rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < image.width && x < static_cast<int>(row.size()); ++x) {
            for (const PaletteEntry& entry : image.palette) {
                if (entry.symbol != row[static_cast<std::size_t>(x)]) continue;
                if (!entry.transparent) {
                    picture.SetPixel(x, y, entry.color);
                    mask.SetPixel(x, y, kBlack);
                }
                // The first palette entry for a symbol wins.
                break;
            }
        }
    }
    return {std::move(picture), std::move(mask)};
}

int ImageList::Add(const Bitmap& image, const Bitmap& mask) {
    Bitmap picture(width_, height_, kWhite);
    // Starts white, so the part a smaller mask does not cover stays transparent.
    Bitmap cut(width_, height_, kWhite);
    Canvas(picture).CopyBitmap(image, Point{0, 0});
    Canvas(cut).CopyBitmap(mask, Point{0, 0});
    images_.emplace_back(std::move(picture), std::move(cut));
    return Count() - 1;
}

int ImageList::Add(const ImageResource& image) {
    auto [picture, mask] = DecodeImage(image);
    return Add(picture, mask);
}

void ImageList::Draw(Canvas& canvas, int index, Point at) const {
    if (index < 0 || index >= Count()) return;
    const auto& [picture, mask] = images_[static_cast<std::size_t>(index)];
    canvas.CopyMasked(picture, mask, at);
}

const Bitmap* ImageList::Image(int index) const {
    // The pointer leads into images_, so a later Add may invalidate it.
    return index >= 0 && index < Count() ? &images_[static_cast<std::size_t>(index)].first : nullptr;
}

}  // namespace quillo::platform
