#include "platform/gfx/Bitmap.h"

#include <sys/mman.h>

#include <cstring>
#include <new>

namespace quillo::platform {

namespace {

// Huge pages are 2 MB on the machines the reader runs on; smaller images are left to the heap.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

void* AllocatePixels(std::size_t bytes) {
    if (bytes < kHugePage) return ::operator new(bytes);
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* pixels = ::operator new(rounded, std::align_val_t{kHugePage});
    // Only advice: where the system has no huge pages to give, the pixels stay on small ones.
    madvise(pixels, rounded, MADV_HUGEPAGE);
    return pixels;
}

void FreePixels(void* pixels, std::size_t bytes) {
    if (bytes < kHugePage) {
        ::operator delete(pixels);
        return;
    }
    ::operator delete(pixels, std::align_val_t{kHugePage});
}

void FillPixels(Color* pixels, std::size_t count, Color color) {
    if (count == 0) {
        return;
    }
    if (color == 0) {
        std::memset(pixels, 0, count * sizeof(Color));
        return;
    }
    // A short run by hand, then doubling copies: memcpy moves memory many times faster than a
    // loop of single stores.
    std::size_t done = std::min<std::size_t>(count, 64);
    std::fill(pixels, pixels + done, color);
    while (done < count) {
        const std::size_t n = std::min(done, count - done);
        std::memcpy(pixels + done, pixels, n * sizeof(Color));
        done += n;
    }
}

Bitmap::Bitmap(int width, int height, Color fill) : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    if (width_ == 0 || height_ == 0) {
        width_ = height_ = 0;
        return;
    }
    // The storage makes its pixels without a value, so every one is filled here.
    pixels_.resize(static_cast<std::size_t>(width_) * height_);
    FillPixels(pixels_.data(), pixels_.size(), fill & 0xFFFFFF);
}

void Bitmap::Reset(int width, int height, Color fill) {
    Resize(width, height);
    FillPixels(pixels_.data(), pixels_.size(), fill & 0xFFFFFF);
}

void Bitmap::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    const std::size_t count = static_cast<std::size_t>(width_) * height_;
    // A window dragged larger asks for a little more at every step: the pixels grow by half again
    // at a time, so that a drag does not make a new frame at every event.
    if (count > pixels_.capacity()) pixels_.reserve(std::max(count, pixels_.capacity() + pixels_.capacity() / 2));
    pixels_.resize(count);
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

void Bitmap::Fill(Color color) { FillPixels(pixels_.data(), pixels_.size(), color & 0xFFFFFF); }

}  // namespace quillo::platform
