// The desktop's provider: the built-in voices with the dispatcher's beside them, the voice choosing
// the engine, and the built-in engine taking over when the dispatcher cannot be reached or goes
// away mid-text. The built-in engine here is a recorder, so that what reaches it can be seen.
#include "platform/speechd/DesktopSpeech.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "tests/platform/speechd/PrivateDispatcher.h"

namespace quillo::platform {
namespace {

using Clock = std::chrono::steady_clock;

// What the recording engine was asked, shared with the test.
struct Record {
    // Names in the order SetVoice received them, also from several engines, since the fixture
    // hands the same Record to each one its factory makes. The shared pointer keeps it readable
    // after an engine is gone.
    std::vector<std::string> voices;
    std::vector<std::string> texts;
};

// Speaks every text at once: a word at its start and its end, announced like a real engine's.
class RecordingEngine final : public SpeechEngine {
public:
    explicit RecordingEngine(std::shared_ptr<Record> record) : record_(std::move(record)) {}
    int IsSpeaking(std::int32_t& speaking) override {
        speaking = 0;
        return kSpeechOk;
    }
    int ResumeSpeaking() override { return kSpeechOk; }
    int PauseSpeaking() override { return kSpeechOk; }
    // Returns kSpeechOk only when the request was filled. With two events queued and a count of 3,
    // it fetches 2 and answers kSpeechFalse, which tells the caller that the queue ran dry.
    int NextEvent(SpeechEvent* events, std::uint32_t count, std::uint32_t& fetched) override {
        fetched = 0;
        while (fetched < count && !events_.empty()) {
            events[fetched++] = events_.front();
            events_.pop_front();
        }
        return fetched == count ? kSpeechOk : kSpeechFalse;
    }
    int WaitUntilDone(std::int32_t) override { return kSpeechOk; }
    int IsPaused(std::int32_t& paused) override {
        paused = 0;
        return kSpeechOk;
    }
    int SetVoice(const char* name) override {
        record_->voices.push_back(name);
        return kSpeechOk;
    }
    int SetEventInterest(std::uint32_t) override { return kSpeechOk; }
    int StopSpeaking() override {
        events_.clear();
        return kSpeechOk;
    }
    int SetNotify(std::function<void()> notify) override {
        notify_ = std::move(notify);
        return kSpeechOk;
    }
    int SpeakText(const char* text, std::uint32_t) override {
        record_->texts.push_back(text);
        // Length in bytes, the unit of the offsets: "Next." queues a word at 0 and an end at 5.
        const auto length = static_cast<std::int32_t>(std::string(text).size());
        events_.push_back({PositionReached, 1, 0});
        events_.push_back({EndOfText, 0, length});
        // Both events are queued before the first call, so a callback that fetches at once finds
        // them. There is one call per event, made on the thread that called SpeakText.
        if (notify_) {
            notify_();
            notify_();
        }
        return kSpeechOk;
    }
    int SetRate(std::int32_t) override { return kSpeechOk; }
    int SetPitch(std::int32_t) override { return kSpeechOk; }
    int SetVolume(std::int32_t) override { return kSpeechOk; }

private:
    std::shared_ptr<Record> record_;
    std::deque<SpeechEvent> events_;
    std::function<void()> notify_;
};

class DesktopSpeechTest : public ::testing::Test {
protected:
    // Builds the provider under test around the recorder. The callbacks capture the fixture, so a
    // provider or an engine made from it must not outlive the test; `chosen` is captured by value
    // because the lambda is called after this function has returned.
    SpeechProvider Provider(const SpeechdAddress& address, bool chosen) {
        SpeechProvider builtIn;
        builtIn.createEngine = [this] { return std::make_unique<RecordingEngine>(record_); };
        builtIn.voices = [] {
            return std::vector<InstalledVoiceInfo>{{"English (America)", "409"}, {"Russian", "419"}};
        };
        DesktopSpeechOptions options;
        options.address = address;
        options.dispatcherChosen = [chosen] { return chosen; };
        options.tell = [this](const std::string& why) {
            // Pairs with the lock in Told(), so a message may arrive on another thread while the
            // test reads.
            std::lock_guard<std::mutex> lock(mutex_);
            told_.push_back(why);
        };
        options.chosen = [this](const SpeechEngine&, const std::string& name) { engines_.push_back(name); };
        return MakeDesktopSpeechProvider(std::move(builtIn), std::move(options));
    }
    // Hands out a copy made under the lock, so callers can index and search it without holding the
    // mutex.
    std::vector<std::string> Told() {
        std::lock_guard<std::mutex> lock(mutex_);
        return told_;
    }
    static std::vector<std::string> Names(const SpeechProvider& provider) {
        std::vector<std::string> names;
        for (const InstalledVoiceInfo& voice : provider.voices()) names.push_back(voice.name);
        return names;
    }

