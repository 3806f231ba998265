// A find step through a whole 100 MB Cyrillic book (cp1251) that holds no match, with capitals
// ignored: every 1000-byte window is read and searched with its capitals compared as small
// letters. The step is the real one of the Find commands, over a reader context whose window
// services it never needs. compare-grep.sh puts it next to grep on the same book.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/reading/ReadingFolder.h"
#include "command/ReaderContext.h"
#include "layout/Page.h"
#include "layout/PageNavigation.h"
#include "platform/system/NativePath.h"
#include "platform/ui/Window.h"
#include "reading/BookState.h"
#include "reading/FindCommands.h"
#include "settings/Settings.h"
#include "speech/SpeechSession.h"
#include "store/ConfigFile.h"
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

// The find step asks the window for nothing when it finds nothing.
class NoServices final : public ReaderServices {
public:
    platform::Window& DialogOwner() override { return owner_; }
    platform::Device* Device() const override { return nullptr; }
    PageContext Paging() override { std::abort(); }
    void Relayout() override {}
    void Repaint() override {}
    void RotateFonts() override {}
    void ShowMessage(const NarrowString&, bool) override {}
    void OpenBook(const WideString&) override {}
    std::optional<WideString> BrowseForFile(const WideString&) override { return std::nullopt; }
    void AutoDetectBookCodePage() override {}
    void StopSpeech() override {}
    bool IsFullScreen() const override { return false; }
    void ToggleFullScreen() override {}
    void RegisterHotKeys() override {}
    void UnregisterHotKeys() override {}
    bool RunCommand(int) override { return false; }
    void EndReader(int) override {}

private:
    platform::Window owner_;
};

void BM_SearchStepNoMatch(benchmark::State& state) {
    Settings settings;
    settings.findText = WideToWorking(kAbsentWord);
    settings.findCaseSensitive = false;
    settings.findReverse = false;
    ConfigFile configFile;
    BookState book;
    book.book.bookPath = platform::FromNativePath(CyrillicBook());
    if (!book.book.file.Open(book.book.bookPath, u"rb")) {
        state.SkipWithError("the book cannot be opened");
        return;
    }
    Page page;
    std::int32_t findCursor = 0;
    SpeechSession speech;
    NoServices services;
    ReaderContext context{settings, configFile, book, page, findCursor, speech, services};
    for (auto _ : state) {
        findCursor = 0;
        const bool found = SearchStep(context);
        benchmark::DoNotOptimize(found);
        if (found || findCursor != book.book.Size()) state.SkipWithError("the search did not run to the end");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * book.book.Size());
    state.SetLabel("needle of " + std::to_string(settings.findText.size()) + " bytes");
}
BENCHMARK(BM_SearchStepNoMatch)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quillo::bench
