/*
 * Drives the eSpeak speech engine through its public interface, playing into a sink whose clock
 * the tests move by hand. The shared fixture creates an engine on that sink, asks for every kind
 * of event and installs a notification recorder. A test then hands over a text, lets synthesis
 * fill the sink in real time, advances the clock and compares the events that come out with byte
 * offsets in the text. Tests of creation and lifetime build their own engines, because there the
 * making or releasing is what is examined. The later sound tests look at the played samples
 * instead, measuring length, peak and pitch period.
 */
#include "platform/synthesis/SpeechHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/tts/EspeakSynthesizer.h"
#include "tests/platform/tts/SpeechTestSupport.h"

namespace quillo::platform {
namespace {

// Kept as an array and not a pointer, so that sizeof less one gives its length, 40, which is the
// offset the closing event must carry.
const char kEnglishSentence[] = "This text is provided for test purposes.";

// Works on single bytes of Windows-1251 text, where 0xC0 to 0xFF are the Russian letters and 0xA8
// and 0xB8 are the two forms of Ё, which lie outside that run. The parameter is unsigned because a
// plain char may be signed, and a Cyrillic byte would then be negative and fail the comparison
// with 0xC0.
bool IsLetterOrDigit(unsigned char b) {
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 0xC0 || b == 0xA8 ||
           b == 0xB8;
}

// Word starts as a reader sees them: a letter or digit with none just before it.
std::vector<int> WordStarts(const std::string& text) {
    // For "In 1999, 42" this gives 0, 3 and 9. Punctuation splits a number, so "3.5" counts as two
    // starts, one for each digit. Callers must allow for such extra starts, since the engine may
    // read the number as one word.
    std::vector<int> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (IsLetterOrDigit(b) && (i == 0 || !IsLetterOrDigit(static_cast<unsigned char>(text[i - 1])))) {
            starts.push_back(static_cast<int>(i));
        }
    }
    return starts;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class EspeakEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The creation check has to be fatal, because the next lines call through the pointer.
        engine_ = CreateSpeechEngine(sink_);
        ASSERT_NE(engine_, nullptr);
        ASSERT_EQ(engine_->SetEventInterest(kAllSpeechEvents), kSpeechOk);
        ASSERT_EQ(engine_->SetNotify(notified_.Function()), kSpeechOk);
    }

    std::int32_t Speaking() {
        // Starts at a value that is neither yes nor no, so a call that leaves its output untouched
        // cannot pass for an answer of 0 or 1.
        std::int32_t speaking = -1;
        EXPECT_EQ(engine_->IsSpeaking(speaking), kSpeechOk);
        return speaking;
    }
    std::int32_t Paused() {
        std::int32_t paused = -1;
        EXPECT_EQ(engine_->IsPaused(paused), kSpeechOk);
        return paused;
    }

    ManualClockSink sink_;
    NotifyRecorder notified_;
    // Declared last so that it is destroyed first: the engine was given the sink and the
    // recorder's function, and both must still exist while it shuts down.
    std::unique_ptr<SpeechEngine> engine_;
};

TEST(EspeakEngineCreationTest, FailsWhenTheDataCannotBeFound) {
    const std::string paths[] = {"/nonexistent/espeak", std::string(QUILLO_FIXTURES_DIR) + "/tts"};
    for (const std::string& path : paths) {
        ManualClockSink sink;
        EXPECT_EQ(CreateSpeechEngine(sink, SpeechEngineOptions{path}), nullptr) << path;
        // The sink must not have been opened at all, so the data has to be found before the engine
        // touches the audio device.
        EXPECT_EQ(sink.Opens(), 0) << path;
    }
}

TEST(EspeakEngineCreationTest, FailsWhenTheSinkDoesNotOpen) {
    ManualClockSink sink;
    sink.RefuseOpen();
    EXPECT_EQ(CreateSpeechEngine(sink), nullptr);
}

