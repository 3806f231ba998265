// Speed of the layout engine: laying out one window, and turning pages of real files forward and
// backward, including a 100 MB book at its start, middle and end (the cost of a page turn must not
// depend on where in the book it happens).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/layout/BenchText.h"
#include "layout/LineBreaker.h"
#include "layout/PageGeometry.h"
#include "layout/PageNavigation.h"
#include "text/Book.h"
#include "text/CodePage.h"

namespace quillo {
namespace {

NarrowString Cp1251(const char* utf8) {
    const std::string text(utf8);
    return WideToWorking(DecodeUtf8(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), u' '));
}

CharWidthTable DejaVuSans13() {
    CharWidthTable widths;
    for (int b = 0; b < 256; ++b) widths.SetWidth(static_cast<std::uint8_t>(b), bench::kDejaVuSans13[b]);
    return widths;
}

const CharWidthTable& Widths() {
    static const CharWidthTable widths = DejaVuSans13();
    return widths;
}

constexpr std::int32_t kLineWidth = 470;
constexpr LayoutSettings kAllOn{.hyphenate = true, .justify = true, .smartText = true};

// The reader's page on the default 480 x 614 client area with the status bar, 13-pixel font.
std::int32_t LinesPerPage() {
    return ComputePageGeometry({{0, 0, 480, 614}, kOrientation0, true, 16, 13}).linesPerPage;
}

void BM_LayOutWindow(benchmark::State& state) {
    NarrowString window = Cp1251(bench::kRussianProse).substr(0, 1000);
    NormalizeLineBreaks(window);
    const LineFormat format{Widths(), kLineWidth, {.hyphenate = true, .justify = true, .smartText = state.range(0) != 0}};
    std::size_t lines = 0;
    for (auto _ : state) {
        LayoutResult result = LayOutWindow(window, true, false, format);
        lines = result.lines.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_LayOutWindow)->ArgName("smart")->Arg(0)->Arg(1);

// The prose in KOI8-R, so that every page turn converts its bytes as a book in another code page
// needs.
std::string Koi8Prose() {
    const NarrowString cp1251 = Cp1251(bench::kRussianProse);
    std::array<char, 256> toKoi8{};
    for (int b = 255; b >= 0; --b) {
        const std::uint8_t w = EncodeWorking(DecodeByte(kKoi8r, static_cast<std::uint8_t>(b)));
        if (w != 0) toKoi8[w] = static_cast<char>(b);
    }
    std::string koi8;
    for (const char c : cp1251) {
        const auto u = static_cast<std::uint8_t>(c);
        koi8.push_back(u < 0x80 ? c : toKoi8[u]);
    }
    return koi8;
}

// A book file made of the prose repeated up to the given size, written once per run and removed
// at exit.
class BookFile {
public:
    explicit BookFile(std::int64_t size) {
        path_ = (std::filesystem::temp_directory_path() /
                 ("quillo-layout-bench-" + std::to_string(::getpid()) + "-" + std::to_string(size) + ".txt"))
                    .string();
        const std::string prose = Koi8Prose();
        std::string chunk;
        while (chunk.size() < (1u << 20)) chunk += prose;
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        for (std::int64_t written = 0; f && written < size;) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(size - written, chunk.size()));
            std::fwrite(chunk.data(), 1, n, f);
            written += static_cast<std::int64_t>(n);
        }
        if (f) std::fclose(f);
    }
    ~BookFile() { std::remove(path_.c_str()); }
    BookFile(const BookFile&) = delete;
    BookFile& operator=(const BookFile&) = delete;

    bool Open(Book& book) const {
        const WideString wide(path_.begin(), path_.end());
        book.bookPath = wide;
        return book.file.Open(wide, u"rb");
    }

private:
    std::string path_;
};

const BookFile& SmallBook() {
    static const BookFile file(1 << 20);
    return file;
}

const BookFile& HugeBook() {
    static const BookFile file(100 << 20);
    return file;
}

struct Reader {
    Book book;
    Page page;
    PageContext Context() {
        return {book, page, {Widths(), kLineWidth, kAllOn}, LinesPerPage(), nullptr};
    }
};

void BM_ForwardPageTurn(benchmark::State& state) {
    Reader reader;
    if (!SmallBook().Open(reader.book)) {
        state.SkipWithError("cannot open the book");
        return;
    }
    SetSourceCodePage(reader.book, kKoi8r);
    AdvanceAndLayOut(reader.Context());
    for (auto _ : state) {
        if (IsAtEnd(reader.book, reader.page)) {
            state.PauseTiming();
            reader.page.pageStart = 0;
            reader.page.pageLength = 0;
            state.ResumeTiming();
        }
        AdvanceAndLayOut(reader.Context());
        benchmark::DoNotOptimize(reader.page.pageLength);
    }
}
BENCHMARK(BM_ForwardPageTurn);

void BM_BackwardPageTurn(benchmark::State& state) {
    Reader reader;
    if (!SmallBook().Open(reader.book)) {
        state.SkipWithError("cannot open the book");
        return;
    }
    SetSourceCodePage(reader.book, kKoi8r);
    const std::int32_t end = reader.book.Size();
    reader.page.pageStart = end;
    for (auto _ : state) {
        if (IsAtStart(reader.book, reader.page)) {
            state.PauseTiming();
            reader.page.pageStart = end;
            reader.page.pageLength = 0;
            state.ResumeTiming();
        }
        LayOutBackward(reader.Context());
        benchmark::DoNotOptimize(reader.page.pageLength);
    }
}
BENCHMARK(BM_BackwardPageTurn);

// Pages through the 100 MB book near an offset given in megabytes, forward (direction 1) from the
// offset or backward (-1) towards it from 256 KB after it, starting over every 200 pages (about
// 200 KB) so that the position stays where it was asked.
void BM_HugeBookPageTurn(benchmark::State& state) {
    Reader reader;
    if (!HugeBook().Open(reader.book)) {
        state.SkipWithError("cannot open the book");
        return;
    }
    SetSourceCodePage(reader.book, kKoi8r);
    const bool forward = state.range(1) > 0;
    const auto offset = static_cast<std::int32_t>((state.range(0) << 20) + (forward ? 0 : 256 << 10));
    int turns = 0;
    for (auto _ : state) {
        if (turns++ % 200 == 0) {
            state.PauseTiming();
            GoToOffset(reader.Context(), offset);
            state.ResumeTiming();
        }
        if (forward) {
            AdvanceAndLayOut(reader.Context());
        } else {
            LayOutBackward(reader.Context());
        }
        benchmark::DoNotOptimize(reader.page.pageStart);
    }
    state.counters["pageStart"] = reader.page.pageStart;
}
BENCHMARK(BM_HugeBookPageTurn)
    ->ArgNames({"MB", "direction"})
    ->ArgsProduct({{0, 50, 99}, {1, -1}});

}  // namespace
}  // namespace quillo

BENCHMARK_MAIN();