    std::shared_ptr<Record> record_ = std::make_shared<Record>();
    std::mutex mutex_;
    std::vector<std::string> told_;
    std::vector<std::string> engines_;
};

TEST_F(DesktopSpeechTest, TheDispatchersVoicesFollowTheBuiltInOnesWhenOneRuns) {
    PrivateDispatcher dispatcher;
    QUILLO_REQUIRE_DISPATCHER(dispatcher);
    // Not chosen, but running: its voices are offered.
    const SpeechProvider provider = Provider(dispatcher.Address(), false);
    const std::vector<InstalledVoiceInfo> voices = provider.voices();
    // An assertion that stops the test, because the lines below index the first two voices and
    // expect at least one more after them.
    ASSERT_GT(voices.size(), 2u);
    EXPECT_EQ(voices[0].name, "English (America)");
    EXPECT_EQ(voices[1].name, "Russian");
    bool russian = false;
    for (std::size_t i = 2; i < voices.size(); ++i) {
        // rfind with position 0 can match only at the very start, so this is a "starts with"
        // check.
        EXPECT_EQ(voices[i].name.rfind("espeak-ng: ", 0), 0u) << voices[i].name;
        russian = russian || (voices[i].name == "espeak-ng: Russian" && voices[i].language == "419");
    }
    EXPECT_TRUE(russian);
    EXPECT_TRUE(Told().empty());
}

TEST_F(DesktopSpeechTest, AnUnreachableDispatcherLeavesTheBuiltInVoicesAndIsToldOnceWhenChosen) {
    // The false turns autospawn off, so looking for this daemon does not start one.
    const SpeechdAddress nowhere{"/nonexistent/quillo/speechd.sock", false};
    EXPECT_EQ(Names(Provider(nowhere, false)), (std::vector<std::string>{"English (America)", "Russian"}));
    EXPECT_TRUE(Told().empty());

    const SpeechProvider chosen = Provider(nowhere, true);
    // Lists the voices three times, since one message for three failed attempts is what shows that
    // the telling is not repeated.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Names(chosen), (std::vector<std::string>{"English (America)", "Russian"}));
    }
    ASSERT_EQ(Told().size(), 1u);
    EXPECT_NE(Told()[0].find("speech-dispatcher cannot be reached"), std::string::npos) << Told()[0];
    EXPECT_EQ(Told()[0].find('\n'), std::string::npos) << Told()[0];  // one line, for stderr too
    EXPECT_LT(Told()[0].size(), 260u);
    // The built-in engine still speaks.
    std::unique_ptr<SpeechEngine> engine = chosen.createEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->SetVoice("Russian"), kSpeechOk);
    EXPECT_EQ(engine->SpeakText("Da.", kSpeakAsync), kSpeechOk);
    EXPECT_EQ(record_->texts, std::vector<std::string>{"Da."});
}

