/*
 * Checks how the reader's rate, pitch and volume numbers turn into espeak-ng's values. A table
 * pins the middle, the ends and values beyond them, and a walk over the reader's range then checks
 * that rate and pitch rise at each step.
 */
#include "platform/tts/ProsodyMapping.h"

#include <gtest/gtest.h>

namespace quillo::platform {
namespace {

TEST(ProsodyMappingTest, NaturalSpeechAndTheEnds) {
    struct Case {
        int (*map)(std::int32_t);
        std::int32_t value;
        int expected;
    };
    // Values past the ends, such as 44 and -56, give the same result as the ends. Rate 5 tells
    // ratios from equal differences: 175 * sqrt(450 / 175) is about 281, while the plain midpoint
    // would be near 313.
    const Case cases[] = {
        {EspeakRate, 0, 175},     {EspeakRate, -10, 80},   {EspeakRate, 10, 450},
        {EspeakRate, 44, 450},    {EspeakRate, -56, 80},   {EspeakRate, 5, 281},
        {EspeakPitch, 0, 50},     {EspeakPitch, -10, 10},  {EspeakPitch, 10, 90},
        {EspeakPitch, 44, 90},    {EspeakPitch, -56, 10},
        {EspeakVolume, 10, 100},  {EspeakVolume, 0, 0},    {EspeakVolume, 5, 50},
        {EspeakVolume, 44, 100},  {EspeakVolume, -3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.map(c.value), c.expected) << c.value;
    }
}

TEST(ProsodyMappingTest, EveryStepChangesTheRateInTheSameDirection) {
    // Stops one short of the maximum because each pass also looks at r + 1.
    for (int r = kMinReaderRate; r < kMaxReaderRate; ++r) {
        EXPECT_LT(EspeakRate(r), EspeakRate(r + 1)) << r;
        EXPECT_LT(EspeakPitch(r), EspeakPitch(r + 1)) << r;
    }
    // Equal steps are equal ratios: the step from 0 to 1 and from 9 to 10 differ by well under
    // 10 % in their ratio.
    const double low = double(EspeakRate(1)) / EspeakRate(0);
    const double high = double(EspeakRate(10)) / EspeakRate(9);
    EXPECT_NEAR(low, high, 0.02);
}

}  // namespace
}  // namespace quillo::platform
