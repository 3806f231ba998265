// Reading the book aloud on the headless reader, with an engine that records what the reader
// hands it and says "spoken" when the test tells it to: the chunks and where they start, page
// turns as speech passes the page end, Speak, Pause and Stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/Keys.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/MenuTracker.h"
#include "reading/BookState.h"
#include "resources/ResourceIds.h"
#include "speech/SpeechCommands.h"
#include "tests/app/ReaderTestSupport.h"
#include "tests/speech/RecordingSpeechEngine.h"
#include "tests/testing/BookTexts.h"

namespace quillo::testing {
namespace {

namespace r = resources;

TEST(SentenceCut, CutsAfterTheLastSentenceEndWithItsBreak) {
    struct Case {
        const char* text;
        std::size_t length;
        std::size_t cut;
    };
    const Case cases[] = {
        {"ab. defghi", 10, 4},          // a period at index 2 and a space: the first 4 bytes
        {"Hi.\r\nthere", 10, 5},        // CR LF after the period: cut after the LF
        {"Hi.\rthere", 9, 4},           // CR and then something else: cut after the CR
        {"Hi.\r", 4, 4},                // CR at the end: nothing after it to look at
        {".abc def", 8, 8},             // a period at index 0 never ends a chunk
        {"abc def.", 8, 8},             // nor one at the last index
        {"no sentence end here", 20, 20},
        {"a.b c", 5, 5},                // a period without a break after it
        {"One. Two! Three? x", 18, 17}, // the last of several
        {"Go!\tOn", 6, 4},              // a tab is a break too
        {"a.", 2, 2},                   // shorter than 3: whole
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        const NarrowString text(c.text, c.length);
        EXPECT_EQ(SentenceCutLength(text), c.cut) << c.text;
    }
}

class Speaking : public ReaderTest {
protected:
    // A book, speech on with the recording engine, and the reader run over the steps.
    void RunWithBook(const std::string& bytes, std::vector<Step> steps, const std::vector<std::string>& config = {}) {
        const std::string book = WriteBook("book.txt", bytes);
        std::vector<std::string> lines = {"File=" + book, "UseTTS=1", "Voice=Russian"};
        lines.insert(lines.end(), config.begin(), config.end());
        WriteConfig(lines);
        Run(std::move(steps), [this](ReaderWindow& window) { window.SetSpeechProvider(provider_.Provider()); });
    }
    RecordedSpeech& Said() { return *provider_.record; }
    const SpeechCursor& Cursor() { return Window().View().speech.cursor; }
    Step Speak() { return Command(r::kCmdSpeak); }
    Step FinishText() {
        return [this] { RecordingSpeechEngine::FinishText(Said()); };
    }

