// The helper against espeak-ng in this process, on the same texts: the same samples and the same
// word starts. Its own program, since the others check that this process never loads espeak-ng.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

#include "platform/synthesis/SpeechHost.h"
#include "platform/tts/Cp1251.h"
#include "platform/tts/EspeakSynthesizer.h"
#include "tests/platform/tts/SpeechTestSupport.h"

namespace quillo::platform {
namespace {

// What a synthesizer hands over for each text: its samples, its word starts and how it ended.
class Collected final : public SynthesisListener {
public:
    struct Text {
        std::vector<std::int16_t> samples;
        std::vector<WordMark> words;
        bool ended = false;
        bool completed = false;
    };
    bool BeginText(std::uint64_t) override { return true; }
    bool TextAudio(std::uint64_t ticket, const std::int16_t* samples, std::size_t count,
                   const std::vector<WordMark>& words) override {
        std::lock_guard<std::mutex> lock(mutex_);
        Text& text = texts_[ticket];
        text.samples.insert(text.samples.end(), samples, samples + count);
        text.words.insert(text.words.end(), words.begin(), words.end());
        return true;
    }
    void EndText(std::uint64_t ticket, bool completed) override {
        std::lock_guard<std::mutex> lock(mutex_);
        texts_[ticket].ended = true;
        texts_[ticket].completed = completed;
        ended_.notify_all();
    }
    // The texts once `count` of them have ended; fewer after a minute.
    std::map<std::uint64_t, Text> Wait(std::size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        ended_.wait_for(lock, std::chrono::seconds(60), [&] {
            std::size_t done = 0;
            for (const auto& [ticket, text] : texts_) done += text.ended ? 1 : 0;
            return done >= count;
        });
        return texts_;
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    std::map<std::uint64_t, Text> texts_;
};

// The same texts, with their voices and settings, in the order a reader would hand them over.
std::vector<SynthesisRequest> Texts(const std::shared_ptr<Collected>& listener) {
    const std::string russian = SpeechTextToUtf8(ReadFixture("ru-chunk.cp1251.txt"));
    const std::string english = SpeechTextToUtf8(ReadFixture("en-chunk.txt"));
    const VoiceSetting ru{"Russian", 175, 50, 100};
    const VoiceSetting en{"English (America)", 260, 70, 80};
    std::vector<SynthesisRequest> requests;
    std::uint64_t ticket = 1;
    for (const auto& [text, voice] : {std::pair{russian, ru}, std::pair{english, en}, std::pair{russian, ru}}) {
        SynthesisRequest request;
        request.listener = listener;
        request.ticket = ticket++;
        request.utf8 = text;
        request.voice = voice;
        requests.push_back(std::move(request));
    }
    return requests;
}

TEST(SpeechHelperSamplesTest, TheHelperGivesTheSamplesAndWordsOfEspeakInProcess) {
    // espeak-ng carries state from text to text, so both start fresh and get the same texts in
    // the same order: what the reader hears (and --wav records) is what espeak-ng in the reader's
    // own process made before.
    EspeakSynthesizer* here = EspeakSynthesizer::Instance("");
    ASSERT_NE(here, nullptr);
    const std::shared_ptr<SpeechHost> helper = SpeechHost::Start({});
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->SampleRate(), here->SampleRate());
    const auto inProcess = std::make_shared<Collected>();
    const auto inHelper = std::make_shared<Collected>();
    for (SynthesisRequest& request : Texts(inProcess)) here->Submit(std::move(request));
    for (SynthesisRequest& request : Texts(inHelper)) helper->Submit(std::move(request));
    const auto expected = inProcess->Wait(3);
    const auto got = inHelper->Wait(3);
    ASSERT_EQ(expected.size(), 3u);
    ASSERT_EQ(got.size(), 3u);
    for (const auto& [ticket, text] : expected) {
        const Collected::Text& other = got.at(ticket);
        EXPECT_TRUE(text.completed && other.completed) << ticket;
        EXPECT_GT(text.samples.size(), 22050u) << ticket;
        EXPECT_TRUE(text.samples == other.samples) << ticket << ": " << text.samples.size() << " vs " << other.samples.size();
        ASSERT_EQ(text.words.size(), other.words.size()) << ticket;
        for (std::size_t i = 0; i < text.words.size(); ++i) {
            EXPECT_EQ(text.words[i].sample, other.words[i].sample) << ticket << " word " << i;
            EXPECT_EQ(text.words[i].position, other.words[i].position) << ticket << " word " << i;
            EXPECT_EQ(text.words[i].length, other.words[i].length) << ticket << " word " << i;
        }
    }
}

}  // namespace
}  // namespace quillo::platform
