/*
 * Drives a SpeechTimeline by hand, with sample counts in place of a playing sink. Events go in
 * with the sample at which they fall due and come out through TakeReached as the count grows, or
 * all together through TakeAll. Each event carries a distinct offset, so comparing offsets shows
 * both which events came out and in what order.
 */
#include "platform/tts/SpeechTimeline.h"

#include <gtest/gtest.h>

namespace quillo::platform {
namespace {

SpeechEvent Word(int offset) {
    SpeechEvent event;
    event.kind = PositionReached;
    event.offset = offset;
    return event;
}

std::vector<int> Offsets(const std::vector<SpeechEvent>& events) {
    std::vector<int> offsets;
    for (const SpeechEvent& event : events) {
        offsets.push_back(event.offset);
    }
    return offsets;
}

TEST(SpeechTimelineTest, AnEventIsDueOnceItsSampleHasBeenReached) {
    SpeechTimeline timeline;
    timeline.Add(0, Word(0));
    timeline.Add(1000, Word(5));
    timeline.Add(2000, Word(9));
    EXPECT_EQ(Offsets(timeline.TakeReached(0)), (std::vector<int>{0}));
    // Empty although sample 0 is long past: the call before has already taken that event out.
    EXPECT_EQ(Offsets(timeline.TakeReached(999)), (std::vector<int>{}));
    EXPECT_EQ(Offsets(timeline.TakeReached(1000)), (std::vector<int>{5}));
    EXPECT_EQ(Offsets(timeline.TakeReached(5000)), (std::vector<int>{9}));
    EXPECT_TRUE(timeline.Empty());
}

TEST(SpeechTimelineTest, IndicesNeverRunBackwards) {
    SpeechTimeline timeline;
    timeline.Add(1000, Word(0));
    timeline.Add(400, Word(3));  // raised to 1000, so it cannot overtake the first
    EXPECT_EQ(Offsets(timeline.TakeReached(500)), (std::vector<int>{}));
    EXPECT_EQ(Offsets(timeline.TakeReached(1000)), (std::vector<int>{0, 3}));
}

TEST(SpeechTimelineTest, ClampingBringsLaterEventsToTheNewCount) {
    SpeechTimeline timeline;
    timeline.Add(100, Word(0));
    timeline.Add(90000, Word(4));
    // Both waiting events, at 100 and 90000, come down to 50. The clamp must also lower the floor
    // for later additions: otherwise the event added at 60 would be raised to 90000 and not come
    // out at 60.
    timeline.ClampTo(50);
    timeline.Add(60, Word(8));
    EXPECT_EQ(Offsets(timeline.TakeReached(50)), (std::vector<int>{0, 4}));
    EXPECT_EQ(Offsets(timeline.TakeReached(60)), (std::vector<int>{8}));
}

TEST(SpeechTimelineTest, TakeAllAndClearEmptyIt) {
    SpeechTimeline timeline;
    timeline.Add(10, Word(1));
    timeline.Add(20, Word(2));
    EXPECT_EQ(Offsets(timeline.TakeAll()), (std::vector<int>{1, 2}));
    EXPECT_TRUE(timeline.Empty());
    // Filled again first, since TakeAll has just left nothing for Clear to remove.
    timeline.Add(30, Word(3));
    timeline.Clear();
    EXPECT_EQ(timeline.Size(), 0u);
}

}  // namespace
}  // namespace quillo::platform
