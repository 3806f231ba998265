#include "platform/gfx/Bitmap.h"

namespace quillo::platform {

Bitmap::Bitmap(int width, int height, Color fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, fill & 0xFFFFFF) {
    if (width_ == 0 || height_ == 0) {
        width_ = height_ = 0;
        pixels_.clear();
    }
}

Bitmap::Bitmap(int width, int height, std::vector<Color> pixels) : Bitmap(width, height, kBlack) {
    const std::size_t n = std::min(pixels.size(), pixels_.size());
    for (std::size_t i = 0; i < n; ++i) {
        pixels_[i] = pixels[i] & 0xFFFFFF;
    }
}

Color Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return kBlack;
    }
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Bitmap::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    pixels_[static_cast<std::size_t>(y) * width_ + x] = color & 0xFFFFFF;
}

void Bitmap::Fill(Color color) { std::fill(pixels_.begin(), pixels_.end(), color & 0xFFFFFF); }

}  // namespace quillo::platform