TEST(EspeakEngineCreationTest, TakesTheDataFolderOrTheFolderAboveIt) {
    EspeakSynthesizer* synthesizer = EspeakSynthesizer::Instance("");
    ASSERT_NE(synthesizer, nullptr);
    // The folder is asked of the synthesizer, not written down here, so the test does not depend
    // on where the data is installed.
    const std::filesystem::path folder = synthesizer->DataFolder();
    for (const std::filesystem::path& path : {folder, folder.parent_path()}) {
        ManualClockSink sink;
        EXPECT_NE(CreateSpeechEngine(sink, SpeechEngineOptions{path.string()}), nullptr) << path;
        // The engine has to open the sink at the synthesizer's own rate; otherwise the speech
        // would play at the wrong speed and pitch.
        EXPECT_EQ(sink.Rate(), synthesizer->SampleRate());
    }
}

struct SpokenText {
    const char* language;
    const char* voice;
    const char* fixture;
};

// GoogleTest finds this overload by argument lookup and uses it to show the parameter in its
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const SpokenText& text, std::ostream* out) {
    *out << text.voice;
}

// Joins the engine fixture with the parameter interface, so that a TEST_P body can use both
// engine_ and GetParam().
class EspeakEngineWordsTest : public EspeakEngineTest, public ::testing::WithParamInterface<SpokenText> {};

TEST_P(EspeakEngineWordsTest, PositionsAreWordStartsInOrderAndOneEndFollows) {
    const std::string text = ReadFixture(GetParam().fixture);
    // Guards the ratio check further down: a missing or cut fixture would leave too few words for
    // nine in ten to mean anything.
    ASSERT_GT(text.size(), 500u);
    ASSERT_EQ(engine_->SetVoice(GetParam().voice), kSpeechOk);
    ASSERT_EQ(engine_->SpeakText(text.c_str(), kSpeakAsync), kSpeechOk);
    EXPECT_EQ(Speaking(), 1);

    const std::vector<SpeechEvent> events = PlayUntilEnds(*engine_, sink_);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(CountEnds(events), 1);
    EXPECT_EQ(events.back().kind, EndOfText);
    // The end carries the length of the text, one past its last byte, so it lies beyond every word
    // offset.
    EXPECT_EQ(events.back().offset, static_cast<std::int32_t>(text.size()));

    const std::vector<int> starts = WordStarts(text);
    int last = -1;
    std::size_t positions = 0;
    // Leaves out the last event, which was checked above as the end. Writing i + 1 < size, not i <
    // size - 1, keeps the unsigned arithmetic from wrapping.
    for (std::size_t i = 0; i + 1 < events.size(); ++i) {
        ASSERT_EQ(events[i].kind, PositionReached);
        const int offset = events[i].offset;
        // Strictly greater, so a word reported twice fails as well as one out of order. Starting
        // from -1 lets the first word sit at offset 0.
        EXPECT_GT(offset, last);
        last = offset;
        // Fatal, because the offset is used as an index on the next lines.
        ASSERT_LT(offset, static_cast<int>(text.size()));
        EXPECT_FALSE(IsSpace(text[offset])) << offset;
        EXPECT_TRUE(offset == 0 || !IsLetterOrDigit(static_cast<unsigned char>(text[offset - 1]))) << offset;
        ++positions;
    }
    // Nearly every word is reported; numbers and abbreviations may merge with a neighbour.
    EXPECT_GE(positions * 10, starts.size() * 9) << positions << " of " << starts.size();
    EXPECT_LE(positions, starts.size());
    EXPECT_EQ(Speaking(), 0);
}

// The language names the test instance because GoogleTest allows only letters, digits and
// underscores there; "English (America)" would be rejected.
INSTANTIATE_TEST_SUITE_P(Languages, EspeakEngineWordsTest,
                         ::testing::Values(SpokenText{"Russian", "Russian", "ru-chunk.cp1251.txt"},
                                           SpokenText{"English", "English (America)", "en-chunk.txt"}),
                         [](const ::testing::TestParamInfo<SpokenText>& info) { return info.param.language; });

