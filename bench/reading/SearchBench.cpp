// A find step through a whole 100 MB Cyrillic book (cp1251) that holds no match, with capitals
// ignored: the book is read in large blocks, shared out among threads, and scanned with its
// capitals compared as small letters. The step is the real one of the Find commands, over the
// tests' reader without a window, whose services it never needs. compare-grep.sh times the whole
// reader doing the same through the find dialog, next to grep.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/reading/ReadingFolder.h"
#include "reading/FindCommands.h"
#include "tests/testing/FakeReader.h"
#include "text/CodePage.h"

namespace quillo::bench {
namespace {

constexpr std::uintmax_t kBookSize = 100'000'000;
// A word the book does not hold, as typed; stored in small letters, as the Find command keeps it.
constexpr char16_t kAbsentWord[] = u"пароход";

// The Russian sample story over and over, cut to 100 MB.
const std::string& CyrillicBook() {
    static const std::string path = [] {
        const std::string file = Folder().File("cyrillic-100mb.txt");
        std::error_code error;
        if (std::filesystem::file_size(file, error) == kBookSize) return file;
        std::ifstream in(std::string(QUILLO_SOURCE_DIR) + "/samples/russian-cp1251.txt", std::ios::binary);
        const std::string story(std::istreambuf_iterator<char>(in), {});
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        std::uintmax_t written = 0;
        while (written + story.size() <= kBookSize) {
            out << story;
            written += story.size();
        }
        out << story.substr(0, kBookSize - written);
        return file;
    }();
    return path;
}

void BM_SearchStepNoMatch(benchmark::State& state) {
    // The find step asks the window for nothing when it finds nothing.
    quillo::testing::FakeReader reader;
    Settings& settings = reader.settings;
    settings.findText = WideToWorking(kAbsentWord);
    settings.findCaseSensitive = false;
    settings.findReverse = false;
    if (!reader.Open(CyrillicBook())) {
        state.SkipWithError("the book cannot be opened");
        return;
    }
    ReaderContext context = reader.Context();
    const std::int32_t size = reader.bookState.book.Size();
    for (auto _ : state) {
        reader.findCursor = 0;
        const bool found = SearchStep(context);
        benchmark::DoNotOptimize(found);
        if (found || reader.findCursor != size) state.SkipWithError("the search did not run to the end");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * size);
    state.SetLabel("needle of " + std::to_string(settings.findText.size()) + " bytes");
}
BENCHMARK(BM_SearchStepNoMatch)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quillo::bench
