// A page turn on a large screen, as a reader sees it: "Next page" (and "Previous page") lays out
// the next page of a 1 MB Russian book from a window large enough to fill the page, then paints the
// whole window, with the real fonts, full-screen. Screens: 1920×1080 at 13 and 21 pixels, 1280×1024
// at 13 pixels, and the default 480×640 at 21 pixels for comparison; orientations 0 and 90 degrees.
// The layout alone is timed too.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/layout/PaintReader.h"

#include "settings/Settings.h"

namespace quillo {
namespace {

using bench::PaintReader;

// The reader full-screen on a screen of the given size (F11: no task bar, no soft keys), with the
// default margins.
PaintReader MakeReader(const benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    return PaintReader(width, height, static_cast<int>(state.range(2)), static_cast<int>(state.range(3)),
                       MarginsOnScreen(kAutomaticMargins, width, height));
}

const bench::PaintBook& TheBook() { return bench::PaintBook::Get(); }

void Report(benchmark::State& state, const PaintReader& reader, std::int64_t bytes, std::int64_t pages) {
    state.counters["lines"] = reader.geometry.linesPerPage;
    state.counters["bytes/page"] = pages > 0 ? static_cast<double>(bytes) / static_cast<double>(pages) : 0;
}

// Next page, then the whole window painted: what one press of Page Down costs.
void BM_NextPageAndPaint(benchmark::State& state) {
    PaintReader reader = MakeReader(state);
    const std::int64_t bytes = bench::TimeNextPageAndPaint(state, reader);
    Report(state, reader, bytes, static_cast<std::int64_t>(state.iterations()));
}

// Previous page, then the whole window painted: the backward layout reads the largest window.
void BM_PreviousPageAndPaint(benchmark::State& state) {
    PaintReader reader = MakeReader(state);
    if (!TheBook().Open(reader.book)) {
        state.SkipWithError("cannot open the book");
        return;
    }
    platform::Canvas canvas(reader.window);
    const std::int32_t end = reader.book.Size() - 1000;
    reader.page.pageStart = end;
    AdvanceAndLayOut(reader.Context());
    std::int64_t bytes = 0;
    std::int64_t pages = 0;
    for (auto _ : state) {
        if (reader.page.pageStart < 100000) {
            state.PauseTiming();
            reader.page.pageStart = end;
            reader.page.pageLength = 0;
            AdvanceAndLayOut(reader.Context());
            state.ResumeTiming();
        }
        LayOutBackward(reader.Context());
        bool statusOnly = false;
        benchmark::DoNotOptimize(Paint(canvas, reader.Input(), statusOnly));
        bytes += reader.page.pageLength;
        ++pages;
    }
    Report(state, reader, bytes, pages);
}

// Next page without the paint: the layout's share of a turn.
void BM_NextPageLayout(benchmark::State& state) {
    PaintReader reader = MakeReader(state);
    if (!TheBook().Open(reader.book)) {
        state.SkipWithError("cannot open the book");
        return;
    }
    AdvanceAndLayOut(reader.Context());
    for (auto _ : state) {
        if (IsAtEnd(reader.book, reader.page)) {
            reader.page.pageStart = 0;
            reader.page.pageLength = 0;
        }
        AdvanceAndLayOut(reader.Context());
        benchmark::DoNotOptimize(reader.page.pageLength);
    }
}

// width, height, font height, orientation
void Screens(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "font", "turn"});
    b->Args({1920, 1080, 13, 0});
    b->Args({1920, 1080, 13, 1});
    b->Args({1920, 1080, 21, 0});
    b->Args({1280, 1024, 13, 0});
    b->Args({480, 640, 21, 0});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_NextPageAndPaint)->Apply(Screens);
BENCHMARK(BM_PreviousPageAndPaint)->Apply(Screens);
BENCHMARK(BM_NextPageLayout)->Apply(Screens);

}  // namespace
}  // namespace quillo

int main(int argc, char** argv) { return quillo::bench::RunPaintBenchmarks(argc, argv); }
