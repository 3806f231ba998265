/*
 * Takes bitmaps through PNG encoding and back, in memory and through files, and reads prepared
 * images for the cases the encoder is not used for, transparency and palettes. Decoding yields an
 * optional bitmap, so each test asserts that it holds a value before looking at pixels. Failures
 * come back as an empty optional, false or an empty byte vector.
 */
#include "platform/gfx/Png.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quillo::platform {
namespace {

const std::string kFixtures = std::string(QUILLO_FIXTURES_DIR) + "/platform/";

// The three channels vary differently over an odd, non-square size, so swapped channels, rows or
// axes would show up. The mask keeps blue in a byte: at (6, 4) it is 408 & 0xFF = 152.
Bitmap Sample() {
    Bitmap bitmap(7, 5, kWhite);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            bitmap.SetPixel(x, y, Rgb(x * 36, y * 60, (x * y * 17) & 0xFF));
        }
    }
    return bitmap;
}

TEST(PngTest, EncodeAndDecodeGiveTheSamePixels) {
    const Bitmap bitmap = Sample();
    const std::vector<std::uint8_t> bytes = EncodePng(bitmap);
    // A PNG opens with an eight-byte signature whose second byte is 'P'.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    const std::optional<Bitmap> back = DecodePng(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == bitmap);
}

TEST(PngTest, WriteAndReadAFile) {
    const std::string path = testing::TempDir() + "/quillo-png-test.png";
    const Bitmap bitmap = Sample();
    ASSERT_TRUE(WritePng(bitmap, path));
    const std::optional<Bitmap> back = ReadPng(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == bitmap);
    std::filesystem::remove(path);
}

TEST(PngTest, AlphaIsCompositedOverWhite) {
    const std::optional<Bitmap> image = ReadPng(kFixtures + "rgba-3x2.png");
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->Width(), 3);
    ASSERT_EQ(image->Height(), 2);
    EXPECT_EQ(image->Pixel(0, 0), Rgb(255, 0, 0));
    EXPECT_EQ(image->Pixel(1, 0), kWhite);  // fully transparent
    const Color half = image->Pixel(2, 0);  // half-transparent blue over white
    EXPECT_EQ(BlueOf(half), 255);
    // White shows through at about half strength, 255 / 2, and the tolerance absorbs rounding.
    EXPECT_NEAR(RedOf(half), 127, 2);
    EXPECT_EQ(image->Pixel(0, 1), kBlack);
    EXPECT_EQ(image->Pixel(1, 1), Rgb(10, 20, 30));
    EXPECT_EQ(image->Pixel(2, 1), kWhite);
}

// Palette indices must be resolved to their colours; the two entries alternate like a chessboard.
TEST(PngTest, ReadsPaletteImages) {
    const std::optional<Bitmap> image = ReadPng(kFixtures + "palette-2x2.png");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->Pixel(0, 0), Rgb(255, 255, 0));
    EXPECT_EQ(image->Pixel(1, 0), Rgb(0, 128, 255));
    EXPECT_EQ(image->Pixel(0, 1), Rgb(0, 128, 255));
    EXPECT_EQ(image->Pixel(1, 1), Rgb(255, 255, 0));
}

TEST(PngTest, FailuresAreReported) {
    EXPECT_FALSE(ReadPng(kFixtures + "no-such-file.png").has_value());
    // The start looks like a PNG and the length exceeds the signature, so only comparing the
    // remaining bytes rejects it.
    const std::uint8_t garbage[] = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5};
    EXPECT_FALSE(DecodePng(garbage).has_value());
    EXPECT_FALSE(DecodePng({}).has_value());
    // A PNG cut in the middle.
    std::vector<std::uint8_t> bytes = EncodePng(Sample());
    // The signature survives the cut, so the error has to be noticed further into the data.
    bytes.resize(bytes.size() / 2);
    EXPECT_FALSE(DecodePng(bytes).has_value());
    EXPECT_FALSE(WritePng(Sample(), "/nonexistent-folder/x.png"));
    // A default bitmap has no pixels to encode, so the write fails even though the folder is
    // writable.
    EXPECT_FALSE(WritePng(Bitmap(), testing::TempDir() + "/empty.png"));
    EXPECT_TRUE(EncodePng(Bitmap()).empty());
}

}  // namespace
}  // namespace quillo::platform