TEST_F(EspeakEngineTest, NumbersReadAsSeveralWordsGiveOneWordStart) {
    struct Case {
        const char* voice;
        const char* text;
    };
    const Case cases[] = {
        {"Russian", "\xC2 1000 \xE3\xEE\xE4\xF3 \xE1\xFB\xEB\xEE 25 \xE3\xEE\xF0\xEE\xE4\xEE\xE2."},  // В 1000 году было 25 городов.
        {"English (America)", "In 1999, 42 ships sailed 3.5 miles."},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(engine_->SetVoice(c.voice), kSpeechOk);
        ASSERT_EQ(engine_->SpeakText(c.text, kSpeakAsync), kSpeechOk);
        const std::vector<SpeechEvent> events = PlayUntilEnds(*engine_, sink_);
        ASSERT_EQ(CountEnds(events), 1) << c.text;
        const std::string text = c.text;
        const std::vector<int> starts = WordStarts(text);
        std::vector<int> offsets;
        for (const SpeechEvent& event : events) {
            if (event.kind == PositionReached) {
                offsets.push_back(event.offset);
                // Stricter than the test on long texts: here each offset must be one of the
                // computed starts, not merely a place with no letter or digit before it.
                EXPECT_NE(std::find(starts.begin(), starts.end(), event.offset), starts.end())
                    << c.text << " at " << event.offset;
            }
        }
        EXPECT_TRUE(std::is_sorted(offsets.begin(), offsets.end()));
        // Together with the sorted check this shows that the offsets strictly increase: a number
        // spoken as several words, such as 1999, must not report its offset several times.
        EXPECT_EQ(std::adjacent_find(offsets.begin(), offsets.end()), offsets.end());
        // Two starts may go unreported. The English text has eight, counting 3.5 twice, so six
        // offsets are enough; the Russian one has six and needs four. The unsigned subtraction
        // relies on each text having at least two starts.
        EXPECT_GE(offsets.size(), starts.size() - 2) << c.text;
    }
}

TEST_F(EspeakEngineTest, EventsWaitForTheClock) {
    ASSERT_EQ(engine_->SpeakText(kEnglishSentence, kSpeakAsync), kSpeechOk);
    // Synthesis runs far ahead; the whole sentence is ready long before the clock moves.
    ASSERT_TRUE(WaitForQueued(sink_, static_cast<std::uint64_t>(sink_.Rate())));
    std::vector<SpeechEvent> atStart = FetchQueuedEvents(*engine_);
    ASSERT_LE(atStart.size(), 1u);  // only a word that starts at the very first sample
    sink_.Advance(600);
    std::vector<SpeechEvent> early = FetchQueuedEvents(*engine_);
    EXPECT_EQ(CountEnds(early), 0);
    // The first word may fall in either batch, depending on whether it begins at the very first
    // sample, so the two are counted together.
    EXPECT_GE(atStart.size() + early.size(), 1u);
    EXPECT_EQ(Speaking(), 1);
    std::vector<SpeechEvent> rest = PlayUntilEnds(*engine_, sink_);
    EXPECT_EQ(CountEnds(rest), 1);
    EXPECT_GT(rest.size(), 2u);
}

