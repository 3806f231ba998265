// PNG files: screenshots of the screen for tests, automation and documentation, and images read
// back for test fixtures and resources. Paths are native (UTF-8) file names.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap.h"

namespace quillo::platform {

// Writes an 8-bit RGB PNG. False when the file cannot be written or the bitmap is empty.
bool WritePng(const Bitmap& bitmap, const std::string& path);
// The same as bytes in memory; empty on failure.
std::vector<std::uint8_t> EncodePng(const Bitmap& bitmap);

// Reads any PNG (palette, gray, with alpha, 16-bit) into a bitmap. Alpha is composited over
// white, so a transparent area reads as white (the "keep" colour of a mask). Nothing when the file
// is missing or not a valid PNG.
std::optional<Bitmap> ReadPng(const std::string& path);
std::optional<Bitmap> DecodePng(std::span<const std::uint8_t> bytes);

}  // namespace quillo::platform
