// The window system's own costs on the headless device: repainting a full dialog and putting the
// screen together, delivering posted messages, and opening a menu from the soft key with its
// pop-up painted.
#include <benchmark/benchmark.h>

#include <functional>

#include "platform/headless/HeadlessDevice.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MenuSession.h"
#include "platform/ui/Shell.h"
#include "platform/ui/WindowSystem.h"
#include "resources/Resources.h"

namespace {

using namespace quillo;
using namespace quillo::platform;

// Runs `body` inside a running dialog of the reader's resources, with its soft-key bar.
class BenchDialog final : public Dialog {
public:
    BenchDialog(int id, std::function<void(BenchDialog&)> body) : Dialog(id), body_(std::move(body)) {}

protected:
    std::optional<std::intptr_t> OnMessage(const Message& message) override {
        if (message.id == kMsgInitDialog) {
            InitDialog(*this, kShellSizeFullScreen);
            CreateMenuBar(*this, resources::MenuBarOfDialog(TemplateId()));
            for (const auto& control : Controls()) {
                if (auto* list = dynamic_cast<ListBox*>(control.get())) {
                    list->Add(u"Default");
                    list->SetSelection(0);
                }
            }
            PostMessage(kMsgUser);
        }
        if (message.id == kMsgUser) {
            body_(*this);
            EndDialog(kIdOk);
        }
        return std::nullopt;
    }

private:
    std::function<void(BenchDialog&)> body_;
};

void RunInDialog(int id, std::function<void(BenchDialog&)> body) {
    HeadlessDevice device;
    WindowSystem system(device, resources::Catalog());
    BenchDialog dialog(id, std::move(body));
    dialog.RunModal(system);
}

// The colour dialog, the one with the most controls: every control repainted and the screen
// composed and presented.
void BM_RepaintFullDialog(benchmark::State& state) {
    RunInDialog(resources::kColorsDialog, [&](BenchDialog& dialog) {
        for (auto _ : state) {
            dialog.Invalidate(true);
            dialog.Update();
        }
    });
}
BENCHMARK(BM_RepaintFullDialog)->Unit(benchmark::kMicrosecond);

void BM_PostAndDeliver1000(benchmark::State& state) {
    RunInDialog(resources::kFindDialog, [&](BenchDialog& dialog) {
        WindowSystem& system = *dialog.System();
        for (auto _ : state) {
            for (int i = 0; i < 1000; ++i) system.Loop().Post(dialog.Handle(), kMsgUser + 7, 0, i);
            system.Loop().ProcessPending();
        }
    });
}
BENCHMARK(BM_PostAndDeliver1000)->Unit(benchmark::kMicrosecond);

// The reader's right soft key: the "Menu" pop-up opens, is painted and put on the screen, and
// closes again.
void BM_OpenReaderMenu(benchmark::State& state) {
    RunInDialog(resources::kReaderDialog, [&](BenchDialog& dialog) {
        WindowSystem& system = *dialog.System();
        MenuBar* bar = dialog.GetMenuBar();
        for (auto _ : state) {
            bar->OpenDropDown();
            system.Compositor().UpdateScreen();
            system.Menus().OpenMenu()->Cancel();
            system.Compositor().UpdateScreen();
        }
    });
}
BENCHMARK(BM_OpenReaderMenu)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
