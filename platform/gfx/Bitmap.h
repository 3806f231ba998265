// Bitmap: a 32-bit image in memory, the surface every drawing lands on (the screen, the off-screen
// page, icons loaded from resources). Each pixel holds its colour in the form the reader uses
// everywhere, 0x00BBGGRR, so a colour can be stored and compared without conversion. Geometry
// helpers shared by the drawing layer and the window system live here too.
#pragma once

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace quillo::platform {

// A colour as 0x00BBGGRR: red in the low byte. The top byte is ignored by every drawing call.
using Color = std::uint32_t;

constexpr Color Rgb(int red, int green, int blue) {
    return static_cast<Color>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// A rectangle of pixels: left and top inside, right and bottom just outside.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    constexpr Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // The common part of two rectangles; empty (all zero) when they do not meet.
    constexpr Rect Intersect(const Rect& o) const {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
        return r.IsEmpty() ? Rect{} : r;
    }
    bool operator==(const Rect&) const = default;
};

// Sets `count` pixels to one colour, much faster than a plain loop for long runs (a whole page).
void FillPixels(Color* pixels, std::size_t count, Color color);

// Pixel storage. A large image (the screen, a window's frame) is asked to lie on huge pages where
// the system offers them: drawing text on it walks down its rows, and with small pages every row
// or two is a page of its own for the processor's address translation, whose misses then cost a
// page turn more than the drawing does.
void* AllocatePixels(std::size_t bytes);
void FreePixels(void* pixels, std::size_t bytes);

template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocatePixels(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { FreePixels(p, n * sizeof(T)); }
    // Pixels made without a value are left as they are (Bitmap::Resize): a frame about to be drawn
    // whole need not be filled first.
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const PixelAllocator<U>&) const {
        return true;
    }
};

class Bitmap {
public:
    // An empty bitmap (0×0): every drawing call on it does nothing.
    Bitmap() = default;
    // A bitmap filled with one colour. Negative sizes count as 0.
    Bitmap(int width, int height, Color fill = kBlack);
    // A bitmap made from width×height pixels given row by row, top row first. When the vector is
    // too short the missing pixels are black; extra pixels are ignored.
    Bitmap(int width, int height, std::vector<Color> pixels);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ == 0 || height_ == 0; }
    Rect Bounds() const { return {0, 0, width_, height_}; }

    // The pixel at (x, y); black outside the bitmap.
    Color Pixel(int x, int y) const;
    // Sets one pixel; ignored outside the bitmap.
    void SetPixel(int x, int y, Color color);
    void Fill(Color color);
    // Gives the bitmap another size, every pixel the fill colour. The pixel storage is kept when it
    // is large enough, so a window resized back and forth does not allocate (and touch fresh
    // memory) on every step.
    void Reset(int width, int height, Color fill);
    // The same without the fill: the pixels are whatever the storage held until they are drawn,
    // for an image that is drawn whole at once (the screen after a resize, which the compositor
    // puts together again entirely).
    void Resize(int width, int height);

    // Direct access for the drawing layer and the backends: Width() pixels per row, no padding.
    Color* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const Color* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    Color* Data() { return pixels_.data(); }
    const Color* Data() const { return pixels_.data(); }

    bool operator==(const Bitmap&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color, PixelAllocator<Color>> pixels_;
};

}  // namespace quillo::platform
