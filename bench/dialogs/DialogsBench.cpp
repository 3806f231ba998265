// The font dialog on the headless device: from the command to its first paint with every
// installed family in its list; a size chosen until the preview is painted again in it; and what
// OK costs the reader, the fonts and width table made again, the page laid out and painted in the
// new font.
//
// Run it with the machine's own font configuration to list every installed family, or with the
// project's minimal one (FONTCONFIG_FILE=tests/fixtures/fonts.conf) for the tests' fonts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/ReaderApp.h"
#include "bench/BenchFolder.h"
#include "app/ReaderWindow.h"
#include "dialogs/FontDialog.h"
#include "layout/PageNavigation.h"
#include "platform/gfx/FontCatalog.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/system/NativePath.h"
#include "platform/system/SystemPaths.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Preview.h"
#include "platform/ui/WindowSystem.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "settings/Settings.h"

namespace {

namespace fs = std::filesystem;
namespace r = quillo::resources;
using namespace quillo;

// Opening the dialog until its first paint is on the screen: the families enumerated and listed,
// the sizes filled, the preview font made, every control painted. The dialog is closed again
// at its first wait for input, which comes only after that paint.
void BM_FontDialogOpenToFirstPaint(benchmark::State& state) {
    platform::HeadlessDevice device;
    platform::WindowSystem system(device, resources::Catalog());
    std::size_t families = 0;
    const int presentsBefore = device.PresentCount();
    if (platform::InstalledFontFamilies().empty()) state.SkipWithError("no font family is installed");
    for (auto _ : state) {
        FontDialog dialog(platform::StockSystemFont());
        device.SetIdleHook([&] {
            families = static_cast<std::size_t>(dialog.ControlAs<platform::ListBox>(r::kFontList)->Count());
            for (const auto& control : dialog.Controls()) {
                if (control->NeedsPaint()) state.SkipWithError("a control was not painted before the first wait");
            }
            device.PushClose();
        });
        dialog.RunModal(system);
    }
    device.SetIdleHook({});
    if (device.PresentCount() == presentsBefore) state.SkipWithError("the dialog never reached the screen");
    state.counters["families"] = static_cast<double>(families);
}
BENCHMARK(BM_FontDialogOpenToFirstPaint)->Unit(benchmark::kMillisecond);

// In the open dialog: the size list stepped by the user (the height set, the preview font made)
// and the preview painted at once. Steps go back and forth between 10 and 12 points.
void BM_FontSizeChangeToPreviewPainted(benchmark::State& state) {
    platform::HeadlessDevice device;
    platform::WindowSystem system(device, resources::Catalog());
    FontDialog dialog(platform::StockSystemFont());
    bool measured = false;
    device.SetIdleHook([&] {
        if (!measured) {
            measured = true;
            auto* sizes = dialog.ControlAs<platform::ListBox>(r::kFontSizeList);
            auto* preview = dialog.ControlAs<platform::Preview>(r::kFontPreview);
            int direction = 1;
            for (auto _ : state) {
                sizes->Step(direction, false);
                direction = -direction;
                preview->Update();
                benchmark::DoNotOptimize(dialog.Description().height);
            }
            if (preview->GetFont().Description().height != dialog.Description().height) {
                state.SkipWithError("the preview is not in the chosen size");
            }
        }
        device.PushClose();
    });
    dialog.RunModal(system);
    device.SetIdleHook({});
}
BENCHMARK(BM_FontSizeChangeToPreviewPainted)->Unit(benchmark::kMicrosecond);

// A private program folder with a book and a configuration that opens it.
class ProgramFolder {
public:
    ProgramFolder() {
        fs::copy_file(std::string(QUILLO_SOURCE_DIR) + "/samples/russian-cp1251.txt", File("book.txt"),
                      fs::copy_options::overwrite_existing);
        std::ofstream(File("quillo.cfg"), std::ios::binary | std::ios::trunc) << "File=" << File("book.txt") << "\r\n";
    }
    std::string File(const std::string& name) const { return folder_.File(name); }

private:
    bench::BenchFolder folder_{"dialogs"};
};

// What the font command does after OK, over the reader's own window: the new description taken,
// both fonts and the width table made again, and the same page laid out and painted. The font
// goes back and forth between 10 and 12 points, so every round makes a font of another size.
void BM_FontOkToPageRepainted(benchmark::State& state) {
    ProgramFolder folder;
    platform::SetProgramPathOverride(platform::FromNativePath(folder.File("quillo")));
    platform::HeadlessDevice device;
    platform::WindowSystem system(device, resources::Catalog());
    ReaderWindow* reader = nullptr;
    bool measured = false;
    device.SetIdleHook([&] {
        if (!measured && reader) {
            measured = true;
            ReaderContext context = reader->Context();
            const int paintsBefore = reader->View().fullPaints;
            bool larger = true;
            for (auto _ : state) {
                context.settings.textFont.height = larger ? -16 : -13;
                larger = !larger;
                context.services.RotateFonts();
                Relayout(context.services.Paging());
                benchmark::DoNotOptimize(reader->View().page.pageLength);
            }
            if (reader->View().fullPaints == paintsBefore || reader->View().page.pageLength == 0) {
                state.SkipWithError("the page was not laid out and painted");
            }
        }
        device.PushClose();
    });
    RunReaderWindow([&](ReaderWindow& window) { reader = &window; });
    device.SetIdleHook({});
    platform::SetProgramPathOverride(u"");
}
BENCHMARK(BM_FontOkToPageRepainted)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
