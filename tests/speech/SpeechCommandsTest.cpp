// The speech commands alone, over a reader without a window and an engine that records what it is
// handed: chunks chained by the engine's events, pages turned as speech passes them, stop, and
// nothing at all without an engine or a book with text. Reading aloud through the whole reader is
// tested in SpeakingTest and ReadAloudTest.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "speech/SpeechCommands.h"
#include "tests/app/TestFiles.h"
#include "tests/speech/RecordingSpeechEngine.h"
#include "tests/testing/BookTexts.h"
#include "tests/testing/FakeReader.h"

namespace quillo::testing {
namespace {

class SpeechCommands : public ::testing::Test {
protected:
    // The book opened at its first page and the recording engine bound.
    void Open(const std::string& bytes, bool engine = true) {
        WriteBytes(folder_.Native("book.txt"), bytes);
        ASSERT_TRUE(reader_.Open(folder_.Native("book.txt")));
        if (engine) reader_.speech.engine = std::make_unique<RecordingSpeechEngine>(said_);
    }
    RecordedSpeech& Said() { return *said_; }
    // The engine's events, as the window takes them when the notification comes.
    void Notify() {
        ReaderContext context = reader_.Context();
        HandleSpeechNotification(context);
    }
    void Run(void (*command)(ReaderContext&)) {
        ReaderContext context = reader_.Context();
        command(context);
    }

    TempFolder folder_;
    FakeReader reader_;
    std::shared_ptr<RecordedSpeech> said_ = std::make_shared<RecordedSpeech>();
};

TEST_F(SpeechCommands, EachEndOfTextHandsOverTheNextChunkFromWhereTheLastEnded) {
    const std::string book = Sentences(40);
    Open(book);
    Run(&SpeakCommand);
    ASSERT_EQ(Said().texts.size(), 1u);
    const std::string first = book.substr(0, 1000);
    EXPECT_EQ(Said().texts[0], first.substr(0, SentenceCutLength(first)));
    RecordingSpeechEngine::FinishText(Said());
    Notify();
    ASSERT_EQ(Said().texts.size(), 2u);
    const std::size_t spoken = Said().texts[0].size();
    EXPECT_EQ(reader_.speech.cursor.speakPosition, static_cast<std::int32_t>(spoken));
    const std::string second = book.substr(spoken, 1000);
    EXPECT_EQ(Said().texts[1], second.substr(0, SentenceCutLength(second)));
}

TEST_F(SpeechCommands, EveryEventQueuedIsHandledInOneRun) {
    Open(Sentences(40));
    Run(&SpeakCommand);
    // Two ends queued before the reader looks: the first hands over the next chunk, the second
    // moves the cursor past it, both in this one notification.
    RecordingSpeechEngine::FinishText(Said());
    Said().events.push_back({EndOfText, 0, 0});
    Notify();
    ASSERT_EQ(Said().texts.size(), 2u);
    EXPECT_TRUE(Said().events.empty());
    EXPECT_EQ(reader_.speech.cursor.speakPosition, static_cast<std::int32_t>(Said().texts[0].size() + Said().texts[1].size()));
}

TEST_F(SpeechCommands, AWordPastThePageEndTurnsThePageAndSpeechGoesOn) {
    Open(Sentences(40));
    Run(&SpeakCommand);
    const std::int32_t end = reader_.page.pageLength;
    ASSERT_GT(end, 0);
    reader_.services.Take();
    RecordingSpeechEngine::ReachWord(Said(), end - 5);
    Notify();
    EXPECT_EQ(reader_.page.pageStart, 0);
    EXPECT_TRUE(reader_.services.Calls().empty());
    RecordingSpeechEngine::ReachWord(Said(), end);
    Notify();
    EXPECT_EQ(reader_.page.pageStart, end);
    EXPECT_EQ(reader_.services.Take(), std::vector<std::string>{"repaint"});
    // Speech is not stopped by its own page turn, nor does the turn move the find cursor.
    EXPECT_EQ(Said().stops, 0);
    EXPECT_EQ(Said().unfinished.size(), 1u);
    EXPECT_EQ(reader_.findCursor, 0);
}

TEST_F(SpeechCommands, AnEndOfTextPastSeveralPageEndsTurnsEveryPageOnTheWay) {
    // Two lines a page: one chunk covers several pages.
    reader_.services.linesPerPage = 2;
    std::string book;
    for (int i = 0; i < 300; ++i) book += "Line " + std::to_string(i) + ".\r\n";
    Open(book);
    Run(&SpeakCommand);
    reader_.services.Take();
    RecordingSpeechEngine::FinishText(Said());
    Notify();
    const Page& page = reader_.page;
    const auto spoken = static_cast<std::int32_t>(Said().texts[0].size());
    // The shown page is the one the next chunk starts on, every page before it turned in turn.
    EXPECT_LE(page.pageStart, spoken);
    EXPECT_GT(page.pageStart + page.pageLength, spoken);
    EXPECT_GT(reader_.services.Calls().size(), 2u);
    EXPECT_EQ(Said().texts.size(), 2u);
}

TEST_F(SpeechCommands, StopEndsSpeechAndTheEndThatMayFollowHandsOverNothing) {
    Open(Sentences(40));
    Run(&SpeakCommand);
    Run(&StopCommand);
    EXPECT_EQ(Said().stops, 1);
    EXPECT_TRUE(reader_.speech.cursor.stopRequested);
    RecordingSpeechEngine::Queue(Said(), {EndOfText, 0, 900});
    Notify();
    EXPECT_EQ(Said().texts.size(), 1u);
    EXPECT_FALSE(reader_.speech.cursor.stopRequested);
    EXPECT_EQ(reader_.speech.cursor.speakPosition, 0);
}

TEST(SpeechCommandsWithout, AnEngineABookOrTextDoNothing) {
    struct Case {
        const char* name;
        std::string book;
        bool open;
        bool engine;
    };
    const Case cases[] = {
        {"speech off", Sentences(5), true, false},
        {"empty book", "", true, true},
        {"no book", Sentences(5), false, true},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeReader reader;
        const auto said = std::make_shared<RecordedSpeech>();
        WriteBytes(folder.Native("book.txt"), c.book);
        if (c.open) {
            ASSERT_TRUE(reader.Open(folder.Native("book.txt")));
        }
        if (c.engine) reader.speech.engine = std::make_unique<RecordingSpeechEngine>(said);
        for (void (*command)(ReaderContext&) : {&SpeakCommand, &PauseCommand, &StopCommand}) {
            ReaderContext context = reader.Context();
            command(context);
        }
        EXPECT_TRUE(said->texts.empty());
        EXPECT_EQ(said->pauses + said->resumes + said->stops, 0);
        EXPECT_TRUE(reader.services.Calls().empty());
    }
}

}  // namespace
}  // namespace quillo::testing
