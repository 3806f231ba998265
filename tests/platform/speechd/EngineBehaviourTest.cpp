// What the reader relies on of a speech engine, checked on both engines from one table: the
// built-in one over espeak-ng (on SDL's dummy audio, which plays in real time) and the one over a
// private speech-dispatcher (its audio on a null sink that also plays in real time). The same
// calls must give the same kinds of results, in the same order, from both.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/SdlAudioSink.h"
#include "platform/speechd/SpeechdEngine.h"
#include "platform/synthesis/SpeechHost.h"
#include "tests/platform/speechd/PrivateDispatcher.h"
#include "tests/platform/tts/SpeechTestSupport.h"

namespace quillo::platform {
namespace {

using Clock = std::chrono::steady_clock;

const char kEnglish[] = "This text is provided for test purposes.";
// One byte per letter, so byte offsets are letter counts: the first word with its comma and space
// takes 6, the second 5, which puts the words at 0, 6 and 11.
const char kRussian[] = "\xCE\xE4\xE8\xED, \xE4\xE2\xE0, \xF2\xF0\xE8.";  // "Один, два, три."

// One row of the table: SetUp picks the engine by `name`, and the tests take their voices from the
// other two fields, since the two catalogues name the same languages differently.
struct EngineKind {
    const char* name;
    const char* english;  // the American English voice's name in the engine's catalogue
    const char* russian;
};

// The names also end up in the test names, where GoogleTest takes letters, digits and underscores,
// hence no hyphens.
const EngineKind kEngines[] = {
    {"espeak_ng", "English (America)", "Russian"},
    {"speech_dispatcher", "espeak-ng: English (America)", "espeak-ng: Russian"},
};

// Gives each test a fresh engine of the kind in its parameter, already in English, with events on
// and a notification counter attached. The dispatcher is shared by the whole suite, so its daemons
// are started once rather than for each test.
class EngineBehaviour : public ::testing::TestWithParam<EngineKind> {
protected:
    static void SetUpTestSuite() { dispatcher_ = new PrivateDispatcher({PrivateDispatcher::Audio::RealTime}); }
    static void TearDownTestSuite() {
        delete dispatcher_;
        dispatcher_ = nullptr;
    }

    void SetUp() override {
        if (std::string(GetParam().name) == "speech_dispatcher") {
            // Skips from inside SetUp, after which GoogleTest does not run the test's body, so
            // `engine_` may stay null here.
            QUILLO_REQUIRE_DISPATCHER(*dispatcher_);
            std::string error;
            engine_ = CreateSpeechdEngine(dispatcher_->Address(), &error);
            ASSERT_NE(engine_, nullptr) << error;
        } else {
            engine_ = CreateSpeechEngine(sink_);
            ASSERT_NE(engine_, nullptr);
        }
        // Interest and notification are set before anything is spoken, so no event of a test's
        // first text can be missed.
        ASSERT_EQ(engine_->SetEventInterest(kAllSpeechEvents), kSpeechOk);
        ASSERT_EQ(engine_->SetNotify(notified_.Function()), kSpeechOk);
        ASSERT_EQ(engine_->SetVoice(GetParam().english), kSpeechOk);
        // Quick speech keeps the tests short; the rate's own test sets it again.
        engine_->SetRate(6);
    }

    std::int32_t Speaking() {
        // Starts at a value that is neither yes nor no, so an engine that leaves the result
        // unwritten fails the comparison with 0 or 1.
        std::int32_t speaking = -1;
        EXPECT_EQ(engine_->IsSpeaking(speaking), kSpeechOk);
        return speaking;
    }
    std::int32_t Paused() {
        std::int32_t paused = -1;
        EXPECT_EQ(engine_->IsPaused(paused), kSpeechOk);
        return paused;
    }

