// The reader window at work on the headless device: the next-page command as a user gives it
// (layout of the new page, the full paint into the window, the screen put together), in the normal
// window (480x588 between the shell's bars) and full screen (480x640), and opening a book of 10 KB
// and of 1 GB, whose first page must cost the same; and a resize of the desktop window to
// 1200x1600.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "app/ReaderApp.h"
#include "bench/BenchFolder.h"
#include "app/ReaderWindow.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/system/NativePath.h"
#include "platform/system/SystemPaths.h"
#include "platform/ui/WindowSystem.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {

namespace fs = std::filesystem;
using namespace quillo;

bench::BenchFolder& Folder() {
    static bench::BenchFolder folder("reader");
    return folder;
}

std::string SampleText() {
    std::string text;
    for (const char* name : {"english.txt", "russian-cp1251.txt"}) {
        std::ifstream in(std::string(QUILLO_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return text;
}

// A long book of the sample stories over and over: far more pages than a benchmark turns.
const std::string& LongBook() {
    static const std::string path = [] {
        const std::string file = Folder().File("long.txt");
        const std::string text = SampleText();
        std::ofstream out(file, std::ios::binary);
        for (std::size_t written = 0; written < (64u << 20); written += text.size()) out << text;
        return file;
    }();
    return path;
}

// A book whose first 10 KB are text, made `size` bytes long without writing the rest (a sparse
// file), so that only the size differs between the small and the large book.
std::string SizedBook(const std::string& name, std::uintmax_t size) {
    const std::string file = Folder().File(name);
    std::string text = SampleText();
    text.resize(10 * 1024, ' ');
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    fs::resize_file(file, size);
    return file;
}

// Runs the reader on the book and calls `work` from inside its loop, with the window shown.
void WithReader(const std::string& book, const std::function<void(ReaderWindow&)>& work) {
    std::ofstream(Folder().File("quillo.cfg"), std::ios::binary | std::ios::trunc) << "File=" << book << "\r\n";
    fs::remove(book + ".trc");
    platform::SetProgramPathOverride(platform::FromNativePath(Folder().File("quillo")));
    platform::HeadlessDevice device;
    platform::WindowSystem system(device, resources::Catalog());
    ReaderWindow* reader = nullptr;
    bool done = false;
    device.SetIdleHook([&] {
        if (!done && reader) {
            done = true;
            work(*reader);
        }
        device.PushClose();
    });
    RunReaderWindow([&](ReaderWindow& window) { reader = &window; });
    device.SetIdleHook({});
    platform::SetProgramPathOverride(u"");
}

void SendCommand(ReaderWindow& window, int command) {
    window.Send(platform::kMsgCommand, platform::MakeCommandParam(command));
}

void BM_NextPage(benchmark::State& state) {
    const bool fullScreen = state.range(0) != 0;
    WithReader(LongBook(), [&](ReaderWindow& window) {
        if (fullScreen) SendCommand(window, resources::kCmdFullScreen);
        const platform::Rect client = window.ClientRect();
        state.SetLabel(std::to_string(client.Width()) + "x" + std::to_string(client.Height()));
        for (auto _ : state) {
            SendCommand(window, resources::kCmdNextPage);
            benchmark::DoNotOptimize(window.View().page.pageLength);
        }
        if (IsAtEnd(window.View().bookState.book, window.View().page)) state.SkipWithError("the book ran out of pages");
    });
}
BENCHMARK(BM_NextPage)->ArgName("fullscreen")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Opening the book again and again: the state of the open one is saved, the file opened, its
// saved page read and the first page laid out and painted.
void BM_OpenBook(benchmark::State& state) {
    const std::uintmax_t size = static_cast<std::uintmax_t>(state.range(0)) << 10;
    const std::string book = SizedBook(state.range(0) >= (1 << 20) ? "large.txt" : "small.txt", size);
    const WideString path = platform::FromNativePath(book);
    WithReader(book, [&](ReaderWindow& window) {
        for (auto _ : state) {
            window.OpenBook(path);
            benchmark::DoNotOptimize(window.View().page.pageLength);
        }
        if (window.View().bookState.book.Size() != static_cast<std::int32_t>(std::min<std::uintmax_t>(size, INT32_MAX))) {
            state.SkipWithError("the book was not opened");
        }
    });
    fs::remove(book);
    fs::remove(book + ".trc");
}
BENCHMARK(BM_OpenBook)->ArgName("KiB")->Arg(10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// The desktop window dragged from 480x640 to 1200x1600: the shell re-sizes its windows, the reader
// lays its page out again for the new size, and everything is painted and put on the screen. Each
// iteration is one resize; they go to the large size and back by turns, and only the resizes to
// the large size are timed.
void BM_ResizeTo1200x1600(benchmark::State& state) {
    WithReader(LongBook(), [&](ReaderWindow& window) {
        platform::WindowSystem& system = *window.System();
        for (auto _ : state) {
            system.Shell().ResizeScreen(1200, 1600);
            system.Compositor().UpdateScreen();
            benchmark::DoNotOptimize(window.View().page.pageLength);
            state.PauseTiming();
            system.Shell().ResizeScreen(480, 640);
            system.Compositor().UpdateScreen();
            state.ResumeTiming();
        }
        system.Shell().ResizeScreen(1200, 1600);
        if (window.ClientRect().Width() != 1200) state.SkipWithError("the window did not follow the screen");
    });
}
BENCHMARK(BM_ResizeTo1200x1600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
