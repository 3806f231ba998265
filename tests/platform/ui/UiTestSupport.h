// Shared pieces of the window-system tests: a headless device with a window system over it, a
// dialog whose handling a test writes as a lambda, and a script of steps that the device's idle
// hook runs one at a time whenever the program waits for input (also inside nested loops).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Keys.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Message.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform::testing {

// A dialog that hands every message to the test's handler first.
class TestDialog : public Dialog {
public:
    using Handler = std::function<std::optional<std::intptr_t>(TestDialog&, const Message&)>;

    explicit TestDialog(const DialogTemplate& t, Handler handler = {}) : Dialog(t), handler_(std::move(handler)) {}
    explicit TestDialog(int templateId, Handler handler = {}) : Dialog(templateId), handler_(std::move(handler)) {}
    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    void DescribeState(std::vector<std::pair<std::string, std::string>>& fields) const override {
        fields.insert(fields.end(), state.begin(), state.end());
    }

    // What the dialog tells the automation dump about itself.
    std::vector<std::pair<std::string, std::string>> state;

protected:
    std::optional<std::intptr_t> OnMessage(const Message& message) override {
        if (handler_) return handler_(*this, message);
        return std::nullopt;
    }

private:
    Handler handler_;
};

// A dialog's usual handling of the two standard commands.
inline std::optional<std::intptr_t> EndOnOkCancel(TestDialog& dialog, const Message& message) {
    if (message.id == kMsgCommand && (CommandId(message.wParam) == kIdOk || CommandId(message.wParam) == kIdCancel)) {
        dialog.EndDialog(CommandId(message.wParam));
        return 0;
    }
    return std::nullopt;
}

class UiTest : public ::testing::Test {
protected:
    explicit UiTest(const ResourceCatalog& resources = ResourceCatalog{}) : resources_(resources) {}

    void SetUp() override {
        system_ = std::make_unique<WindowSystem>(device_, resources_);
        device_.SetIdleHook([this] { RunNextStep(); });
    }
    void TearDown() override {
        device_.SetIdleHook({});
        system_.reset();
    }

    // Steps run one per idle moment; when they run out the device closes whatever is open, so a
    // test that forgets to end its dialogs still ends. A loop that never finishes fails the test.
    void Steps(std::vector<std::function<void()>> steps) {
        steps_ = std::move(steps);
        next_ = 0;
    }

    void RunNextStep() {
        if (next_ < steps_.size()) {
            auto step = steps_[next_++];
            step();
            return;
        }
        if (++idleAfterSteps_ > 200000) {
            std::fprintf(stderr, "the loop never ended\n");
            std::abort();
        }
        device_.PushClose();
    }

    void Press(int key) { device_.PushKey(key); }
    void Tap(int x, int y) { device_.PushTap(x, y); }
    void Type(const std::u16string& text) { device_.PushText(text); }
    Bitmap& Screen() { return device_.Screen(); }

    HeadlessDevice device_;
    ResourceCatalog resources_;
    std::unique_ptr<WindowSystem> system_;
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
    int idleAfterSteps_ = 0;
};

}  // namespace quillo::platform::testing