    // Fetches events as they come, in real time, until `ends` ends came or `limit` passed.
    std::vector<SpeechEvent> Collect(int ends, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        std::vector<SpeechEvent> events;
        const auto until = Clock::now() + limit;
        // Counts ends rather than events, so the caller need not know how many words there will
        // be. On a timeout it returns what came, which is why callers check CountEnds before they
        // use back().
        while (CountEnds(events) < ends && Clock::now() < until) {
            const std::vector<SpeechEvent> fetched = FetchQueuedEvents(*engine_);
            events.insert(events.end(), fetched.begin(), fetched.end());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return events;
    }
    static PrivateDispatcher* dispatcher_;
    // Declared before `engine_`, as is the recorder below, so both are destroyed after the engine
    // that uses them.
    SdlAudioSink sink_;
    NotifyRecorder notified_;
    std::unique_ptr<SpeechEngine> engine_;
};

PrivateDispatcher* EngineBehaviour::dispatcher_ = nullptr;

TEST_P(EngineBehaviour, WordsComeInOrderAtWordStartsAndOneEndWithTheLength) {
    struct Case {
        const char* voice;
        std::string text;
        std::vector<std::int32_t> words;
    };
    // Offsets are those of the words' first bytes: "This " is 5 long, so "text" starts at 5, and
    // "is" at 10. The closing punctuation gives no event of its own.
    const Case cases[] = {
        {GetParam().english, kEnglish, {0, 5, 10, 13, 22, 26, 31}},
        {GetParam().russian, kRussian, {0, 6, 11}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(engine_->SetVoice(c.voice), kSpeechOk);
        ASSERT_EQ(engine_->SpeakText(c.text.c_str(), kSpeakAsync), kSpeechOk);
        EXPECT_EQ(Speaking(), 1);
        const std::vector<SpeechEvent> events = Collect(1);
        ASSERT_EQ(CountEnds(events), 1) << c.voice;
        EXPECT_EQ(events.back().kind, EndOfText);
        EXPECT_EQ(events.back().offset, static_cast<std::int32_t>(c.text.size()));
        std::vector<std::int32_t> words;
        // Leaves out the last event, the end checked above; the others must be words.
        for (std::size_t i = 0; i + 1 < events.size(); ++i) {
            EXPECT_EQ(events[i].kind, PositionReached);
            words.push_back(events[i].offset);
        }
        EXPECT_EQ(words, c.words) << c.voice;
        EXPECT_EQ(Speaking(), 0);
        // A timeout of 0 asks without waiting, so kSpeechOk here means the engine is already done.
        EXPECT_EQ(engine_->WaitUntilDone(0), kSpeechOk);
    }
}

TEST_P(EngineBehaviour, PauseHoldsSpeechUntilResumeAndTheWordsGoOnWithoutRepeats) {
    ASSERT_EQ(engine_->SpeakText(kEnglish, kSpeakAsync), kSpeechOk);
    // Waits for two events so that the pause falls inside the text, with words on both sides of
    // it.
    std::vector<SpeechEvent> events = EventsAsTheyCome(*engine_, 2);
    ASSERT_GE(events.size(), 2u);
    ASSERT_EQ(engine_->PauseSpeaking(), kSpeechOk);
    EXPECT_EQ(Paused(), 1);
    EXPECT_EQ(Speaking(), 0);
    // A wait without limit has to return while paused: the caller is blocked in it and could not
    // call ResumeSpeaking.
    EXPECT_EQ(engine_->WaitUntilDone(-1), kSpeechFalse);  // nothing could resume it meanwhile
    // Events the engine had queued before the pause may still be fetched; nothing new comes.
    const std::vector<SpeechEvent> queued = FetchQueuedEvents(*engine_);
    events.insert(events.end(), queued.begin(), queued.end());
    // Long enough, at the quick rate set in SetUp, for further words to turn up if the speech were
    // still running.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(FetchQueuedEvents(*engine_).empty());
    EXPECT_EQ(CountEnds(events), 0);

    ASSERT_EQ(engine_->ResumeSpeaking(), kSpeechOk);
    EXPECT_EQ(Paused(), 0);
    EXPECT_EQ(Speaking(), 1);
    const std::vector<SpeechEvent> after = Collect(1);
    ASSERT_EQ(CountEnds(after), 1);
    events.insert(events.end(), after.begin(), after.end());
    // Events from before and after the pause are joined, so a strict increase rules out a word
    // repeated or taken out of order at the seam. The end is left out, as it may have any offset
    // after the last word.
    for (std::size_t i = 1; i + 1 < events.size(); ++i) {
        EXPECT_GT(events[i].offset, events[i - 1].offset) << "event " << i;
    }
    // sizeof counts the terminating zero: 41 - 1 gives the text's 40 bytes.
    EXPECT_EQ(events.back().offset, static_cast<std::int32_t>(sizeof kEnglish - 1));
}

TEST_P(EngineBehaviour, StopIsImmediateAndNothingOfTheOldTextsComesLater) {
    ASSERT_EQ(engine_->SpeakText(kEnglish, kSpeakAsync), kSpeechOk);
    // A second text is left waiting, so the stop has to drop the queue as well as the text being
    // spoken.
    ASSERT_EQ(engine_->SpeakText(kEnglish, kSpeakAsync), kSpeechOk);
    ASSERT_FALSE(EventsAsTheyCome(*engine_, 1).empty());
    ASSERT_EQ(engine_->StopSpeaking(), kSpeechOk);
    EXPECT_EQ(Speaking(), 0);
    EXPECT_EQ(engine_->WaitUntilDone(0), kSpeechOk);
    SpeechEvent event;
    // A value the engine would not produce, so the 0 expected below must have been written by
    // NextEvent.
    std::uint32_t fetched = 99;
    EXPECT_EQ(engine_->NextEvent(&event, 1, fetched), kSpeechFalse);
    EXPECT_EQ(fetched, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(FetchQueuedEvents(*engine_).empty());

    // It speaks again at once, and only the new text's events come.
    const char shortText[] = "\xC4\xE0.";  // "Да."
    ASSERT_EQ(engine_->SetVoice(GetParam().russian), kSpeechOk);
    ASSERT_EQ(engine_->SpeakText(shortText, kSpeakAsync), kSpeechOk);
    const std::vector<SpeechEvent> events = Collect(1);
    ASSERT_EQ(CountEnds(events), 1);
    // The new text is 3 bytes long, so a leftover word of the old one, at 5 or later, would show
    // here.
    for (const SpeechEvent& e : events) EXPECT_LE(e.offset, 3);
    EXPECT_EQ(events.back().offset, 3);
}

TEST_P(EngineBehaviour, StopLiftsAPause) {
    ASSERT_EQ(engine_->SpeakText(kEnglish, kSpeakAsync), kSpeechOk);
    ASSERT_EQ(engine_->PauseSpeaking(), kSpeechOk);
    ASSERT_EQ(engine_->StopSpeaking(), kSpeechOk);
    EXPECT_EQ(Paused(), 0);
    // If the pause outlived the stop, this text would be held and Collect would give up without an
    // end.
    ASSERT_EQ(engine_->SpeakText(kEnglish, kSpeakAsync), kSpeechOk);
    EXPECT_EQ(CountEnds(Collect(1)), 1);
}

TEST_P(EngineBehaviour, TextsHandedOverWhileSpeakingFollowInTurn) {
    const std::string second = "Second one here.";
    ASSERT_EQ(engine_->SpeakText(kEnglish, kSpeakAsync), kSpeechOk);
    ASSERT_EQ(engine_->SpeakText(second.c_str(), kSpeakAsync), kSpeechOk);
    const std::vector<SpeechEvent> events = Collect(2);
    ASSERT_EQ(CountEnds(events), 2);
    std::size_t firstEnd = 0;
    while (events[firstEnd].kind != EndOfText) ++firstEnd;
    // The first end carries the first text's own length, 40, and not a running total over both
    // texts.
    EXPECT_EQ(events[firstEnd].offset, static_cast<std::int32_t>(sizeof kEnglish - 1));
    // Makes sure that at least two events follow the first end, a word and the second end, before
    // they are indexed.
    ASSERT_GT(events.size(), firstEnd + 2);
    EXPECT_EQ(events[firstEnd + 1].kind, PositionReached);
    EXPECT_EQ(events[firstEnd + 1].offset, 0);  // the second text's offsets start again
    EXPECT_EQ(events.back().offset, static_cast<std::int32_t>(second.size()));
}

TEST_P(EngineBehaviour, EmptyTextEndsAtOnceAndNoTextIsRefused) {
    // Null is refused with a negative result and starts nothing, while an empty or blank text is
    // accepted and yields just its end, at 0 or 3.
    EXPECT_LT(engine_->SpeakText(nullptr, kSpeakAsync), 0);
    EXPECT_EQ(Speaking(), 0);
    for (const char* text : {"", "   "}) {
        ASSERT_EQ(engine_->SpeakText(text, kSpeakAsync), kSpeechOk);
        const std::vector<SpeechEvent> events = Collect(1, std::chrono::seconds(10));
        ASSERT_EQ(events.size(), 1u) << '"' << text << '"';
        EXPECT_EQ(events[0].kind, EndOfText);
        EXPECT_EQ(events[0].offset, static_cast<std::int32_t>(std::string(text).size()));
    }
}

TEST_P(EngineBehaviour, MarkupInABookIsReadAsTextNotObeyed) {
    // Obeyed, this would hold a twenty-second pause.
    const std::string text = "<speak>Hi <break time=\"20s\"/> there &amp; here</speak>";
    const auto start = Clock::now();
    ASSERT_EQ(engine_->SpeakText(text.c_str(), kSpeakAsync), kSpeechOk);
    const std::vector<SpeechEvent> events = Collect(1, std::chrono::seconds(15));
    ASSERT_EQ(CountEnds(events), 1);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(15));
    // The end counts the markup's bytes too, 54 in all. An engine that escapes the text on its way
    // to the synthesizer must still report offsets in the text it was given.
    EXPECT_EQ(events.back().offset, static_cast<std::int32_t>(text.size()));
}

TEST_P(EngineBehaviour, TheInterestMaskChoosesTheKindsQueuedAndEachIsAnnounced) {
    struct Case {
        std::uint32_t mask;
        bool ends;
        bool positions;
    };
    const Case cases[] = {{0, false, false}, {EndOfText, true, false}, {PositionReached, false, true},
                          {kAllSpeechEvents, true, true}};
    for (const Case& c : cases) {
        ASSERT_EQ(engine_->SetEventInterest(c.mask), kSpeechOk);
        // The counter runs on from case to case, so the notifications of this text are the
        // difference.
        const std::size_t before = notified_.Count();
        ASSERT_EQ(engine_->SpeakText("One two.", kSpeakAsync), kSpeechOk);
        // Waits on the engine rather than with Collect, because two of the masks queue no end and
        // Collect would sit out its whole limit.
        EXPECT_EQ(engine_->WaitUntilDone(30000), kSpeechOk);
        const std::vector<SpeechEvent> events = FetchQueuedEvents(*engine_);
        EXPECT_EQ(CountEnds(events), c.ends ? 1 : 0) << c.mask;
        // More events than ends means that positions were queued. With the full mask, "One two."
        // gives three events, one of them an end.
        EXPECT_EQ(events.size() > static_cast<std::size_t>(CountEnds(events)), c.positions) << c.mask;
        EXPECT_EQ(notified_.Count() - before, events.size()) << c.mask;
    }
}

TEST_P(EngineBehaviour, VoicesThatAreNotInstalledAreRefused) {
    EXPECT_EQ(engine_->SetVoice(GetParam().russian), kSpeechOk);
    const std::string russian = GetParam().russian;
    // Near misses as well as a stranger: a trailing space or a lost first letter must fail, so
    // names are matched whole.
    for (const std::string& name : {std::string("Klingonese"), std::string(), russian + " ", russian.substr(1)}) {
        EXPECT_LT(engine_->SetVoice(name.c_str()), 0) << name;
    }
    EXPECT_LT(engine_->SetVoice(nullptr), 0);
}

TEST_P(EngineBehaviour, RateExtremesChangeTheTimeTakenAndValuesBeyondAreTheEnds) {
    // Times one text from the call that hands it over until the engine reports itself done.
    const auto timeAt = [this](std::int32_t rate) {
        engine_->SetRate(rate);
        const auto start = Clock::now();
        EXPECT_EQ(engine_->SpeakText(kEnglish, kSpeakAsync), kSpeechOk);
        EXPECT_EQ(engine_->WaitUntilDone(60000), kSpeechOk);
        // Empties the queue, or the ends left by the timed texts would be counted by Collect
        // further down.
        FetchQueuedEvents(*engine_);
        return Clock::now() - start;
    };
    const auto slow = timeAt(-10);
    const auto fast = timeAt(10);
    const auto beyond = timeAt(44);  // a stored 300 keeps its low 8 bits
    // Compares ratios, not fixed times, so that the speed of the machine matters little. The value
    // beyond the range is held to a looser bound, which still fails if it were spoken slowly.
    EXPECT_GT(slow, fast * 3) << "slowest against fastest";
    EXPECT_LT(beyond, slow / 2);
    // Pitch and volume at and beyond their ends still speak every word to the end.
    for (std::int32_t value : {-10, 10, -56, 44}) {
        engine_->SetPitch(value);
        // Volume gets 0 for the negative values and 10 for the others; a text spoken at volume 0
        // must still report its words.
        engine_->SetVolume(value < 0 ? 0 : 10);
        ASSERT_EQ(engine_->SpeakText("One two.", kSpeakAsync), kSpeechOk);
        const std::vector<SpeechEvent> events = Collect(1);
        EXPECT_EQ(CountEnds(events), 1) << value;
        // Two words and the end.
        EXPECT_EQ(events.size(), 3u) << value;
    }
}

INSTANTIATE_TEST_SUITE_P(BothEngines, EngineBehaviour, ::testing::ValuesIn(kEngines),
                         [](const ::testing::TestParamInfo<EngineKind>& info) { return info.param.name; });

}  // namespace
}  // namespace quillo::platform
