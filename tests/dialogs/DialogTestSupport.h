// One of the settings dialogs on the headless device, driven like the gallery: a step runs each
// time the dialog waits for input, and when the steps run out the dialog is sent close requests
// (a cancel). The device's profile is the test's, so a dialog can be tried at another resolution.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Keys.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/WindowSystem.h"
#include "resources/Resources.h"

namespace quillo::testing {

enum class TapSide { kMiddle, kLeft, kRight };

// Taps a control of the active dialog where the side says.
inline void TapControl(platform::WindowSystem& system, platform::HeadlessDevice& device, int id, TapSide side) {
    auto* dialog = dynamic_cast<platform::Dialog*>(system.Input().ActiveWindow());
    ASSERT_NE(dialog, nullptr);
    platform::Control* control = dialog->ControlById(id);
    ASSERT_NE(control, nullptr) << id;
    const platform::Rect r = control->ScreenRect();
    const int y = (r.top + r.bottom) / 2;
    const int x = side == TapSide::kLeft    ? r.left + r.Width() / 4
                  : side == TapSide::kRight ? r.right - r.Width() / 4
                                            : (r.left + r.right) / 2;
    device.PushTap(x, y);
}

class DialogDriver {
public:
    using Step = std::function<void()>;

    explicit DialogDriver(platform::DeviceProfile profile = {}) : device_(profile), system_(device_, resources::Catalog()) {}
    ~DialogDriver() { device_.SetIdleHook({}); }

    // Runs the dialog with the steps; gives its result.
    int Run(platform::Dialog& dialog, std::vector<Step> steps) {
        std::size_t next = 0;
        int closes = 0;
        device_.SetIdleHook([&] {
            if (next < steps.size()) {
                steps[next++]();
                return;
            }
            device_.PushClose();
            if (++closes > 20) {
                ADD_FAILURE() << "the dialog does not close";
                std::_Exit(3);
            }
        });
        const int result = dialog.RunModal(system_);
        device_.SetIdleHook({});
        EXPECT_EQ(next, steps.size()) << "the dialog ended before every step ran";
        return result;
    }

    // A press of a device key.
    Step Press(int key) {
        return [this, key] { device_.PushKey(key); };
    }
    Step Type(std::u16string text) {
        return [this, text] { device_.PushText(text); };
    }
    // A tap in the middle of a control of the active dialog, or on the left or right half of a
    // horizontal spinner (left lowers it, right raises it).
    using Where = TapSide;
    Step Tap(int id, Where where = Where::kMiddle) {
        return [this, id, where] { TapControl(system_, device_, id, where); };
    }
    // Taps the spinner `count` times on one side.
    void TapTimes(std::vector<Step>& steps, int id, Where where, int count) {
        for (int i = 0; i < count; ++i) steps.push_back(Tap(id, where));
    }
    Step Menu(std::vector<std::u16string> path) {
        return [this, path] { EXPECT_TRUE(system_.Automation().ChooseMenuPath(path)); };
    }
    Step Ok() { return Press(platform::kKeySoftLeft); }

    std::string Dump() const { return platform::FormatScreenModel(system_.Automation().Describe()); }
    platform::HeadlessDevice& Device() { return device_; }
    platform::WindowSystem& System() { return system_; }

private:
    platform::HeadlessDevice device_;
    platform::WindowSystem system_;
};

}  // namespace quillo::testing