    RecordingProvider provider_;
};

TEST_F(Speaking, TheMenuSpeakWasChosenFromHasLeftTheScreenWhenTheTextIsHandedOver) {
    // The voice starts milliseconds after the text is handed over; the screen must not still show
    // the menu then.
    std::optional<platform::Bitmap> atSpeak;
    Said().onSpeak = [&] {
        if (!atSpeak) atSpeak = device_.Screen();
    };
    RunWithBook("One sentence. Another one.", {Press(platform::kKeySoftRight), [&] {
                                                   ASSERT_NE(System().Menus().OpenMenu(), nullptr);
                                                   EXPECT_TRUE(System().Automation().ChooseMenuPath({u"Speech", u"Speak"}));
                                               },
                                               [&] {
                                                   ASSERT_TRUE(atSpeak.has_value());
                                                   EXPECT_EQ(System().Menus().OpenMenu(), nullptr);
                                                   // What the screen showed then is what it shows now,
                                                   // but for the status strip, where the speech mark
                                                   // came once speech had started.
                                                   const platform::Rect w = Window().ScreenRect();
                                                   const platform::Rect strip{w.left, w.bottom - 21, w.right, w.bottom};
                                                   int differ = 0;
                                                   for (int y = 0; y < device_.Screen().Height(); ++y) {
                                                       for (int x = 0; x < device_.Screen().Width(); ++x) {
                                                           if (strip.Contains(x, y)) continue;
                                                           differ += atSpeak->Pixel(x, y) != device_.Screen().Pixel(x, y);
                                                       }
                                                   }
                                                   EXPECT_EQ(differ, 0);
                                               }});
    EXPECT_EQ(Said().texts.size(), 1u);
}

TEST_F(Speaking, SpeakHandsOverTheFirstChunkCutAfterItsLastSentenceEnd) {
    const std::string book = Sentences(40);
    RunWithBook(book, {Speak(), [&] {
        ASSERT_EQ(Said().texts.size(), 1u);
        const std::string first = book.substr(0, 1000);
        EXPECT_EQ(Said().texts[0], first.substr(0, SentenceCutLength(first)));
        EXPECT_LT(Said().texts[0].size(), 1000u);
        EXPECT_EQ(Said().texts[0].back(), ' ');
        EXPECT_EQ(Cursor().speakPosition, 0);
    }});
}

TEST_F(Speaking, EachSpokenChunkHandsOverTheNextFromWhereItEnded) {
    std::string book = Sentences(40);
    book[1100] = '\0';  // a NUL in the second chunk is spoken as a space
    std::size_t firstLength = 0;
    RunWithBook(book, {Speak(), FinishText(), [&] {
        ASSERT_EQ(Said().texts.size(), 2u);
        firstLength = Said().texts[0].size();
        EXPECT_EQ(Cursor().speakPosition, static_cast<std::int32_t>(firstLength));
        std::string expected = book.substr(firstLength, 1000);
        expected[1100 - firstLength] = ' ';
        EXPECT_EQ(Said().texts[1], expected.substr(0, SentenceCutLength(expected)));
    }});
}

TEST_F(Speaking, TextWithoutASentenceEndGoesInWholeChunksOf1000Bytes) {
    std::string book;
    while (book.size() < 2500) book += "word ";
    RunWithBook(book, {Speak(), FinishText(), FinishText(), [&] {
        ASSERT_EQ(Said().texts.size(), 3u);
        EXPECT_EQ(Said().texts[0].size(), 1000u);
        EXPECT_EQ(Said().texts[1].size(), 1000u);
        EXPECT_EQ(Said().texts[2], book.substr(2000));
    }});
}

TEST_F(Speaking, TheLastChunkEndsSpeechAtTheBookSizeOnTheLastPage) {
    const std::string book = Sentences(40);
    std::vector<Step> steps = {Speak()};
    for (int i = 0; i < 6; ++i) steps.push_back(FinishText());
    steps.push_back([&] {
        const auto size = static_cast<std::int32_t>(book.size());
        EXPECT_EQ(Cursor().speakPosition, size);
        EXPECT_TRUE(IsAtEnd(Window().View().bookState.book, Window().View().page));
        std::size_t total = 0;
        for (const std::string& text : Said().texts) total += text.size();
        EXPECT_EQ(total, book.size());
        EXPECT_TRUE(Said().unfinished.empty());
    });
    RunWithBook(book, std::move(steps));
}

TEST_F(Speaking, PagesTurnAsSpeechPassesTheirEnd) {
    const std::string book = Sentences(40);
    std::int32_t firstEnd = 0;
    RunWithBook(book, {Speak(),
                       [&] {
                           firstEnd = Window().View().page.pageLength;
                           ASSERT_GT(firstEnd, 0);
                           // A word before the page end turns nothing.
                           RecordingSpeechEngine::ReachWord(Said(), firstEnd - 5);
                       },
                       [&] {
                           EXPECT_EQ(Window().View().page.pageStart, 0);
                           RecordingSpeechEngine::ReachWord(Said(), firstEnd);
                       },
                       [&] {
                           EXPECT_EQ(Window().View().page.pageStart, firstEnd);
                           // Speech is not stopped by its own page turn.
                           EXPECT_EQ(Said().stops, 0);
                           EXPECT_EQ(Said().unfinished.size(), 1u);
                       }});
}

TEST_F(Speaking, ABookThatShrankWhileOpenEndsSpeechAfterItsEmptyChunk) {
    const std::string book = Sentences(1000);
    std::vector<Step> steps = {Speak(),
                               // The file loses its tail while the reader has it open; the size it
                               // measured at opening stays. (What the file's buffer still holds
                               // may be read for a few chunks more.)
                               [&] { WriteBytes(HomeFile("book.txt"), book.substr(0, 500)); }};
    for (int i = 0; i < 40; ++i) steps.push_back(FinishText());
    steps.push_back([&] {
        // The empty chunk is still handed over; after it nothing more is asked, although the
        // cursor is far from the size measured at opening.
        const std::vector<std::string>& texts = Said().texts;
        ASSERT_LT(texts.size(), 40u);
        EXPECT_EQ(texts.back(), "");
        EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string()), 1);
        EXPECT_TRUE(Said().unfinished.empty());
        EXPECT_LT(Cursor().speakPosition, static_cast<std::int32_t>(book.size()));
    });
    RunWithBook(book, std::move(steps));
}

