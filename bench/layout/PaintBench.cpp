// What the reader does for "Next page" on the 480×640 screen in full-screen mode: lay out the next
// page of a 1 MB Russian book with the real fonts, then paint the window completely through the
// off-screen bitmap, in each orientation. Also the paint alone and the minute timer's status-only
// paint.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "render/FontSet.h"
#include "layout/PageGeometry.h"
#include "layout/PageNavigation.h"
#include "render/PageRenderer.h"
#include "render/StatusBitmaps.h"
#include "text/Book.h"

namespace quillo {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 640;

// The cp1251 sample book repeated to 1 MB, written once per run and removed at exit.
class BookFile {
public:
    BookFile() {
        path_ = (std::filesystem::temp_directory_path() / ("quillo-paint-bench-" + std::to_string(::getpid()) + ".txt"))
                    .string();
        std::string sample;
        if (std::FILE* in = std::fopen(QUILLO_SOURCE_DIR "/samples/russian-cp1251.txt", "rb")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) sample.append(buffer, n);
            std::fclose(in);
        }
        std::string text;
        while (!sample.empty() && text.size() < (1u << 20)) text += sample;
        if (std::FILE* out = std::fopen(path_.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), out);
            std::fclose(out);
        }
    }
    ~BookFile() { std::remove(path_.c_str()); }
    BookFile(const BookFile&) = delete;
    BookFile& operator=(const BookFile&) = delete;

    bool Open(Book& book) const {
        book.bookPath = WideString(path_.begin(), path_.end());
        return book.file.Open(book.bookPath, u"rb") && book.Size() > 0;
    }

private:
    std::string path_;
};

const BookFile& TheBook() {
    static const BookFile file;
    return file;
}

// The reader window's state for painting, as it is after start-up.
struct Reader {
    explicit Reader(int orientation) : orientation(orientation) {
        const StatusFont status = CreateStatusFont(96);
        statusHeight = status.height;
        fonts = RotateFonts(platform::StockSystemFont(), status.font.Description(), orientation);
        geometry = ComputePageGeometry({{0, 0, kWidth, kHeight},
                                        orientation,
                                        true,
                                        bitmaps.StripThickness(),
                                        CharacterHeight(fonts.textFont.Description().height)});
    }
    PageContext Context() {
        return {book, page, {fonts.widths, geometry.lineWidth, {true, true, true}}, geometry.linesPerPage, &hooks};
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
        return {{0, 0, kWidth, kHeight},
                {page, geometry, orientation, fonts.textFont, fonts.widths, platform::kBlack, platform::kWhite},
                status};
    }

    int orientation;
    std::int32_t statusHeight = 13;
    RotatedFonts fonts;
    StatusBitmaps bitmaps = LoadStatusBitmaps();
    PageGeometry geometry;
    Book book;
    Page page;
    PageHooks hooks{[] {}};
    platform::Bitmap window{kWidth, kHeight};
};

void BM_NextPageAndPaint(benchmark::State& state) {
    Reader reader(static_cast<int>(state.range(0)));
    if (!TheBook().Open(reader.book)) {
        state.SkipWithError("cannot open the book");
        return;
    }
    platform::Canvas canvas(reader.window);
    AdvanceAndLayOut(reader.Context());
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
    }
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

int main(int argc, char** argv) {
    // The project's own font configuration, as the tests use, unless the caller chose another.
    setenv("FONTCONFIG_FILE", QUILLO_FIXTURES_DIR "/fonts.conf", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
