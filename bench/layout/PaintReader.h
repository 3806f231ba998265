// What the paint benchmarks share: a 1 MB Russian book (the cp1251 sample repeated, written once
// per run and removed at exit) and the reader window's state for laying out and painting it on a
// screen of a given size, with the real fonts.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchFolder.h"
#include "layout/PageGeometry.h"
#include "layout/PageNavigation.h"
#include "render/FontSet.h"
#include "render/PageRenderer.h"
#include "render/StatusBitmaps.h"
#include "text/Book.h"

namespace quillo::bench {

class PaintBook {
public:
    PaintBook() : folder_("paint") {
        std::string sample;
        if (std::FILE* in = std::fopen(QUILLO_SOURCE_DIR "/samples/russian-cp1251.txt", "rb")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) sample.append(buffer, n);
            std::fclose(in);
        }
        std::string text;
        while (!sample.empty() && text.size() < (1u << 20)) text += sample;
        if (std::FILE* out = std::fopen(folder_.File("book.txt").c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), out);
            std::fclose(out);
        }
    }

    bool Open(Book& book) const {
        const std::string path = folder_.File("book.txt");
        book.bookPath = WideString(path.begin(), path.end());
        return book.file.Open(book.bookPath, u"rb") && book.Size() > 0;
    }

    static const PaintBook& Get() {
        static const PaintBook book;
        return book;
    }

private:
    BenchFolder folder_;
};

// The window of a reader whose client area is width × height, the text font fontHeight pixels
// high (DejaVu Sans), turned by orientation, with the given margins; every text setting on.
struct PaintReader {
    PaintReader(int width, int height, int fontHeight, int orientation, std::int32_t margins)
        : orientation(orientation), client{0, 0, width, height}, window(width, height) {
        const StatusFont status = CreateStatusFont(96);
        statusHeight = status.height;
        platform::LogFont font = platform::StockSystemFont();
        font.height = -fontHeight;
        fonts = RotateFonts(font, status.font.Description(), orientation);
        geometry = ComputePageGeometry({{0, 0, width, height}, orientation, true, bitmaps.StripThickness(),
                                        CharacterHeight(fonts.textFont.Description().height), margins});
    }
    PageContext Context() {
        return {book, page, {fonts.widths, geometry.lineWidth, {true, true, true}}, geometry.linesPerPage, nullptr};
    }
    PaintInput Input() const {
        StatusBarInput status{fonts.statusFont, statusHeight, bitmaps};
        status.orientation = orientation;
        status.info.batteryPercent = 87;
        status.info.pageIndex = PageIndex(book, page);
        status.info.pageCount = PageCount(book);
        status.info.pageStart = page.pageStart;
        status.info.pageLength = page.pageLength;
        status.info.bookSize = book.Size();
        status.info.hour = 9;
        status.info.minute = 5;
        return {client, {page, geometry, orientation, fonts.textFont, fonts.widths, platform::kBlack, platform::kWhite},
                status, &ink};
    }

    int orientation;
    platform::Rect client;
    std::int32_t statusHeight = 13;
    RotatedFonts fonts;
    StatusBitmaps bitmaps = LoadStatusBitmaps();
    PageGeometry geometry;
    Book book;
    Page page;
    platform::Bitmap window;
    // As the reader window keeps it: the next paint fills only what the last one drew.
    mutable PageInk ink;
};

// Times "Next page" followed by a full paint of the window, over and over; from the book's end it
// starts again at its beginning, outside the timing. Gives the book bytes the pages covered.
inline std::int64_t TimeNextPageAndPaint(benchmark::State& state, PaintReader& reader) {
    if (!PaintBook::Get().Open(reader.book)) {
        state.SkipWithError("cannot open the book");
        return 0;
    }
    platform::Canvas canvas(reader.window);
    AdvanceAndLayOut(reader.Context());
    std::int64_t bytes = 0;
    for (auto _ : state) {
        if (IsAtEnd(reader.book, reader.page)) {
            state.PauseTiming();
            reader.page.pageStart = 0;
            reader.page.pageLength = 0;
            state.ResumeTiming();
        }
        AdvanceAndLayOut(reader.Context());
        bool statusOnly = false;
        benchmark::DoNotOptimize(Paint(canvas, reader.Input(), statusOnly));
        bytes += reader.page.pageLength;
    }
    return bytes;
}

// The benchmarks' main: the project's own font configuration, as the tests use, unless the caller
// chose another, then Google Benchmark.
inline int RunPaintBenchmarks(int argc, char** argv) {
    setenv("FONTCONFIG_FILE", QUILLO_FIXTURES_DIR "/fonts.conf", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace quillo::bench
