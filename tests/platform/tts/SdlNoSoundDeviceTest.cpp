// The desktop without a sound device (an audio driver that does not exist stands for one): the
// sink says so once on stderr, and speech still runs to its end at its natural pace.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sdl/SdlAudioSink.h"
#include "platform/synthesis/SpeechHost.h"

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
    // The reader reads the same reason to tell the user in the window.
    EXPECT_FALSE(sink.NoDeviceNote().empty());
    EXPECT_NE(said.find("(" + sink.NoDeviceNote() + ")"), std::string::npos) << said;

    ASSERT_EQ(engine->SpeakText("One, two.", kSpeakAsync), kSpeechOk);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(engine->WaitUntilDone(20000), kSpeechOk);
    // Nobody hears it, but it takes the time it would take to hear.
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_GT(sink.Played(), 0u);
}

TEST(SdlNoSoundDevice, AMarkIsCalledWhenTheClockReachesIt) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudioSink sink;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(sink.Open(1000));  // a sample a millisecond
    ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(sink.HasDevice());
    const std::vector<std::int16_t> second(1000, 100);
    sink.Queue(second.data(), second.size());
    std::mutex mutex;
    std::condition_variable called;
    int calls = 0;
    std::chrono::steady_clock::time_point at;
    const auto start = std::chrono::steady_clock::now();
    const int owner = 0;
    // Nobody asks the sink anything meanwhile: its own clock calls the mark.
    sink.SetPlayedMark(&owner, 300, [&] {
        std::lock_guard<std::mutex> lock(mutex);
        ++calls;
        at = std::chrono::steady_clock::now();
        called.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(called.wait_for(lock, std::chrono::seconds(20), [&] { return calls > 0; }));
    EXPECT_GE(at - start, std::chrono::milliseconds(290));
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    lock.lock();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace quillo::platform