TEST_F(EspeakEngineTest, PauseHoldsPlaybackAndResumeFinishesIt) {
    ASSERT_EQ(engine_->SpeakText(kEnglishSentence, kSpeakAsync), kSpeechOk);
    ASSERT_TRUE(WaitForQueued(sink_, static_cast<std::uint64_t>(sink_.Rate())));
    sink_.Advance(500);
    // Empties the queue before the pause, so that any event found later must have been raised
    // while playback was held.
    std::vector<SpeechEvent> before = FetchQueuedEvents(*engine_);

    ASSERT_EQ(engine_->PauseSpeaking(), kSpeechOk);
    EXPECT_EQ(Paused(), 1);
    // A paused engine reports that it is not speaking, although its text is unfinished; the two
    // flags must be read together to tell a pause from the end.
    EXPECT_EQ(Speaking(), 0);
    EXPECT_TRUE(sink_.IsPaused());
    const std::uint64_t played = sink_.Played();
    sink_.Advance(60000);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // let the watcher look, too
    EXPECT_EQ(sink_.Played(), played);
    EXPECT_TRUE(FetchQueuedEvents(*engine_).empty());
    // Even an unlimited wait has to return at once here, with the result that means "not done";
    // blocking would hang the caller.
    EXPECT_EQ(engine_->WaitUntilDone(-1), kSpeechFalse);  // nothing could resume it meanwhile

    ASSERT_EQ(engine_->ResumeSpeaking(), kSpeechOk);
    EXPECT_EQ(Paused(), 0);
    EXPECT_EQ(Speaking(), 1);
    std::vector<SpeechEvent> after = PlayUntilEnds(*engine_, sink_);
    EXPECT_EQ(CountEnds(after), 1);
    EXPECT_FALSE(after.empty());
    EXPECT_GT(sink_.Played(), played);
}

TEST_F(EspeakEngineTest, StopIsImmediateAndLeavesNothingQueued) {
    const std::string text = ReadFixture("ru-chunk.cp1251.txt");
    ASSERT_EQ(engine_->SetVoice("Russian"), kSpeechOk);
    ASSERT_EQ(engine_->SpeakText(text.c_str(), kSpeakAsync), kSpeechOk);
    // A second text waits behind the first, so the stop has to drop the waiting text as well as
    // the one being played.
    ASSERT_EQ(engine_->SpeakText(kEnglishSentence, kSpeakAsync), kSpeechOk);
    ASSERT_TRUE(WaitForQueued(sink_, static_cast<std::uint64_t>(sink_.Rate())));
    sink_.Advance(1500);
    EXPECT_FALSE(FetchQueuedEvents(*engine_).empty());
    sink_.Advance(1500);  // these events stay unfetched

    ASSERT_EQ(engine_->StopSpeaking(), kSpeechOk);
    EXPECT_EQ(sink_.Pending(), 0u);
    EXPECT_EQ(Speaking(), 0);
    SpeechEvent event;
    // A value the call could not produce with room for one event, so the check below proves that
    // the count was written.
    std::uint32_t fetched = 99;
    EXPECT_EQ(engine_->NextEvent(&event, 1, fetched), kSpeechFalse);
    EXPECT_EQ(fetched, 0u);

    // Nothing of either text comes back later: no stray audio from the synthesizer, no events.
    const std::uint64_t queued = sink_.QueuedTotal();
    // Real time has to pass here, since synthesis runs on its own thread and moving the sink's
    // clock gives it no chance to deliver late samples.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sink_.Advance(120000);
    EXPECT_EQ(sink_.QueuedTotal(), queued);
    EXPECT_EQ(sink_.Pending(), 0u);
    EXPECT_TRUE(FetchQueuedEvents(*engine_).empty());
    EXPECT_EQ(engine_->WaitUntilDone(0), kSpeechOk);

    // The engine speaks again at once, and only the new text's events come.
    const char shortText[] = "\xC4\xE0.";  // "Да."
    ASSERT_EQ(engine_->SpeakText(shortText, kSpeakAsync), kSpeechOk);
    const std::vector<SpeechEvent> events = PlayUntilEnds(*engine_, sink_);
    ASSERT_EQ(CountEnds(events), 1);
    for (const SpeechEvent& e : events) {
        EXPECT_LE(e.offset, 3);
    }
    EXPECT_EQ(events.back().offset, 3);
}

TEST_F(EspeakEngineTest, StopLiftsAPause) {
    ASSERT_EQ(engine_->SpeakText(kEnglishSentence, kSpeakAsync), kSpeechOk);
    ASSERT_EQ(engine_->PauseSpeaking(), kSpeechOk);
    ASSERT_EQ(engine_->StopSpeaking(), kSpeechOk);
    EXPECT_EQ(Paused(), 0);
    // The sink must be released too, not just the engine's flag; a sink still held would keep the
    // next text from ever playing to its end.
    EXPECT_FALSE(sink_.IsPaused());
    ASSERT_EQ(engine_->SpeakText(kEnglishSentence, kSpeakAsync), kSpeechOk);
    EXPECT_EQ(CountEnds(PlayUntilEnds(*engine_, sink_)), 1);
}

