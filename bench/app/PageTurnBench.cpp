// A page turn in the reader window on the headless device, as the user gives it: the Page Down
// key goes through the window system's input routing to the reader, which lays the next page out,
// paints it into its frame and has the screen put together and presented. Besides the time, the
// benchmark counts the heap allocations of one turn after the first few pages (operator new is
// replaced in this program), since a turn that allocates grows and frees memory at every page.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <new>
#include <string>

#include "app/ReaderApp.h"
#include "app/ReaderWindow.h"
#include "bench/BenchFolder.h"
#include "platform/Keys.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/system/NativePath.h"
#include "platform/system/SystemPaths.h"
#include "platform/ui/WindowSystem.h"
#include "resources/Resources.h"

namespace {

std::atomic<long long> gAllocations{0};

void* Allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (!memory) std::abort();
    return memory;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(alignment);
    void* memory = std::aligned_alloc(align, (size + align - 1) / align * align);
    if (!memory) std::abort();
    return memory;
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace {

namespace fs = std::filesystem;
using namespace quillo;

bench::BenchFolder& Folder() {
    static bench::BenchFolder folder("page-turn");
    return folder;
}

// The sample stories over and over: far more pages than a benchmark turns.
const std::string& LongBook() {
    static const std::string path = [] {
        std::string text;
        for (const char* name : {"english.txt", "russian-cp1251.txt"}) {
            std::ifstream in(std::string(QUILLO_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
            text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const std::string file = Folder().File("long.txt");
        std::ofstream out(file, std::ios::binary);
        for (std::size_t written = 0; written < (16u << 20); written += text.size()) out << text;
        return file;
    }();
    return path;
}

void PressPageDown(platform::WindowSystem& system) {
    platform::InputEvent key;
    key.kind = platform::InputKind::kKeyDown;
    key.key = platform::kKeyPageDown;
    system.Input().RouteInput(key);
    system.Loop().ProcessPending();
}

// Runs `turn` over and over in the reader on the long book, after a few page turns, and counts the
// heap allocations of each run.
void Measure(benchmark::State& state, const std::function<void(platform::WindowSystem&, ReaderWindow&)>& turn) {
    std::ofstream(Folder().File("quillo.cfg"), std::ios::binary | std::ios::trunc) << "File=" << LongBook() << "\r\n";
    fs::remove(LongBook() + ".trc");
    platform::SetProgramPathOverride(platform::FromNativePath(Folder().File("quillo")));
    platform::HeadlessDevice device;
    platform::WindowSystem system(device, resources::Catalog());
    ReaderWindow* reader = nullptr;
    bool done = false;
    device.SetIdleHook([&] {
        if (!done && reader) {
            done = true;
            // The first pages fill what a turn keeps from one page to the next.
            for (int page = 0; page < 4; ++page) PressPageDown(system);
            long long allocations = 0;
            std::int64_t turns = 0;
            for (auto _ : state) {
                const long long before = gAllocations.load(std::memory_order_relaxed);
                turn(system, *reader);
                allocations += gAllocations.load(std::memory_order_relaxed) - before;
                ++turns;
            }
            state.counters["allocations_per_turn"] =
                benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(turns > 0 ? turns : 1));
        }
        device.PushClose();
    });
    RunReaderWindow([&](ReaderWindow& window) { reader = &window; });
    device.SetIdleHook({});
    platform::SetProgramPathOverride(u"");
}

void BM_PageTurn(benchmark::State& state) {
    Measure(state, [](platform::WindowSystem& system, ReaderWindow&) { PressPageDown(system); });
}
BENCHMARK(BM_PageTurn)->Unit(benchmark::kMicrosecond);

// The frame alone: the page painted again into the window's frame, the screen put together and
// presented, without a layout; what a page turn costs besides laying the page out.
void BM_Repaint(benchmark::State& state) {
    Measure(state, [](platform::WindowSystem& system, ReaderWindow& window) {
        window.Invalidate(true);
        system.Loop().ProcessPending();
    });
}
BENCHMARK(BM_Repaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
