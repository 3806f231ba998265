// The gallery driven headless: its tour runs to the end with a screenshot of every step, and the
// controls, menus, boxes and the nested dialog behave as they do in the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Keys.h"
#include "platform/gfx/Png.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/Theme.h"
#include "platform/ui/WindowSystem.h"
#include "tools/quillo-gallery/GalleryDialog.h"
#include "tools/quillo-gallery/GalleryTour.h"

namespace quillo::gallery {
namespace {

using namespace platform;

// The tour has to return kIdOk and leave nothing but PNG files in its folder, each the size of the
// whole 480 by 640 screen.
TEST(GalleryTour, RunsToItsEndWithAScreenshotOfEachStep) {
    const std::filesystem::path folder = std::filesystem::current_path() / "gallery-tour";
    // Shots left by an earlier run would be counted below, so the folder is emptied first; a
    // folder that isn't there is no error for remove_all.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    HeadlessDevice device;
    EXPECT_EQ(RunTour(device, folder.string()), kIdOk);
    int shots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // A file that does not decode ends the test here, before the optional is read.
        const std::optional<Bitmap> shot = ReadPng(entry.path().string());
        ASSERT_TRUE(shot.has_value()) << entry.path();
        EXPECT_EQ(shot->Width(), 480);
        EXPECT_EQ(shot->Height(), 640);
        ++shots;
    }
    // The count is exact: a tour that writes one file more or fewer fails, so this number changes
    // with the tour.
    EXPECT_EQ(shots, 12);
}

// Each test passes its steps to Run and reads gallery_ inside them or after Run has returned.
// device_ is declared before system_, which is built on it, and so outlives it.
class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override { system_ = std::make_unique<WindowSystem>(device_, GalleryResources()); }
    void TearDown() override {
        // The hook holds references to locals of Run, which are gone by now, so it is taken out
        // before the window system goes down.
        device_.SetIdleHook({});
        // Left to the members' own destruction, gallery_ would go before system_; the reset turns
        // that order round.
        system_.reset();
    }

    // Runs the gallery with the steps, one per idle moment; then it is closed.
    int Run(std::vector<std::function<void()>> steps) {
        std::size_t next = 0;
        // Capturing by reference works because RunModal does not return until the gallery is
        // closed, and until then steps and next are alive.
        device_.SetIdleHook([&] {
            if (next < steps.size()) {
                // The index moves on before the step is called, so if the device goes idle again
                // inside a step, the following step runs and not the same one twice.
                steps[next++]();
            } else {
                device_.PushClose();
            }
        });
        return gallery_.RunModal(*system_);
    }

    HeadlessDevice device_;
    std::unique_ptr<WindowSystem> system_;
    GalleryDialog gallery_;
};

// Each step first notes the event that the previous step's input caused and then pushes its own
// input. The first note is therefore "Ready", from before any input, and the last step only notes.
TEST_F(GalleryTest, TheControlsTellTheGalleryWhatTheUserDid) {
    std::vector<std::u16string> events;
    const auto note = [&] { events.push_back(gallery_.LastEvent()); };
    Run({[&] { note(); device_.PushText(u"!"); },
         [&] { note(); device_.PushKey(kKeyDown); device_.PushKey(kKeyRight); },
         [&] { note(); device_.PushKey(kKeyDown); device_.PushKey(kKeyLeft); },
         [&] { note(); device_.PushKey(kKeyDown); device_.PushKey(kKeyAction); },
         [&] {
             note();
             const Rect files = gallery_.ControlById(kFilesList)->ScreenRect();
             // The tap lands 5 pixels into the row with index 4, counted from 2 pixels below the
             // list's top: with rows 20 pixels high that would be files.top + 87.
             device_.PushTap(files.left + 40, files.top + 2 + gallery_.ControlAs<ListView>(kFilesList)->RowHeight() * 4 + 5);
         },
         [&] { note(); }});
    // The name box took the focus with its text selected, so what was typed replaced it.
    const std::vector<std::u16string> expected = {u"Ready", u"Name !", u"Pages 13", u"Code page Auto",
                                                  u"Hyphenate off", u"Row War and Peace.txt"};
    EXPECT_EQ(events, expected);
}

