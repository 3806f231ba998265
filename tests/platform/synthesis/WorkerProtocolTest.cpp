// The live worker's messages: what goes in comes out, and a cut-off payload is refused.
#include "platform/synthesis/WorkerProtocol.h"

#include <gtest/gtest.h>

namespace quillo::platform {
namespace {

// The numbers in the voice all differ, so fields read back in the wrong order would show.
TEST(WorkerProtocolTest, ASpeakJobComesBackWhole) {
    SpeakJob job;
    // Every byte is different, so a lost or swapped byte changes the number.
    job.job = 0x0102030405060708ull;
    job.voice = {"en-us", 300, 10, 90};
    // The explicit length keeps the null byte inside the text; without it the string would end
    // after "a".
    job.utf8 = std::string("a\0b \xD0\x96", 6);
    SpeakJob back;
    ASSERT_TRUE(DecodeSpeak(EncodeSpeak(job), back));
    EXPECT_EQ(back.job, job.job);
    EXPECT_EQ(back.voice.espeakName, "en-us");
    EXPECT_EQ(back.voice.wordsPerMinute, 300);
    EXPECT_EQ(back.voice.pitch, 10);
    EXPECT_EQ(back.voice.volume, 90);
    EXPECT_EQ(back.utf8, job.utf8);
    const std::string payload = EncodeSpeak(job);
    // Without the voice's end or its numbers it is no job.
    for (std::size_t cut : {std::size_t{0}, std::size_t{7}, std::size_t{12}, std::size_t{20}}) {
        // Seven bytes, for one, cannot hold even the 64-bit job number.
        EXPECT_FALSE(DecodeSpeak(std::string_view(payload).substr(0, cut), back)) << cut;
    }
}

// A voice whose three strings are all empty still counts as an entry and must not be taken for the
// end of the list.
TEST(WorkerProtocolTest, TheVoiceListComesBackInOrder) {
    const std::vector<InstalledVoice> voices = {{"Russian", "419", "Russian"}, {"Maori", "mi", "M\xC4\x81ori"}, {"", "", ""}};
    std::vector<InstalledVoice> back;
    ASSERT_TRUE(DecodeVoices(EncodeVoices(voices), back));
    ASSERT_EQ(back.size(), voices.size());
    for (std::size_t i = 0; i < voices.size(); ++i) {
        EXPECT_EQ(back[i].name, voices[i].name);
        EXPECT_EQ(back[i].language, voices[i].language);
        EXPECT_EQ(back[i].espeakName, voices[i].espeakName);
    }
    // An empty payload is a valid list of no voices, and decoding it clears the three left in the
    // vector.
    EXPECT_TRUE(DecodeVoices("", back));
    EXPECT_TRUE(back.empty());
    // The literal is split because "\0419" would be read as an octal escape. Its twelve bytes hold
    // two ended strings, and the third is missing.
    EXPECT_FALSE(DecodeVoices(std::string("Russian\0" "419\0", 12), back));  // a voice cut short
}

TEST(WorkerProtocolTest, SpokenAudioKeepsItsWordsAndSamples) {
    const std::vector<WordMark> words = {{0, 1, 3}, {22050, 5, 4}};
    const std::int16_t samples[] = {1, -2, 32767};
    // The encoder writes only the job and the words; the raw samples are appended behind them.
    const std::string payload =
        EncodeSpokenHead(9, words) + std::string(reinterpret_cast<const char*>(samples), sizeof samples);
    std::uint64_t job = 0;
    std::vector<WordMark> back;
    std::string_view audio;
    ASSERT_TRUE(DecodeSpoken(payload, job, back, audio));
    EXPECT_EQ(job, 9u);
    ASSERT_EQ(back.size(), 2u);
    // A word's sample number may lie beyond the audio in the payload, which has three samples
    // here.
    EXPECT_EQ(back[1].sample, 22050u);
    EXPECT_EQ(back[1].position, 5);
    EXPECT_EQ(back[1].length, 4);
    EXPECT_EQ(audio, std::string_view(payload).substr(payload.size() - sizeof samples));
    // More words than the payload holds, and half a sample, are refused.
    EXPECT_FALSE(DecodeSpoken(std::string_view(payload).substr(0, 20), job, back, audio));
    // Five audio bytes are left, which is two and a half samples.
    EXPECT_FALSE(DecodeSpoken(payload.substr(0, payload.size() - 1), job, back, audio));
}

}  // namespace
}  // namespace quillo::platform