TEST_F(EspeakEngineTest, EveryQueuedEventCallsTheNotificationOnce) {
    ASSERT_EQ(engine_->SpeakText(kEnglishSentence, kSpeakAsync), kSpeechOk);
    const std::vector<SpeechEvent> events = PlayUntilEnds(*engine_, sink_);
    ASSERT_EQ(CountEnds(events), 1);
    EXPECT_EQ(notified_.Count(), events.size());
}

TEST_F(EspeakEngineTest, WithoutANotificationNothingIsCalled) {
    // Replaces the recorder installed by SetUp, whose count must therefore stay at zero while
    // events are still queued for fetching.
    ASSERT_EQ(engine_->SetNotify(nullptr), kSpeechOk);
    ASSERT_EQ(engine_->SpeakText(kEnglishSentence, kSpeakAsync), kSpeechOk);
    EXPECT_EQ(CountEnds(PlayUntilEnds(*engine_, sink_)), 1);
    EXPECT_EQ(notified_.Count(), 0u);
}

TEST_F(EspeakEngineTest, ANewNotificationTakesTheLaterEventsAlone) {
    ASSERT_EQ(engine_->SpeakText(kEnglishSentence, kSpeakAsync), kSpeechOk);
    const std::size_t first = PlayUntilEnds(*engine_, sink_).size();
    // Fixes the first recorder's count before the change, so the last check can show that it
    // received nothing more.
    ASSERT_EQ(notified_.Count(), first);
    NotifyRecorder later;
    ASSERT_EQ(engine_->SetNotify(later.Function()), kSpeechOk);
    ASSERT_EQ(engine_->SpeakText(kEnglishSentence, kSpeakAsync), kSpeechOk);
    const std::size_t second = PlayUntilEnds(*engine_, sink_).size();
    EXPECT_GT(second, 0u);
    EXPECT_EQ(later.Count(), second);
    EXPECT_EQ(notified_.Count(), first);
}

TEST_F(EspeakEngineTest, TheInterestMaskChoosesTheKindsQueued) {
    struct Case {
        std::uint32_t mask;
        bool ends;
        bool positions;
    };
    const Case cases[] = {{0, false, false}, {EndOfText, true, false}, {PositionReached, false, true},
                          {kAllSpeechEvents, true, true}};
    for (const Case& c : cases) {
        ASSERT_EQ(engine_->SetEventInterest(c.mask), kSpeechOk);
        ASSERT_EQ(engine_->SpeakText(kEnglishSentence, kSpeakAsync), kSpeechOk);
        // Plays until silence, not until an end event, because with a mask of 0 or of positions
        // alone no end is queued and waiting for one would not finish.
        const std::vector<SpeechEvent> events = PlayUntilSilent(*engine_, sink_);
        EXPECT_EQ(CountEnds(events), c.ends ? 1 : 0) << c.mask;
        // What remains after taking away the ends must be positions. For the mask EndOfText the
        // list holds one event and one end, so 1 > 1 is false, as expected.
        EXPECT_EQ(events.size() > static_cast<std::size_t>(CountEnds(events)), c.positions) << c.mask;
    }
}

TEST_F(EspeakEngineTest, VoicesThatAreNotInstalledAreRefused) {
    EXPECT_EQ(engine_->SetVoice("Russian"), kSpeechOk);
    EXPECT_EQ(engine_->SetVoice("English (America)"), kSpeechOk);
    // Names must match exactly: a lower-case initial, a trailing space and a name with a non-ASCII
    // letter are refused alike. A refusal is a negative result, distinct from kSpeechFalse as used
    // for an unfinished wait.
    for (const char* name : {"Klingonese", "", "russian", "Russian ", "M\xC4\x81ori"}) {
        EXPECT_LT(engine_->SetVoice(name), 0) << name;
    }
    EXPECT_LT(engine_->SetVoice(nullptr), 0);
}

