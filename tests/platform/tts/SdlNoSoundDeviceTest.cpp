// The desktop without a sound device (an audio driver that does not exist stands for one): the
// sink says so once on stderr, and speech still runs to its end at its natural pace.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/SdlAudioSink.h"
#include "platform/tts/EspeakEngine.h"

namespace quillo::platform {
namespace {

TEST(SdlNoSoundDevice, ANoteOnStderrOnceAndSpeechStillEnds) {
    // Before anything in this process starts SDL's audio.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudioSink sink;
    ::testing::internal::CaptureStderr();
    std::unique_ptr<SpeechEngine> engine = CreateSpeechEngine(sink);
    std::unique_ptr<SpeechEngine> second = CreateSpeechEngine(sink);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(engine, nullptr);
    EXPECT_FALSE(sink.HasDevice());
    EXPECT_EQ(said.rfind("quillo: no sound device (", 0), 0u) << said;
    EXPECT_NE(said.find("); speech goes on without sound\n"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line only: " << said;

    ASSERT_EQ(engine->SpeakText("One, two.", kSpeakAsync), kSpeechOk);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(engine->WaitUntilDone(20000), kSpeechOk);
    // Nobody hears it, but it takes the time it would take to hear.
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_GT(sink.Played(), 0u);
}

}  // namespace
}  // namespace quillo::platform