TEST_F(DesktopSpeechTest, ADaemonKilledMidTextHandsTheRestToTheBuiltInEngineOnce) {
    // Real-time audio keeps the text in progress long enough to be cut off. With the instant sink,
    // the end could come before the kill.
    PrivateDispatcher dispatcher({PrivateDispatcher::Audio::RealTime});
    QUILLO_REQUIRE_DISPATCHER(dispatcher);
    const SpeechProvider provider = Provider(dispatcher.Address(), true);
    std::unique_ptr<SpeechEngine> engine = provider.createEngine();
    ASSERT_NE(engine, nullptr);
    std::atomic<int> notified{0};
    engine->SetEventInterest(kAllSpeechEvents);
    engine->SetNotify([&] { ++notified; });
    ASSERT_EQ(engine->SetVoice("espeak-ng: English (America)"), kSpeechOk);
    // Switching back and forth shows that the voice's name picks the engine: the prefixed name
    // goes to the dispatcher, the plain one to the built-in engine, and each switch is reported
    // through `chosen`.
    ASSERT_EQ(engine->SetVoice("Russian"), kSpeechOk);  // and back, and there again
    ASSERT_EQ(engine->SetVoice("espeak-ng: English (America)"), kSpeechOk);
    EXPECT_EQ(engines_, (std::vector<std::string>{"speech-dispatcher", "espeak-ng", "speech-dispatcher"}));
    // Drops the "Russian" recorded by the switch above, so that what is found later was set by the
    // takeover alone.
    record_->voices.clear();

    const std::string text = "One two three four five six seven eight nine ten eleven twelve.";
    ASSERT_EQ(engine->SpeakText(text.c_str(), kSpeakAsync), kSpeechOk);
    // Three events out of twelve words leave most of the text unsaid when the daemon is killed.
    const std::vector<SpeechEvent> events = EventsAsTheyCome(*engine, 3);
    ASSERT_GE(events.size(), 3u);
    EXPECT_TRUE(record_->texts.empty());  // the dispatcher speaks, not the built-in engine

    dispatcher.Kill();
    const auto killed = Clock::now();
    // The reader is woken (the notification) and finds the rest said by the built-in engine, in the
    // same language, from the word reached on, its offsets those of the whole text.
    while (notified.load() <= static_cast<int>(events.size()) && Clock::now() - killed < std::chrono::seconds(2)) {
        // A notification count above the number of events fetched so far means there is something
        // the test has not read. The two-second limit ends the wait if nothing comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const std::vector<SpeechEvent> after = FetchQueuedEvents(*engine);
    EXPECT_LT(Clock::now() - killed, std::chrono::seconds(2));
    ASSERT_EQ(record_->texts.size(), 1u);
    // The recorder got a tail of the text, so the difference in length is where that tail starts.
    // If it begins at "four", 49 of the 63 bytes were handed over and `from` is 14.
    const std::int32_t from = static_cast<std::int32_t>(text.size() - record_->texts[0].size());
    EXPECT_EQ(record_->texts[0], text.substr(static_cast<std::size_t>(from)));
    // Equality is allowed, as the last word reached may be said again from its start; going
    // further back would repeat words already read.
    EXPECT_GE(from, events.back().offset);
    EXPECT_EQ(record_->voices, std::vector<std::string>{"English (America)"});
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back().kind, EndOfText);
    // The recorder itself reports an end at the tail's length, 49 in the example above. The reader
    // must see it moved on by 14, to 63, the end of the whole text.
    EXPECT_EQ(after.back().offset, static_cast<std::int32_t>(text.size()));
    EXPECT_EQ(engine->WaitUntilDone(-1), kSpeechOk);
    EXPECT_EQ(engines_.back(), "espeak-ng");
    ASSERT_EQ(Told().size(), 1u);
    EXPECT_EQ(Told()[0], DispatcherLostMessage());

    // The next chunk goes to the built-in engine at once, its offsets its own again; nothing more
    // is told.
    ASSERT_EQ(engine->SpeakText("Next.", kSpeakAsync), kSpeechOk);
    const std::vector<SpeechEvent> next = FetchQueuedEvents(*engine);
    ASSERT_EQ(next.size(), 2u);
    // The shift used for the rest of the broken text must not carry over: "Next." has its word at
    // 0 and its end at 5.
    EXPECT_EQ(next[0].offset, 0);
    EXPECT_EQ(next[1].offset, 5);
    EXPECT_EQ(Told().size(), 1u);
}

}  // namespace
}  // namespace quillo::platform
