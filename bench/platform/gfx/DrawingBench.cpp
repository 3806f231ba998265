// What a page turn costs the drawing layer: fill a 480×640 page, draw 38 lines of 60 Cyrillic
// characters in a 13-pixel font and copy the page to the screen bitmap; and what building the
// reader's width table of 255 characters costs after a font change.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Font.h"

namespace quillo::platform {
namespace {

// The upper half of cp1251, so the width table measures what the reader measures.
constexpr std::array<char16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

char16_t Cp1251ToUnicode(int byte) { return byte < 0x80 ? static_cast<char16_t>(byte) : kCp1251High[byte - 0x80]; }

std::u16string CyrillicLine(int line) {
    static constexpr std::u16string_view kText =
        u"Мой дядя самых честных правил, когда не в шутку занемог, он уважать себя заставил и лучше "
        u"выдумать не мог. Его пример другим наука; но, боже мой, какая скука с больным сидеть и день и ночь";
    std::u16string out;
    for (std::size_t i = 0; out.size() < 60; ++i) {
        out += kText[(static_cast<std::size_t>(line) * 37 + i) % kText.size()];
    }
    return out;
}

Font PageFont(int escapement, int pixels = 13) {
    LogFont lf = StockSystemFont();
    lf.height = -pixels;
    lf.escapement = lf.orientation = escapement;
    return Font(lf);
}

void DrawPage(benchmark::State& state, int escapement, std::uint8_t quality) {
    LogFont lf = StockSystemFont();
    lf.escapement = lf.orientation = escapement;
    lf.quality = quality;
    const Font font(lf);
    std::array<std::u16string, 38> lines;
    for (int i = 0; i < 38; ++i) {
        lines[i] = CyrillicLine(i);
    }
    Bitmap screen(480, 640);
    const int pitch = 13 + 13 / 4;
    for (auto _ : state) {
        Bitmap page(480, 640);
        Canvas canvas(page);
        canvas.FillRect(page.Bounds(), kWhite);
        for (int i = 0; i < 38; ++i) {
            const Point refs[4] = {{4, 4 + i * pitch}, {4 + i * pitch, 636}, {476, 636 - i * pitch}, {476 - i * pitch, 4}};
            canvas.DrawText(font, refs[escapement / 900], lines[i]);
        }
        Canvas(screen).CopyBitmap(page, {0, 0});
        benchmark::DoNotOptimize(screen.Data());
    }
}

void BM_PageDraw(benchmark::State& state) { DrawPage(state, 0, LogFont::kDefaultQuality); }
void BM_PageDraw90(benchmark::State& state) { DrawPage(state, 900, LogFont::kDefaultQuality); }
void BM_PageDrawClearType(benchmark::State& state) { DrawPage(state, 0, LogFont::kClearTypeQuality); }

// A new font, as after the font dialog or a rotation, then the 255 widths the layout uses.
void BM_WidthTableNewFont(benchmark::State& state) {
    int height = 13;
    for (auto _ : state) {
        // Alternate sizes so that no font could reuse the glyphs measured for the one before.
        const Font font = PageFont(0, height);
        std::array<int, 256> widths{};
        for (int b = 1; b < 256; ++b) {
            widths[b] = font.Advance(Cp1251ToUnicode(b));
        }
        benchmark::DoNotOptimize(widths.data());
        height = height == 13 ? 14 : 13;
    }
}

void BM_WidthTableCached(benchmark::State& state) {
    const Font font = PageFont(0);
    for (auto _ : state) {
        std::array<int, 256> widths{};
        for (int b = 1; b < 256; ++b) {
            widths[b] = font.Advance(Cp1251ToUnicode(b));
        }
        benchmark::DoNotOptimize(widths.data());
    }
}

BENCHMARK(BM_PageDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDraw90)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDrawClearType)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WidthTableNewFont)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WidthTableCached)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillo::platform

BENCHMARK_MAIN();