TEST_F(EspeakEngineTest, WaitUntilDoneReturnsOnceTheTextIsSpoken) {
    EXPECT_EQ(engine_->WaitUntilDone(-1), kSpeechOk);  // nothing to speak
    ASSERT_EQ(engine_->SpeakText(kEnglishSentence, kSpeakAsync), kSpeechOk);
    EXPECT_EQ(engine_->WaitUntilDone(20), kSpeechFalse);  // nobody moves the clock yet
    EXPECT_EQ(Speaking(), 1);

    // A sound card would play on its own; here a thread moves the clock.
    std::atomic<bool> done{false};
    std::thread clock([&] {
        while (!done) {
            sink_.Advance(200);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // The result is kept and checked only after the join. A fatal assertion before that would
    // leave the function with the thread still joinable, and its destructor would end the whole
    // process.
    const int result = engine_->WaitUntilDone(-1);
    done = true;
    clock.join();
    EXPECT_EQ(result, kSpeechOk);
    EXPECT_EQ(Speaking(), 0);
    EXPECT_EQ(sink_.Pending(), 0u);
    // Waiting does not consume events; the end is still in the queue for whoever fetches it.
    EXPECT_EQ(CountEnds(FetchQueuedEvents(*engine_)), 1);
}

TEST_F(EspeakEngineTest, TextIsRequiredAndAnEmptyOneEndsAtOnce) {
    EXPECT_LT(engine_->SpeakText(nullptr, kSpeakAsync), 0);
    EXPECT_EQ(Speaking(), 0);
    // Unlike a null pointer, an empty text is accepted and still gives its end, at offset 0, so a
    // caller that waits for the end of each text does not get stuck.
    ASSERT_EQ(engine_->SpeakText("", kSpeakAsync), kSpeechOk);
    const std::vector<SpeechEvent> events = PlayUntilEnds(*engine_, sink_);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EndOfText);
    EXPECT_EQ(events[0].offset, 0);
}

TEST_F(EspeakEngineTest, MarkupInABookIsReadAsTextNotObeyed) {
    // Obeyed as SSML, this would hold a twenty-second pause.
    const char text[] = "<speak>Hi <break time=\"20s\"/> there</speak>";
    ASSERT_EQ(engine_->SpeakText(text, kSpeakAsync), kSpeechOk);
    const std::vector<SpeechEvent> events = PlayUntilEnds(*engine_, sink_);
    ASSERT_EQ(CountEnds(events), 1);
    // Twelve seconds of samples is ample for reading the tags aloud but less than the twenty
    // seconds the pause alone would add, so the total tells the two cases apart.
    EXPECT_LT(sink_.QueuedTotal(), static_cast<std::uint64_t>(12 * sink_.Rate()));
    // The length includes the tags, 43 bytes in all, so offsets refer to the text as handed over
    // and not to a version stripped of markup.
    EXPECT_EQ(events.back().offset, static_cast<std::int32_t>(sizeof text - 1));
}

TEST_F(EspeakEngineTest, TextsHandedOverWhileSpeakingFollowInTurn) {
    const std::string second = "Second one here.";
    ASSERT_EQ(engine_->SpeakText(kEnglishSentence, kSpeakAsync), kSpeechOk);
    ASSERT_EQ(engine_->SpeakText(second.c_str(), kSpeakAsync), kSpeechOk);
    // The last argument asks for two ends; otherwise play would stop after the first text.
    const std::vector<SpeechEvent> events = PlayUntilEnds(*engine_, sink_, 2);
    ASSERT_EQ(CountEnds(events), 2);
    std::size_t firstEnd = 0;
    // Needs no bound, because the check above has already proved that an end is in the list.
    while (events[firstEnd].kind != EndOfText) {
        ++firstEnd;
    }
    EXPECT_EQ(events[firstEnd].offset, static_cast<std::int32_t>(sizeof kEnglishSentence - 1));
    EXPECT_EQ(events.back().offset, static_cast<std::int32_t>(second.size()));
    // Requires at least one event between the two ends, so that reading firstEnd + 1 below meets a
    // word of the second text and not its end.
    ASSERT_GT(events.size(), firstEnd + 2);
    EXPECT_EQ(events[firstEnd + 1].kind, PositionReached);
    EXPECT_EQ(events[firstEnd + 1].offset, 0);  // the second text's offsets start again
}

// Returns only the samples of this one reading. The sink keeps everything it has played, so the
// count taken beforehand marks where the new part begins. The check inside is an EXPECT because
// fatal assertions can only be used in functions that return void.
std::vector<std::int16_t> SpeakAndKeep(SpeechEngine& engine, ManualClockSink& sink) {
    const std::size_t before = sink.PlayedSamples().size();
    EXPECT_EQ(engine.SpeakText(kEnglishSentence, kSpeakAsync), kSpeechOk);
    PlayUntilEnds(engine, sink);
    // One local copy, so that both iterators below belong to the same vector.
    const std::vector<std::int16_t> all = sink.PlayedSamples();
    return std::vector<std::int16_t>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
}

int Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples) {
        // Widened to int because the magnitude of -32768 does not fit in 16 bits. An empty vector
        // gives 0.
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

TEST_F(EspeakEngineTest, RateAndVolumeApplyToTheTextsThatFollow) {
    engine_->SetRate(-10);
    const std::size_t slow = SpeakAndKeep(*engine_, sink_).size();
    engine_->SetRate(0);
    const std::size_t natural = SpeakAndKeep(*engine_, sink_).size();
    engine_->SetRate(10);
    const std::size_t fast = SpeakAndKeep(*engine_, sink_).size();
    // Lengths stand for speed. If the natural reading took 60000 samples, the slow one would need
    // more than 90000 and the fast one fewer than 40000.
    EXPECT_GT(slow, natural * 3 / 2);
    EXPECT_LT(fast, natural * 2 / 3);

    // Back to the natural rate, so that the two readings below differ in volume alone.
    engine_->SetRate(0);
    engine_->SetVolume(0);
    EXPECT_LT(Peak(SpeakAndKeep(*engine_, sink_)), 100);
    engine_->SetVolume(10);
    EXPECT_GT(Peak(SpeakAndKeep(*engine_, sink_)), 4000);
}

// The median pitch period, in samples, over the loud frames: the lag between 60 and 400 Hz at
// which each frame best matches itself.
double MedianPitchPeriod(const std::vector<std::int16_t>& samples, int rate) {
    constexpr std::size_t kFrame = 1024;
    // Lag and frequency are inverse, so the highest pitch gives the shortest lag: at 22050 samples
    // a second the search runs from 55 to 367.
    const std::size_t minLag = static_cast<std::size_t>(rate / 400);
    const std::size_t maxLag = static_cast<std::size_t>(rate / 60);
    std::vector<double> periods;
    // Leaves room for the longest lag past the frame, since the inner loop reads up to start + i +
    // lag. Samples too short for one such stretch give no frames, and the result is then 0.
    for (std::size_t start = 0; start + kFrame + maxLag < samples.size(); start += kFrame) {
        double energy = 0;
        for (std::size_t i = 0; i < kFrame; ++i) {
            // Summed as double: a single product fits in an int, but 1024 loud ones would overflow
            // it.
            energy += double(samples[start + i]) * samples[start + i];
        }
        // Compares the mean square with 1000 squared, so a frame counts as loud when its root mean
        // square reaches 1000.
        if (energy / kFrame < 1000.0 * 1000.0) {
            continue;  // quiet: a pause or a consonant
        }
        std::size_t best = 0;
        double bestScore = 0;
        for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
            double score = 0;
            for (std::size_t i = 0; i < kFrame; ++i) {
                score += double(samples[start + i]) * samples[start + i + lag];
            }
            // Strictly greater, so of equally good lags the shortest wins. If no lag scores above
            // zero, best stays 0 and the frame is left out.
            if (score > bestScore) {
                bestScore = score;
                best = lag;
            }
        }
        if (best != 0) {
            periods.push_back(double(best));
        }
    }
    if (periods.empty()) {
        return 0;
    }
    // Only the middle element has to be in its sorted place, so a full sort is not needed. With an
    // even count this takes the upper of the two middle values.
    std::nth_element(periods.begin(), periods.begin() + periods.size() / 2, periods.end());
    return periods[periods.size() / 2];
}

TEST_F(EspeakEngineTest, PitchChangesTheSound) {
    engine_->SetPitch(-10);
    const std::vector<std::int16_t> low = SpeakAndKeep(*engine_, sink_);
    engine_->SetPitch(10);
    const std::vector<std::int16_t> high = SpeakAndKeep(*engine_, sink_);
    // A higher voice has a shorter period. If the high reading had a period of 80 samples, the low
    // one would have to exceed 104. The median keeps a few misjudged frames from deciding the
    // result.
    EXPECT_LT(MedianPitchPeriod(high, sink_.Rate()) * 1.3, MedianPitchPeriod(low, sink_.Rate()));
}

TEST_F(EspeakEngineTest, TwoEnginesShareTheSynthesizerWithTheirOwnVoices) {
    ManualClockSink otherSink;
    std::unique_ptr<SpeechEngine> other = CreateSpeechEngine(otherSink);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->SetVoice("Russian"), kSpeechOk);
    // This engine did not pass through SetUp, so it needs its own interest mask for its end to be
    // seen.
    ASSERT_EQ(other->SetEventInterest(kAllSpeechEvents), kSpeechOk);
    ASSERT_EQ(engine_->SetVoice("English (America)"), kSpeechOk);
    ASSERT_EQ(other->SpeakText("\xCF\xF0\xE8\xE2\xE5\xF2.", kSpeakAsync), kSpeechOk);
    ASSERT_EQ(engine_->SpeakText(kEnglishSentence, kSpeakAsync), kSpeechOk);
    EXPECT_EQ(CountEnds(PlayUntilEnds(*other, otherSink)), 1);
    EXPECT_EQ(CountEnds(PlayUntilEnds(*engine_, sink_)), 1);
    EXPECT_GT(otherSink.QueuedTotal(), 0u);
    // The full English sentence lasts longer than the single Russian word, so the totals would
    // come out the other way round if the engines' audio went to each other's sinks.
    EXPECT_GT(sink_.QueuedTotal(), otherSink.QueuedTotal());
    other.reset();  // releasing one engine leaves the other working
    ASSERT_EQ(engine_->SpeakText(kEnglishSentence, kSpeakAsync), kSpeechOk);
    EXPECT_EQ(CountEnds(PlayUntilEnds(*engine_, sink_)), 1);
}

TEST(EspeakEngineLifetimeTest, ReleasingAnEngineWhileItSpeaksStopsItsAudio) {
    // Declared outside the block so that it outlives the engine and can still be examined after
    // the release.
    ManualClockSink sink;
    {
        std::unique_ptr<SpeechEngine> engine = CreateSpeechEngine(sink);
        ASSERT_NE(engine, nullptr);
        const std::string text = ReadFixture("en-chunk.txt");
        ASSERT_EQ(engine->SpeakText(text.c_str(), kSpeakAsync), kSpeechOk);
        // Makes sure that synthesis is under way and samples have arrived; otherwise the engine
        // might be released before it had any audio to stop.
        ASSERT_TRUE(WaitForQueued(sink, 1000));
    }
    const std::uint64_t queued = sink.QueuedTotal();
    EXPECT_EQ(sink.Pending(), 0u);
    // Gives a synthesis thread real time in which to deliver something late; an unchanged total
    // then shows that nothing reached the sink after the engine was gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(sink.QueuedTotal(), queued);
}

}  // namespace
}  // namespace quillo::platform
