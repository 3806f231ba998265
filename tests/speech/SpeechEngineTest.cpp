/*
 * Feeds FetchQueuedEvents a script of answers and checks which of them come back as events. Each
 * test loads the answers into an engine, the function pulls them one at a time through NextEvent,
 * and the returned vector is compared with the script. The fetched count alone decides whether an
 * answer is taken and the fetching goes on; the result code plays no part in it.
 */
#include "speech/SpeechEngine.h"

#include <gtest/gtest.h>

#include <deque>

namespace quillo {
namespace {

// An engine that hands out a scripted list of NextEvent answers and fails everything else.
class ScriptedEngine final : public SpeechEngine {
public:
    // One reply to NextEvent. The result and the count are separate fields so that a script can
    // make them disagree, such as a failed result with a count of 1.
    struct Answer {
        int result;
        std::uint32_t fetched;
        SpeechEvent event;
    };
    explicit ScriptedEngine(std::deque<Answer> answers) : answers_(std::move(answers)) {}

    int NextEvent(SpeechEvent* events, std::uint32_t count, std::uint32_t& fetched) override {
        ++calls;
        EXPECT_EQ(count, 1u);
        // A script that has run out reports a count of 0, which ends the caller's loop, and leaves
        // the event slot untouched.
        if (answers_.empty()) {
            fetched = 0;
            return kSpeechFalse;
        }
        const Answer answer = answers_.front();
        answers_.pop_front();
        fetched = answer.fetched;
        // The event is written even when the count is 0 or 7, so a caller that took it wrongly
        // would return one element too many. Only one slot is filled whatever the count claims,
        // because the caller has room for one.
        events[0] = answer.event;
        return answer.result;
    }
    int IsSpeaking(std::int32_t&) override { return kSpeechFailed; }
    int ResumeSpeaking() override { return kSpeechFailed; }
    int PauseSpeaking() override { return kSpeechFailed; }
    int WaitUntilDone(std::int32_t) override { return kSpeechFailed; }
    int IsPaused(std::int32_t&) override { return kSpeechFailed; }
    int SetVoice(const char*) override { return kSpeechFailed; }
    int SetEventInterest(std::uint32_t) override { return kSpeechFailed; }
    int StopSpeaking() override { return kSpeechFailed; }
    int SetNotify(std::function<void()>) override { return kSpeechFailed; }
    int SpeakText(const char*, std::uint32_t) override { return kSpeechFailed; }
    int SetRate(std::int32_t) override { return kSpeechFailed; }
    int SetPitch(std::int32_t) override { return kSpeechFailed; }
    int SetVolume(std::int32_t) override { return kSpeechFailed; }

    int calls = 0;

private:
    std::deque<Answer> answers_;
};

SpeechEvent Event(std::int32_t kind, std::int32_t offset) {
    SpeechEvent event;
    event.kind = kind;
    event.offset = offset;
    return event;
}

TEST(FetchQueuedEventsTest, TakesEveryEventInOrder) {
    ScriptedEngine engine({{kSpeechOk, 1, Event(PositionReached, 0)},
                           {kSpeechOk, 1, Event(PositionReached, 6)},
                           {kSpeechOk, 1, Event(EndOfText, 12)}});
    const std::vector<SpeechEvent> events = FetchQueuedEvents(engine);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].offset, 0);
    EXPECT_EQ(events[1].offset, 6);
    EXPECT_EQ(events[2].kind, EndOfText);
    EXPECT_EQ(engine.calls, 4);  // the last call finds nothing
}

TEST(FetchQueuedEventsTest, StopsAtAnyFetchedCountOtherThanOne) {
    struct Case {
        int result;
        std::uint32_t fetched;
    };
    // Whatever the result says, only a fetched count of 1 is an event.
    const Case cases[] = {{kSpeechFalse, 0}, {kSpeechOk, 0}, {kSpeechOk, 2}, {kSpeechFailed, 7}};
    for (const Case& c : cases) {
        // The odd answer stands between two good ones. With {kSpeechOk, 2} in the middle, offset 3
        // is returned, 9 is dropped and 20 is never asked for.
        ScriptedEngine engine({{kSpeechOk, 1, Event(PositionReached, 3)},
                               {c.result, c.fetched, Event(PositionReached, 9)},
                               {kSpeechOk, 1, Event(EndOfText, 20)}});
        const std::vector<SpeechEvent> events = FetchQueuedEvents(engine);
        ASSERT_EQ(events.size(), 1u) << c.fetched;
        EXPECT_EQ(events[0].offset, 3);
    }
}

TEST(FetchQueuedEventsTest, AFailedCallWithFetchedOneStillCounts) {
    // The reader looks at the count alone.
    ScriptedEngine engine({{kSpeechFailed, 1, Event(EndOfText, 4)}});
    const std::vector<SpeechEvent> events = FetchQueuedEvents(engine);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EndOfText);
}

}  // namespace
}  // namespace quillo
