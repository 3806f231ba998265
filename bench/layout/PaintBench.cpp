// What the reader does for "Next page" on the 480×640 screen in full-screen mode: lay out the next
// page of a 1 MB Russian book with the real fonts, then paint the window completely, in each
// orientation. Also the paint alone and the minute timer's status-only paint.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/layout/PaintReader.h"

namespace quillo {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 640;

using bench::PaintReader;
using bench::TimeNextPageAndPaint;

// The reader window full-screen on the 480×640 screen, at the default font and without margins.
struct Reader : PaintReader {
    explicit Reader(int orientation) : PaintReader(kWidth, kHeight, 21, orientation, 0) {}
};

const bench::PaintBook& TheBook() { return bench::PaintBook::Get(); }

void BM_NextPageAndPaint(benchmark::State& state) {
    Reader reader(static_cast<int>(state.range(0)));
    TimeNextPageAndPaint(state, reader);
}
BENCHMARK(BM_NextPageAndPaint)->ArgName("orientation")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_FullPaint(benchmark::State& state) {
    Reader reader(static_cast<int>(state.range(0)));
    if (!TheBook().Open(reader.book)) {
        state.SkipWithError("cannot open the book");
        return;
    }
    platform::Canvas canvas(reader.window);
    AdvanceAndLayOut(reader.Context());
    for (auto _ : state) {
        bool statusOnly = false;
        benchmark::DoNotOptimize(Paint(canvas, reader.Input(), statusOnly));
    }
}
BENCHMARK(BM_FullPaint)->ArgName("orientation")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_StatusOnlyPaint(benchmark::State& state) {
    Reader reader(0);
    if (!TheBook().Open(reader.book)) {
        state.SkipWithError("cannot open the book");
        return;
    }
    platform::Canvas canvas(reader.window);
    AdvanceAndLayOut(reader.Context());
    for (auto _ : state) {
        bool statusOnly = true;
        benchmark::DoNotOptimize(Paint(canvas, reader.Input(), statusOnly));
    }
}
BENCHMARK(BM_StatusOnlyPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillo

int main(int argc, char** argv) { return quillo::bench::RunPaintBenchmarks(argc, argv); }