// A menu choice or key shows its effect one step later, so the events are read at the start of the
// next step. The error box is described while it is still open, since the right soft key then
// closes it.
TEST_F(GalleryTest, MenusBoxesAndTheNestedDialogAnswer) {
    std::vector<std::u16string> events;
    ScreenModel box;
    Run({[&] { system_->Automation().ChooseMenuPath({u"More", u"Deeper", u"Leaf"}); },
         [&] { events.push_back(gallery_.LastEvent()); system_->Automation().ChooseMenuPath({u"Error box"}); },
         [&] { box = system_->Automation().Describe(); device_.PushKey(kKeySoftRight); },
         [&] { events.push_back(gallery_.LastEvent()); system_->Automation().ChooseMenuPath({u"Nested dialog"}); },
         [&] { device_.PushText(u"hello"); device_.PushKey(kKeyAction); },
         [&] { events.push_back(gallery_.LastEvent()); system_->Automation().ChooseMenuPath({u"More", u"Checked item"}); },
         [&] { events.push_back(gallery_.LastEvent()); device_.PushKey(kKeySoftLeft); }});
    // The right soft key leaves 2 in the error box's event; Action leaves 1 in the nested
    // dialog's, next to the text typed there.
    const std::vector<std::u16string> expected = {u"Leaf", u"Error box 2", u"Nested 1 \"hello\"", u"Unchecked"};
    EXPECT_EQ(events, expected);
    ASSERT_TRUE(box.messageBox.has_value());
    EXPECT_EQ(box.messageBox->text, u"ERROR: can't open file!");
    EXPECT_EQ(box.messageBox->icon, "error");
}

// Colours are picked from the screen while the gallery runs and compared once Run has returned.
TEST_F(GalleryTest, LooksAsDesignedOnTheScreen) {
    Color taskBar = 0, softKeys = 0, focusFrame = 0, selectedRow = 0, swatch = 0;
    // The wait mark's left frame is a black column in the middle of the screen.
    const auto markShown = [&] {
        for (int y = 300; y < 340; ++y) {
            // One pixel of another colour in the 40 rows is enough to say that the mark is not
            // there.
            if (device_.Screen().Pixel(212, y) != kBlack) return false;
        }
        return true;
    };
    // Each flag starts as the opposite of what is expected, so a step that never ran makes the
    // test fail.
    bool before = true, during = false, after = true;
    Run({[&] {
             Bitmap& screen = device_.Screen();
             taskBar = screen.Pixel(200, 3);
             softKeys = screen.Pixel(200, 620);
             const Rect name = gallery_.ControlById(kNameEdit)->ScreenRect();
             // The name box has the focus from the start, and one pixel below its top edge lies
             // the focus frame.
             focusFrame = screen.Pixel(name.left + 40, name.top + 1);
             const Rect files = gallery_.ControlById(kFilesList)->ScreenRect();
             // Near the right edge of the first row the point is meant to hit the row's
             // background, not its text.
             selectedRow = screen.Pixel(files.right - 20, files.top + 5);
             const Rect sample = gallery_.ControlById(kSwatch)->ScreenRect();
             swatch = screen.Pixel(sample.left + 3, sample.top + 3);
             before = markShown();
             // The mark is looked for in the next step, which then moves the clock on by 1500 ms;
             // the step after that must find it gone.
             system_->Automation().ChooseMenuPath({u"Wait"});
         },
         [&] { during = markShown(); device_.AdvanceClock(1500); },
         [&] { after = markShown(); device_.PushKey(kKeySoftLeft); }});
    EXPECT_EQ(taskBar, theme::kBar);
    EXPECT_EQ(softKeys, theme::kBar);
    EXPECT_EQ(focusFrame, theme::kFocus);
    EXPECT_EQ(selectedRow, theme::kSelection);
    EXPECT_EQ(swatch, Rgb(20, 30, 60));
    EXPECT_FALSE(before);
    EXPECT_TRUE(during);
    EXPECT_FALSE(after);
}

}  // namespace
}  // namespace quillo::gallery