TEST_F(Speaking, SpeakWhileSpeakingChangesNothingAndWhilePausedResumes) {
    RunWithBook(Sentences(40), {Speak(), Speak(),
                                [&] {
                                    EXPECT_EQ(Said().texts.size(), 1u);
                                    EXPECT_EQ(Window().SpeechStateName(), std::string("speaking"));
                                },
                                Command(r::kCmdPause),
                                [&] {
                                    EXPECT_EQ(Said().pauses, 1);
                                    EXPECT_EQ(Window().SpeechStateName(), std::string("paused"));
                                },
                                Speak(),
                                [&] {
                                    EXPECT_EQ(Said().resumes, 1);
                                    EXPECT_EQ(Said().texts.size(), 1u);
                                },
                                Command(r::kCmdPause), Command(r::kCmdPause),
                                [&] {
                                    // Pause toggles.
                                    EXPECT_EQ(Said().pauses, 2);
                                    EXPECT_EQ(Said().resumes, 2);
                                }});
}

TEST_F(Speaking, StopEndsSpeechAndTheEndThatMayFollowHandsOverNothing) {
    RunWithBook(Sentences(40), {Speak(), Command(r::kCmdStop),
                                [&] {
                                    EXPECT_EQ(Said().stops, 1);
                                    EXPECT_TRUE(Cursor().stopRequested);
                                    RecordingSpeechEngine::Queue(Said(), {EndOfText, 0, 900});
                                },
                                [&] {
                                    EXPECT_EQ(Said().texts.size(), 1u);
                                    EXPECT_FALSE(Cursor().stopRequested);
                                    EXPECT_EQ(Cursor().speakPosition, 0);
                                },
                                Speak(), [&] { EXPECT_EQ(Said().texts.size(), 2u); }});
}

TEST_F(Speaking, AFailingSpeakTextLeavesTheStopRequestAsItWas) {
    RunWithBook(Sentences(40), {Speak(), Command(r::kCmdStop),
                                [&] { Said().speakResult = kSpeechFailed; },
                                Speak(), [&] {
                                    EXPECT_EQ(Said().texts.size(), 2u);
                                    EXPECT_TRUE(Cursor().stopRequested);
                                }});
}

struct NothingCase {
    const char* name;
    std::string book;
    std::vector<std::string> config;
    bool openBook;
};

TEST_F(Speaking, SpeechOffNoBookOrAnEmptyBookDoNothing) {
    const NothingCase cases[] = {
        {"speech off", Sentences(5), {"UseTTS=0", "Voice=Russian"}, true},
        {"empty book", "", {"UseTTS=1", "Voice=Russian"}, true},
        {"no book", Sentences(5), {"UseTTS=1", "Voice=Russian"}, false},
    };
    for (const NothingCase& c : cases) {
        SCOPED_TRACE(c.name);
        provider_ = RecordingProvider();
        const std::string book = WriteBook("book.txt", c.book);
        std::vector<std::string> lines = c.config;
        if (c.openBook) lines.push_back("File=" + book);
        WriteConfig(lines);
        Run({Speak(), Command(r::kCmdPause), Command(r::kCmdStop), [&] {
                 EXPECT_TRUE(Said().texts.empty());
                 EXPECT_EQ(Said().pauses + Said().resumes + Said().stops, 0);
                 EXPECT_EQ(System().Input().ModalStack().size(), 1u);
             }},
            [this](ReaderWindow& window) { window.SetSpeechProvider(provider_.Provider()); });
    }
}

TEST_F(Speaking, CommandsThatLeaveThePageStopSpeechFirst) {
    RunWithBook(Sentences(40), {Speak(), Command(r::kCmdNextPage), [&] {
        EXPECT_EQ(Said().stops, 1);
        EXPECT_GT(Window().View().page.pageStart, 0);
    }, Command(r::kCmdAddBookmark), [&] { EXPECT_EQ(Said().stops, 1); }});
}

// ---- Where speaking starts on a page

TEST(SpeakStart, APageInsideAWordStartsAfterTheFirstBreakWithin50Bytes) {
    TempFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
        std::int32_t pageStart;
        std::int32_t start;
    };
    const std::string longWord(60, 'x');
    const Case cases[] = {
        {"book start", "abc def", 0, 0},
        {"after a space", "abc def", 4, 4},
        {"after a line end", "abc\ndef", 4, 4},
        {"inside a word", "abcdef ghi", 3, 7},
        {"inside a word, tab", "abcdef\tghi", 2, 7},
        {"no break in 50 bytes", "a" + longWord + " b", 1, 1},
        {"a NUL before the break", std::string("abc\0ef gh", 9), 2, 2},
        {"near the end", "abcdef", 3, 3},
    };
    for (const Case& c : cases) {
        const std::string path = folder.Native("book.txt");
        WriteBytes(path, c.bytes);
        Book book;
        book.bookPath = Wide(path);
        ASSERT_TRUE(book.file.Open(book.bookPath, u"rb"));
        EXPECT_EQ(SpeakStart(book, c.pageStart), c.start) << c.name;
    }
}

}  // namespace
}  // namespace quillo::testing
