// Speed of the per-window text work of every page turn: detection on a book's first 1000 bytes,
// conversion to cp1251, line-break normalisation, and UTF-16 text coming back from the platform.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "text/Book.h"
#include "text/CodePage.h"

namespace quillo {
namespace {

// Samples are cut to exactly this many bytes, and the benchmarks multiply the same constant by the
// iteration count, so the reported rate stays in step with the input.
constexpr std::size_t kWindow = 1000;

// The first 1000 bytes of the real Russian sample in the given encoding.
std::vector<std::uint8_t> Sample(const char* file) {
    std::ifstream in(std::string(QUILLO_FIXTURES_DIR) + "/text/" + file, std::ios::binary);
    std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    // A file that could not be opened reads as an empty vector, so this one check stops the run
    // for a missing file as well as a short one. After it, the resize can only cut; it never pads
    // the sample with zeros.
    if (bytes.size() < kWindow) std::abort();
    bytes.resize(kWindow);
    return bytes;
}

void DetectCodePageBench(benchmark::State& state, const char* file) {
    const std::vector<std::uint8_t> sample = Sample(file);
    for (auto _ : state) {
        CodePage result = DetectCodePage(sample);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWindow);
}
BENCHMARK_CAPTURE(DetectCodePageBench, cp1251, "russian.cp1251.txt");
BENCHMARK_CAPTURE(DetectCodePageBench, koi8r, "russian.koi8r.txt");
// In UTF-8 a Russian letter takes two bytes, so the cut at 1000 bytes may fall inside a letter and
// leave the detector an incomplete sequence at the end.
BENCHMARK_CAPTURE(DetectCodePageBench, utf8, "russian.utf8.txt");

void ToWorkingKoi8rInPlace(benchmark::State& state) {
    const std::vector<std::uint8_t> sample = Sample("russian.koi8r.txt");
    std::vector<std::uint8_t> window = sample;
    for (auto _ : state) {
        // Converting the converted bytes again keeps the input realistic: KOI8-R letters map to
        // cp1251 letters, which are KOI8-R letters again.
        ToWorking(kKoi8r, window);
        // The conversion returns nothing to hold on to, so this barrier is there to keep the
        // compiler from treating the writes to the window as unneeded.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWindow);
}
BENCHMARK(ToWorkingKoi8rInPlace);

void ToWorkingKoi8rCopy(benchmark::State& state) {
    const std::vector<std::uint8_t> sample = Sample("russian.koi8r.txt");
    const NarrowString text(sample.begin(), sample.end());
    for (auto _ : state) {
        // The result is built and destroyed inside the loop, so that cost is part of the time
        // here, unlike in ToWorkingKoi8rInPlace.
        NarrowString out = ToWorkingCopy(kKoi8r, text);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWindow);
}
BENCHMARK(ToWorkingKoi8rCopy);

void NormalizeLineBreaksBench(benchmark::State& state) {
    const std::vector<std::uint8_t> sample = Sample("russian.cp1251.txt");
    const NarrowString text(sample.begin(), sample.end());
    NarrowString window;
    for (auto _ : state) {
        // Normalising changes the string in place, so each pass starts from the untouched text;
        // otherwise the second pass would measure text already normalised. The copy is therefore
        // timed too.
        window = text;
        NormalizeLineBreaks(window);
        benchmark::DoNotOptimize(window.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWindow);
}
BENCHMARK(NormalizeLineBreaksBench);

void WideToWorkingBench(benchmark::State& state) {
    const std::vector<std::uint8_t> sample = Sample("russian.cp1251.txt");
    const WideString wide = WorkingToWide(NarrowString(sample.begin(), sample.end()));
    for (auto _ : state) {
        NarrowString out = WideToWorking(wide);
        benchmark::DoNotOptimize(out.data());
    }
    // Counted in characters, since the input is UTF-16: a cp1251 byte stands for one character, so
    // 1000 bytes count as 1000 items.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kWindow);
}
BENCHMARK(WideToWorkingBench);

void WorkingToWideBench(benchmark::State& state) {
    const std::vector<std::uint8_t> sample = Sample("russian.cp1251.txt");
    const NarrowString text(sample.begin(), sample.end());
    for (auto _ : state) {
        WideString out = WorkingToWide(text);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kWindow);
}
BENCHMARK(WorkingToWideBench);

}  // namespace
}  // namespace quillo

BENCHMARK_MAIN();
