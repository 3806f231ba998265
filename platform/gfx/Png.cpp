/*
 * Converts between Bitmap and PNG, in files or in memory, through libpng's simplified png_image
 * interface. Writing flattens the bitmap to packed RGB bytes, so no alpha is stored. Both readers
 * only begin the read, which parses the header, and leave the size check, decoding and blending to
 * FinishRead. Failures come back as false, an empty vector or nullopt.
 */
#include "platform/gfx/Png.h"

#include <png.h>

#include <cstring>

namespace quillo::platform {

namespace {

std::vector<std::uint8_t> ToRgb(const Bitmap& bitmap) {
    // The cast comes first so that the product is computed in size_t rather than int. The loop
    // below walks the pixels as one run, which relies on Data() having no gaps between rows.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(bitmap.Width()) * bitmap.Height() * 3);
    std::uint8_t* out = rgb.data();
    const Color* in = bitmap.Data();
    const std::size_t n = static_cast<std::size_t>(bitmap.Width()) * bitmap.Height();
    for (std::size_t i = 0; i < n; ++i) {
        *out++ = static_cast<std::uint8_t>(RedOf(in[i]));
        *out++ = static_cast<std::uint8_t>(GreenOf(in[i]));
        *out++ = static_cast<std::uint8_t>(BlueOf(in[i]));
    }
    return rgb;
}

png_image RgbImage(const Bitmap& bitmap) {
    png_image image;
    // libpng requires the record to be zeroed, with its opaque pointer null, and the version set
    // before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.Width());
    image.height = static_cast<png_uint_32>(bitmap.Height());
    image.format = PNG_FORMAT_RGB;
    return image;
}

// Finishes a read begun on `image`. Alpha is composited over white here, in the image's own
// sRGB values as image viewers do, rather than by libpng, which would blend in linear light.
std::optional<Bitmap> FinishRead(png_image& image) {
    // Set before PNG_IMAGE_SIZE is used, since the buffer size depends on the format: four bytes
    // per pixel here.
    image.format = PNG_FORMAT_RGBA;
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    // Each side may be at most 8192 pixels, which bounds the RGBA buffer at 256 MiB. The check
    // precedes the allocation because the size comes from the input.
    if (width <= 0 || height <= 0 || width > 1 << 13 || height > 1 << 13) {
        png_image_free(&image);
        return std::nullopt;
    }
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    Bitmap bitmap(width, height);
    const std::uint8_t* in = rgba.data();
    // Adding 127 rounds to the nearest value. Alpha 255 keeps the value and alpha 0 gives 255;
    // value 100 at alpha 128 gives 45312 / 255 = 177.
    const auto over = [](unsigned value, unsigned alpha) { return (value * alpha + 255 * (255 - alpha) + 127) / 255; };
    for (int y = 0; y < height; ++y) {
        Color* row = bitmap.Row(y);
        for (int x = 0; x < width; ++x, in += 4) {
            row[x] = Rgb(static_cast<int>(over(in[0], in[3])), static_cast<int>(over(in[1], in[3])),
                         static_cast<int>(over(in[2], in[3])));
        }
    }
    // A successful finish has already released libpng's state, so nothing is freed here.
    return bitmap;
}

}  // namespace

bool WritePng(const Bitmap& bitmap, const std::string& path) {
    if (bitmap.IsEmpty()) {
        return false;
    }
    const std::vector<std::uint8_t> rgb = ToRgb(bitmap);
    png_image image = RgbImage(bitmap);
    // The zero row stride tells libpng that the rows are packed, as ToRgb lays them out.
    const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0;
}

std::vector<std::uint8_t> EncodePng(const Bitmap& bitmap) {
    if (bitmap.IsEmpty()) {
        return {};
    }
    const std::vector<std::uint8_t> rgb = ToRgb(bitmap);
    png_image image = RgbImage(bitmap);
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call then does the
    // writing.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint8_t> bytes(size);
    const int ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr);
    png_image_free(&image);
    if (!ok) {
        return {};
    }
    // The second call sets size to the bytes actually written, so the vector is cut to that.
    bytes.resize(size);
    return bytes;
}

std::optional<Bitmap> ReadPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        png_image_free(&image);
        return std::nullopt;
    }
    return FinishRead(image);
}

std::optional<Bitmap> DecodePng(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        png_image_free(&image);
        return std::nullopt;
    }
    // libpng keeps reading from the caller's bytes during this call, so they must stay in place
    // until it returns.
    return FinishRead(image);
}

}  // namespace quillo::platform
