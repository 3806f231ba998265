/*
 * Drives a NullAudioSink by hand: Open sets the sample rate, Queue adds samples, and Advance moves
 * the clock by milliseconds, so playback needs no sound card and no waiting. Played and Pending
 * then give exact counts to compare with rate times time. Further tests cover pausing, clearing,
 * queuing from a second thread, keeping the played samples, and the callbacks that SetPlayedMark
 * ties to a sample count.
 */
#include "platform/headless/NullAudioSink.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace quillo::platform {
namespace {

std::vector<std::int16_t> Ramp(std::size_t n) {
    std::vector<std::int16_t> samples(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Neighbouring samples differ by 7, so a shifted or repeated run would not compare equal.
        // Long ramps leave the 16-bit range and wrap in the cast, which does no harm here.
        samples[i] = static_cast<std::int16_t>(i * 7 - 3000);
    }
    return samples;
}

TEST(NullAudioSinkTest, ConsumesAtTheSampleRate) {
    NullAudioSink sink;
    ASSERT_TRUE(sink.Open(16000));
    const auto samples = Ramp(16000);
    sink.Queue(samples.data(), samples.size());
    sink.Advance(250);
    // 16000 samples a second is 16 a millisecond, so 250 ms play 4000.
    EXPECT_EQ(sink.Played(), 4000u);
    EXPECT_EQ(sink.Pending(), 12000u);
    sink.Advance(10000);  // more time than samples: plays what there is
    EXPECT_EQ(sink.Played(), 16000u);
    EXPECT_EQ(sink.Pending(), 0u);
}

TEST(NullAudioSinkTest, FractionsOfASampleAreCarriedOver) {
    NullAudioSink sink;
    ASSERT_TRUE(sink.Open(22050));  // 22.05 samples a millisecond
    const auto samples = Ramp(44100);
    sink.Queue(samples.data(), samples.size());
    // Dropping the fraction at each step would play 22 samples a call and end at 22000 instead of
    // 22050.
    for (int i = 0; i < 1000; ++i) {
        sink.Advance(1);
    }
    EXPECT_EQ(sink.Played(), 22050u);
}

TEST(NullAudioSinkTest, NothingPlaysWhilePausedOrBeforeOpen) {
    NullAudioSink sink;
    const auto samples = Ramp(1000);
    sink.Queue(samples.data(), samples.size());
    sink.Advance(1000);
    EXPECT_EQ(sink.Played(), 0u);
    EXPECT_FALSE(sink.Open(0));
    ASSERT_TRUE(sink.Open(8000));
    sink.Queue(samples.data(), samples.size());
    sink.SetPaused(true);
    EXPECT_TRUE(sink.IsPaused());
    sink.Advance(1000);
    EXPECT_EQ(sink.Played(), 0u);
    // Two batches of 1000 were queued, but the one queued before Open does not count.
    EXPECT_EQ(sink.Pending(), 1000u);
    sink.SetPaused(false);
    // 100 ms at 8 samples a millisecond is 800; if the paused second were owed, all 1000 would
    // play.
    sink.Advance(100);
    EXPECT_EQ(sink.Played(), 800u);
}

TEST(NullAudioSinkTest, ClearDropsPendingSamplesAndRestartsTheCount) {
    NullAudioSink sink;
    ASSERT_TRUE(sink.Open(8000));
    const auto samples = Ramp(8000);
    sink.Queue(samples.data(), samples.size());
    sink.Advance(100);
    sink.Clear();
    EXPECT_EQ(sink.Pending(), 0u);
    EXPECT_EQ(sink.Played(), 0u);
}

TEST(NullAudioSinkTest, TimeWithNothingQueuedIsNotOwedToLaterSamples) {
    NullAudioSink sink;
    ASSERT_TRUE(sink.Open(8000));
    // These 5 seconds are worth 40000 samples; carried over, they would swallow all 800 queued
    // below at once.
    sink.Advance(5000);
    const auto samples = Ramp(800);
    sink.Queue(samples.data(), samples.size());
    EXPECT_EQ(sink.Pending(), 800u);
    sink.Advance(50);
    EXPECT_EQ(sink.Played(), 400u);
}

TEST(NullAudioSinkTest, SamplesMayBeQueuedFromAnotherThread) {
    NullAudioSink sink;
    ASSERT_TRUE(sink.Open(1000));
    const auto samples = Ramp(10);
    std::thread producer([&] {
        for (int i = 0; i < 500; ++i) {
            sink.Queue(samples.data(), samples.size());
        }
    });
    // Runs alongside the producer, so how much plays here varies; only the total is checked, after
    // the join.
    for (int i = 0; i < 100; ++i) {
        sink.Advance(1);
    }
    // Joining first ensures that all 500 batches of 10 are queued before the last Advance plays
    // the rest.
    producer.join();
    sink.Advance(100000);
    EXPECT_EQ(sink.Played(), 5000u);
}

TEST(NullAudioSinkTest, KeptSamplesAreTheOnesPlayed) {
    NullAudioSink sink;
    ASSERT_TRUE(sink.Open(1000));
    sink.SetKeepSamples(true);
    const auto samples = Ramp(300);
    sink.Queue(samples.data(), samples.size());
    sink.Advance(100);
    EXPECT_EQ(sink.Kept(), std::vector<std::int16_t>(samples.begin(), samples.begin() + 100));
    sink.Advance(1000);
    EXPECT_EQ(sink.Kept(), samples);
}

TEST(NullAudioSinkTest, SamplesAreNotKeptUnlessAsked) {
    NullAudioSink sink;
    ASSERT_TRUE(sink.Open(8000));
    const auto samples = Ramp(100);
    sink.Queue(samples.data(), samples.size());
    sink.Advance(1000);
    EXPECT_TRUE(sink.Kept().empty());
}

// ---- Played marks: each owner is called once, as the clock plays past its sample.

TEST(NullAudioSinkTest, AMarkIsCalledOnceByTheAdvanceThatPlaysPastIt) {
    NullAudioSink sink;
    ASSERT_TRUE(sink.Open(1000));  // a sample a millisecond
    const auto samples = Ramp(1000);
    sink.Queue(samples.data(), samples.size());
    std::vector<std::pair<char, std::uint64_t>> calls;
    // Only the addresses matter: each one identifies the owner of a mark.
    const int a = 0, b = 0, c = 0;
    ASSERT_TRUE(sink.SetPlayedMark(&a, 300, [&] { calls.push_back({'a', sink.Played()}); }));
    sink.SetPlayedMark(&b, 100, [&] { calls.push_back({'b', sink.Played()}); });
    sink.SetPlayedMark(&b, 200, [&] { calls.push_back({'B', sink.Played()}); });  // moves b's mark
    sink.SetPlayedMark(&c, 150, [&] { calls.push_back({'c', sink.Played()}); });
    sink.SetPlayedMark(&c, 0, {});  // and c's is gone
    // One sample short of 200, yet past b's old mark at 100 and c's at 150, so a call here would
    // mean that moving or removing a mark had failed.
    sink.Advance(199);
    EXPECT_TRUE(calls.empty());
    sink.Advance(1);
    sink.Advance(50);
    sink.SetPaused(true);
    sink.Advance(500);  // paused: nothing plays, a's sample is not reached
    sink.SetPaused(false);
    sink.Advance(50);
    sink.Advance(1000);
    const std::vector<std::pair<char, std::uint64_t>> expected = {{'B', 200}, {'a', 300}};
    EXPECT_EQ(calls, expected);
}

TEST(NullAudioSinkTest, AClearedSinkCallsTheMarksItCanNoLongerReach) {
    NullAudioSink sink;
    ASSERT_TRUE(sink.Open(1000));
    const auto samples = Ramp(1000);
    sink.Queue(samples.data(), samples.size());
    sink.Advance(100);
    int calls = 0;
    const int owner = 0;
    sink.SetPlayedMark(&owner, 900, [&] { ++calls; });
    // The count starts again at 0 and nothing is left to play: the mark is over.
    sink.Clear();
    // Clear itself does not make the call; the next Advance does, though it has no samples to
    // play.
    EXPECT_EQ(calls, 0);
    sink.Advance(1);
    EXPECT_EQ(calls, 1);
    // A mark already reached is called the next time the clock moves, once.
    sink.SetPlayedMark(&owner, 0, [&] { ++calls; });
    sink.Advance(1);
    sink.Advance(1);
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace quillo::platform
