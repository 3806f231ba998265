// Waiting for a find step on the UI thread: quiet while the step is short, then the busy mark and
// the input watched, Back stopping the step, a close request and a new screen size kept for later.
#include "reading/SearchWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/Keys.h"
#include "platform/gfx/Bitmap.h"

namespace quillo {
namespace {

using platform::InputEvent;
using platform::InputKind;

// A device on the real clock whose input is a list given beforehand, handed out one event a look.
class ListedInputDevice final : public platform::Device {
public:
    explicit ListedInputDevice(std::deque<InputEvent> input) : input_(std::move(input)) {}

    const platform::DeviceProfile& Profile() const override { return profile_; }
    platform::Bitmap& Screen() override { return screen_; }
    void Present() override {}
    bool WaitEvent(InputEvent& event, int) override {
        ++looks;
        const std::lock_guard<std::mutex> lock(mutex_);
        if (input_.empty()) return false;
        event = input_.front();
        input_.pop_front();
        return true;
    }
    void Wake() override {}
    std::uint64_t NowMs() const override {
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    }
    platform::LocalTime Now() const override { return {}; }
    int BatteryPercent() const override { return 255; }
    platform::AudioSink& Audio() override { std::abort(); }
    void Beep() override {}
    bool ResizeScreen(int, int) override { return false; }
    void SetDesktopFullScreen(bool) override {}
    void SetTitle(const std::u16string&) override {}
    void SetIcon(const platform::Bitmap&, const platform::Bitmap&) override {}

    std::atomic<int> looks{0};

private:
    platform::DeviceProfile profile_;
    platform::Bitmap screen_;
    std::mutex mutex_;
    std::deque<InputEvent> input_;
};

InputEvent Key(int key) { return {InputKind::kKeyDown, key, 0, 0, {}}; }

// A window never created: the busy mark has nowhere to show.
const platform::Window kNoWindow;

// A step as long as nobody stops it.
SearchOutcome UntilStopped(SearchControl& control) {
    while (!control.cancel) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return {SearchEnd::kCancelled, -1};
}

TEST(SearchWait, AShortStepLeavesTheInputForTheWindow) {
    ListedInputDevice device({Key(platform::kKeyBack)});
    const WaitedSearch waited =
        WaitForSearch(&device, kNoWindow, [](SearchControl&) { return SearchOutcome{SearchEnd::kFound, 42}; }, 60'000);
    EXPECT_EQ(waited.outcome.end, SearchEnd::kFound);
    EXPECT_EQ(waited.outcome.hit, 42);
    EXPECT_EQ(device.looks, 0);
    EXPECT_TRUE(waited.deferred.empty());
}

TEST(SearchWait, BackStopsALongStepAndOtherKeysAreDropped) {
    ListedInputDevice device({Key(platform::kKeyDown), {InputKind::kText, 0, 0, 0, u"x"}, Key(platform::kKeyBack)});
    const auto begun = std::chrono::steady_clock::now();
    int looksWhenStopped = 0;
    const WaitedSearch waited = WaitForSearch(&device, kNoWindow, [&](SearchControl& control) {
        const SearchOutcome outcome = UntilStopped(control);
        looksWhenStopped = device.looks;
        return outcome;
    }, 30);
    // Input is looked at only once the quiet time is over, and only Back, the third event, stops.
    EXPECT_GE(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(30));
    EXPECT_EQ(waited.outcome.end, SearchEnd::kCancelled);
    EXPECT_GE(looksWhenStopped, 3);
    EXPECT_TRUE(waited.deferred.empty());
}

TEST(SearchWait, ACloseRequestStopsTheStepAndIsKeptWithANewSizeForLater) {
    ListedInputDevice device({{InputKind::kResize, 0, 800, 600, {}}, {InputKind::kClose, 0, 0, 0, {}}});
    const WaitedSearch waited = WaitForSearch(&device, kNoWindow, UntilStopped, 0);
    EXPECT_EQ(waited.outcome.end, SearchEnd::kCancelled);
    ASSERT_EQ(waited.deferred.size(), 2u);
    EXPECT_EQ(waited.deferred[0].kind, InputKind::kResize);
    EXPECT_EQ(waited.deferred[0].x, 800);
    EXPECT_EQ(waited.deferred[1].kind, InputKind::kClose);
}

TEST(SearchWait, WithoutADeviceTheWaitIsQuietToTheEnd) {
    std::atomic<bool> stop{false};
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop = true;
    });
    const WaitedSearch waited = WaitForSearch(nullptr, kNoWindow, [&](SearchControl&) {
        while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return SearchOutcome{SearchEnd::kNotFound, -1};
    }, 0);
    stopper.join();
    EXPECT_EQ(waited.outcome.end, SearchEnd::kNotFound);
}

}  // namespace
}  // namespace quillo
