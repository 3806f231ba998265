// The bookmarks dialog as a user goes through it, with a thousand bookmarks in the book: "Add" on
// the page shown, "All" opens the dialog (labels of every bookmark, the first one's text), and
// "Go" takes the reader to the first bookmark's page, which is laid out and painted. The reader runs
// on the headless device; the whole round trip is timed.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/ReaderApp.h"
#include "app/ReaderWindow.h"
#include "bench/reading/ReadingFolder.h"
#include "platform/Keys.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/system/NativePath.h"
#include "platform/system/SystemPaths.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WindowSystem.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace quillo::bench {
namespace {

constexpr int kBookmarkCount = 1000;

// The Russian sample story over and over, 1.5 MB, with a bookmark every 1500 bytes.
std::string BookmarkedBook() {
    const std::string file = Folder().File("bookmarked.txt");
    std::ifstream in(std::string(QUILLO_SOURCE_DIR) + "/samples/russian-cp1251.txt", std::ios::binary);
    const std::string story(std::istreambuf_iterator<char>(in), {});
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (std::size_t written = 0; written < 1'500'000; written += story.size()) out << story;
    std::string offsets;
    for (int i = 0; i < kBookmarkCount; ++i) offsets += std::to_string(1000 + i * 1500) + ";";
    std::ofstream(file + ".trc", std::ios::binary | std::ios::trunc) << "Bookmarks=" << offsets << "\r\nPage=0\r\n";
    return file;
}

bool BookmarksDialogActive(platform::WindowSystem* system) {
    auto* dialog = system ? dynamic_cast<platform::Dialog*>(system->Input().ActiveWindow()) : nullptr;
    return dialog && dialog->TemplateId() == resources::kBookmarksDialog;
}

void BM_AddThenAllBookmarksThenGo(benchmark::State& state) {
    const std::string book = BookmarkedBook();
    std::ofstream(Folder().File("quillo.cfg"), std::ios::binary | std::ios::trunc) << "File=" << book << "\r\n";
    platform::SetProgramPathOverride(platform::FromNativePath(Folder().File("quillo")));
    platform::HeadlessDevice device;
    platform::WindowSystem system(device, resources::Catalog());
    ReaderWindow* reader = nullptr;
    bool done = false;
    device.SetIdleHook([&] {
        if (!done && reader) {
            done = true;
            for (auto _ : state) {
                reader->Send(platform::kMsgCommand, platform::MakeCommandParam(resources::kCmdAddBookmark));
                // The user presses "Go" as soon as the dialog is up, on the first bookmark: the key
                // waits in the device's queue for the dialog's loop (the idle hook does not run
                // again inside itself).
                device.PushKey(platform::kKeySoftLeft);
                reader->Send(platform::kMsgCommand, platform::MakeCommandParam(resources::kCmdAllBookmarks));
            }
            const std::size_t count = reader->View().bookState.bookmarks.size();
            state.counters["bookmarks"] = static_cast<double>(count);
            if (count < kBookmarkCount || BookmarksDialogActive(&system) ||
                reader->View().page.pageStart > 1000) {
                state.SkipWithError("the dialog did not go to the first bookmark");
            }
        }
        device.PushClose();
    });
    RunReaderWindow([&](ReaderWindow& window) { reader = &window; });
    device.SetIdleHook({});
    platform::SetProgramPathOverride(u"");
}
BENCHMARK(BM_AddThenAllBookmarksThenGo)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quillo::bench
