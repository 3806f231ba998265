// Reading along on the headless reader, with the recording engine: the spoken word's mark as it
// walks the page and turns it, how it is painted, the sentence steps on the arrow keys, speaking
// from a double-clicked word, and the "ReadAlong" setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>

#include "platform/Keys.h"
#include "reading/BookState.h"
#include "render/ReadAlongMark.h"
#include "resources/ResourceIds.h"
#include "speech/ReadAlong.h"
#include "speech/SentenceSteps.h"
#include "speech/SpeechCommands.h"
#include "speech/VoiceSettingsDialog.h"
#include "tests/app/ReaderTestSupport.h"
#include "tests/speech/RecordingSpeechEngine.h"

namespace quillo::testing {
namespace {

namespace r = resources;

// Short sentences of a few words, numbered, so that every sentence and word is somewhere new.
std::string Story(int sentences) {
    std::string text;
    // Sentence 0 fills 28 bytes: "Sentence" at 0 to 7, the number at 9, "has" at 11, "words" at
    // 15, "in" at 21, "it." at 24 and a closing blank at 27. The tests lean on these offsets, so
    // changing the wording moves their expected marks.
    for (int i = 0; i < sentences; ++i) {
        text += "Sentence " + std::to_string(i) + " has words in it. ";
        // The line break adds two bytes after sentences 4, 9, 14 and so on, so sentence 5 starts
        // at 5 * 28 + 2 = 142. From sentence 10 on the number has two digits and each sentence is
        // a byte longer.
        if (i % 5 == 4) text += "\r\n";
    }
    return text;
}

// The offsets in text at which a word starts.
std::vector<std::int32_t> WordStarts(const std::string& text) {
    std::vector<std::int32_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A start is a non-break byte that follows a break or opens the text, so "Sentence 0 has"
        // gives 0, 9 and 11. The result comes out in ascending order, which a binary search
        // further down depends on.
        if (!IsWordBreak(text[i]) && (i == 0 || IsWordBreak(text[i - 1]))) starts.push_back(static_cast<std::int32_t>(i));
    }
    return starts;
}

// The lit word as the dump reports it: a byte offset in the book and a length in bytes. A start of
// -1 with length 0 means that no word is lit.
struct Mark {
    std::int32_t start;
    std::int32_t length;
};

// Fixture that runs the whole reader on a written book while the recording engine stands in for a
// voice. A test hands over a list of steps, which can drive the engine by hand and read the result
// from the dump, the view or the screen pixels.
class ReadAlong : public ReaderTest {
protected:
    void RunWithBook(const std::string& bytes, std::vector<Step> steps, const std::vector<std::string>& config = {}) {
        book_ = bytes;
        const std::string path = WriteBook("book.txt", bytes);
        std::vector<std::string> lines = {"File=" + path, "UseTTS=1", "Voice=Russian"};
        // The extra lines go after the defaults, so a test that passes "UseTTS=0" leaves both
        // values in the file and depends on the later one counting.
        lines.insert(lines.end(), config.begin(), config.end());
        WriteConfig(lines);
        Run(std::move(steps), [this](ReaderWindow& window) { window.SetSpeechProvider(provider_.Provider()); });
    }
    // Looks the record up at the moment of the call. Steps must go through it rather than keep a
    // reference, because provider_ is replaced between two runs of one test.
    RecordedSpeech& Said() { return *provider_.record; }
    Step Speak() { return Command(r::kCmdSpeak); }
    // The offset counts from the start of the text being spoken, not from the start of the book.
    // The two agree while the first chunk of a book spoken from 0 is running; in a later chunk,
    // offset 0 is that chunk's first byte.
    Step Reach(std::int32_t offset) {
        return [this, offset] { RecordingSpeechEngine::ReachWord(Said(), offset); };
    }
    const Page& ShownPage() { return Window().View().page; }

    // The dump's speakWord, or nothing when the dump has no such line.
    std::optional<Mark> DumpedMark() {
        // A missing line and the line "-1,0" are different answers: the first means the mark is
        // not dumped at all, as with ReadAlong=0, the second that reading along is on but no word
        // is lit. The sign in the pattern is there for that -1.
        static const std::regex line("state speakWord=(-?[0-9]+),([0-9]+)\n");
        const std::string dump = Dump();
        std::smatch match;
        if (!std::regex_search(dump, match, line)) return std::nullopt;
        return Mark{std::stoi(match[1]), std::stoi(match[2])};
    }
    void ExpectMark(std::int32_t start, std::int32_t length) {
        const std::optional<Mark> mark = DumpedMark();
        // This ends the helper alone when the dump has no mark line; the calling step carries on
        // after the failure.
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->start, start);
        EXPECT_EQ(mark->length, length);
    }
    // Gathers from the live window the input ReadAlongRects needs, so the tests measure words with
    // the page, fonts and orientation in use at that moment.
    PageLinesInput Lines() {
        const ReaderView view = Window().View();
        return {view.page, Window().Geometry(), view.settings.orientation, view.fonts.textFont, view.fonts.widths,
                view.settings.textColor, view.settings.backColor};
    }
    // The screen point at the middle of a book range shown on the page.
    platform::Point ScreenPointOf(std::int32_t start, std::int32_t end) {
        // ReadAlongRects takes offsets within the page, hence the subtraction of pageStart, and
        // its rectangles count from the window's corner, hence the window origin added below. Of a
        // range that yields several rectangles, the first one gives the point.
        const std::vector<platform::Rect> rects =
            ReadAlongRects(Lines(), {start - ShownPage().pageStart, end - ShownPage().pageStart});
        // A function that returns a value cannot use the ASSERT macros, so an empty result is
        // recorded as a failure and the point 0,0 is returned instead of reading rects[0].
        EXPECT_FALSE(rects.empty());
        if (rects.empty()) return {};
        const platform::Rect window = Window().ScreenRect();
        return {window.left + (rects[0].left + rects[0].right) / 2, window.top + (rects[0].top + rects[0].bottom) / 2};
    }
    int CountPixels(platform::Color color) {
        const platform::Bitmap& screen = device_.Screen();
        // Counts exact matches over the whole screen, so pixels where a glyph's edge is blended
        // with the band are not included.
        return static_cast<int>(std::count(screen.Data(), screen.Data() + screen.Width() * screen.Height(), color));
    }

    // Tests that run the reader twice assign a new provider in between. Otherwise the texts and
    // stops of the first run would still be in the record and the counts checked in the second
    // would be off.
    RecordingProvider provider_;
    std::string book_;
    // The book offset of the word to be double-clicked, and below it the screen point to tap. They
    // are set in one step, when the page has been laid out, and used in later ones.
    std::int32_t target_ = 0;
    platform::Point tap_{};
};

TEST_F(ReadAlong, TheMarkWalksThePageWordByWordAndTurnsItWithTheVoice) {
    const std::string book = Story(120);
    std::vector<Step> steps = {Speak()};
    int turns = 0;
    int fullPaintsAtStart = 0;
    // Read after the step that starts speech, so that paints from opening the book and starting to
    // speak do not count against the limit checked at the end.
    steps.push_back([&] { fullPaintsAtStart = Window().View().fullPaints; });
    // Every word start of the first chunk, reached in order.
    const std::string chunk = book.substr(0, 1000);
    // Cuts the text with the program's own SentenceCutLength, so the offsets stay within what the
    // engine was given. This chunk starts at book offset 0, so an offset in it is also a book
    // offset and can be compared with the mark directly.
    const std::string first = chunk.substr(0, SentenceCutLength(chunk));
    for (const std::int32_t offset : WordStarts(first)) {
        steps.push_back(Reach(offset));
        // The offset is captured by value because the loop variable is gone by the time the step
        // runs. The other captures are locals of the test, which outlive the run started at its
        // end.
        steps.push_back([&, offset] {
            const std::optional<Mark> mark = DumpedMark();
            ASSERT_TRUE(mark);
            const Page& page = ShownPage();
            // At the word's start, on the shown page, and the book's bytes there are the word.
            EXPECT_EQ(mark->start, offset);
            EXPECT_GE(mark->start, page.pageStart);
            EXPECT_LE(mark->start + mark->length, page.pageStart + page.pageLength);
            const std::string word = book.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(mark->length));
            // No break inside the marked bytes and a break right after them, together with a start
            // at a word's first byte, mean that the mark covers exactly one whole word.
            EXPECT_EQ(std::count_if(word.begin(), word.end(), IsWordBreak), 0) << word;
            EXPECT_TRUE(IsWordBreak(book[static_cast<std::size_t>(offset + mark->length)]));
            // Used as a flag: it becomes 1 once a page other than the first is shown and stays 1
            // however many turns follow.
            if (page.pageStart > 0 && turns == 0) turns = 1;
        });
    }
    steps.push_back([&] {
        EXPECT_EQ(turns, 1) << "the chunk reaches beyond the first page";
        const ReaderView view = Window().View();
        // Moving the mark repainted only its rectangles: the complete paints are the page turn's.
        EXPECT_LE(view.fullPaints - fullPaintsAtStart, 2);
        // The chunk holds some thirty sentences of six words, so 20 is a loose lower bound that
        // shows the mark really moved by small repaints. Two rectangles are enough for one move:
        // the word left and the word reached.
        EXPECT_GT(view.markPaints.moves, 20);
        EXPECT_LE(view.markPaints.maxRects, 2);
    });
    // The font has to keep the first page shorter than the first chunk. If the whole chunk fitted
    // on one page, no turn would happen and the check on turns would fail.
    RunWithBook(book, std::move(steps), {"Font=-28,0,0,0,0,DejaVu Sans"});
}

TEST_F(ReadAlong, APageTurnedBySpeechShowsItsFirstSpokenWordMarked) {
    const std::string book = Story(120);
    std::int32_t pageEnd = 0;
    // The page starts at 0 here, so its length is also the offset just past its end.
    RunWithBook(book, {Speak(), [&] { pageEnd = ShownPage().pageLength; },
                       [&] {
                           // The first word beyond the page: the next page shows with it lit.
                           const std::vector<std::int32_t> starts = WordStarts(book);
                           // Finds the first word start at or beyond the page's end; a word that
                           // began on the first page is skipped. The search needs the ascending
                           // order WordStarts gives, and a book longer than one page, or there
                           // would be nothing to dereference.
                           const std::int32_t next = *std::lower_bound(starts.begin(), starts.end(), pageEnd);
                           // The engine is driven directly instead of through Reach(), since
                           // Reach() would need the offset when the list of steps is built, before
                           // the page's length is known.
                           RecordingSpeechEngine::ReachWord(Said(), next);
                       },
                       [&] {
                           const Page& page = ShownPage();
                           EXPECT_GT(page.pageStart, 0);
                           const std::optional<Mark> mark = DumpedMark();
                           ASSERT_TRUE(mark);
                           EXPECT_GE(mark->start, page.pageStart);
                           // The dump could report a mark that was not painted, so the band's own
                           // colour for black text on white is looked for on the screen as well.
                           EXPECT_GT(CountPixels(ReadAlongColor(0x000000, 0xFFFFFF)), 50);
                       }});
}

TEST_F(ReadAlong, TheMarkStaysWhilePausedAndGoesWithStopAndAtTheBooksEnd) {
    // "book." starts at 6 and is 5 bytes long, as the mark includes the period. "Two" starts at
    // 12, so offset 0 of the second text is expected as the mark 12,3.
    const std::string book = "Short book. Two words.";
    RunWithBook(book, {Speak(), Reach(6), [&] { ExpectMark(6, 5); }, Command(r::kCmdPause),
                       [&] { ExpectMark(6, 5); }, Command(r::kCmdStop), [&] { ExpectMark(-1, 0); }, Speak(),
                       [&] { RecordingSpeechEngine::FinishText(Said()); },
                       // The second chunk starts at "Two".
                       Reach(0),
                       [&] {
                           ExpectMark(12, 3);
                           RecordingSpeechEngine::FinishText(Said());
                       },
                       [&] {
                           // The second text runs from 12 to the book's end at 22, and finishing
                           // it leaves the position there, one past the last byte.
                           EXPECT_EQ(Window().View().speech.cursor.speakPosition, static_cast<std::int32_t>(book.size()));
                           ExpectMark(-1, 0);
                           EXPECT_EQ(CountPixels(ReadAlongColor(0x000000, 0xFFFFFF)), 0);
                       }});
}

TEST_F(ReadAlong, WordsOffThePageOrEmptyAndABookThatShrankLeaveNoMarkOutsideTheBook) {
    const std::string book = Story(120);
    // After each offset that hits no word the mark must read -1,0, which shows that an earlier
    // mark is not left standing. The later cut leaves 30 bytes: sentence 0 and the first two
    // letters of sentence 1.
    RunWithBook(book, {Speak(),
                       Reach(8),  // on the space after "Sentence"
                       [&] { ExpectMark(-1, 0); },
                       Reach(5000),  // past the chunk and the page (which turns, as speech passed its end)
                       [&] { ExpectMark(-1, 0); },
                       Reach(-3), [&] { ExpectMark(-1, 0); },
                       // The file loses its tail: the page shown stays, marks stay on it.
                       [&] { WriteBytes(HomeFile("book.txt"), book.substr(0, 30)); }, Command(r::kCmdStop),
                       Speak(), Reach(11),
                       [&] {
                           const std::optional<Mark> mark = DumpedMark();
                           ASSERT_TRUE(mark);
                           // Both outcomes are accepted, no mark or a mark that ends within the
                           // book as first written. After the text is finished the check is
                           // stricter: a mark must then end within the page shown.
                           if (mark->start >= 0) {
                               EXPECT_LE(mark->start + mark->length, static_cast<int>(book.size()));
                           }
                           RecordingSpeechEngine::FinishText(Said());
                       },
                       [&] {
                           const std::optional<Mark> mark = DumpedMark();
                           ASSERT_TRUE(mark);
                           if (mark->start >= 0) {
                               EXPECT_LE(mark->start + mark->length, ShownPage().pageStart + ShownPage().pageLength);
                           }
                       }});
}

TEST_F(ReadAlong, MovingTheMarkRepaintsWhatACompletePaintWouldShowInEveryOrientation) {
    for (int orientation = 0; orientation < 4; ++orientation) {
        SCOPED_TRACE(orientation);
        provider_ = RecordingProvider();
        platform::Bitmap before;
        platform::Bitmap moved;
        // A word, then the next word on the same line, then one on the next line.
        RunWithBook(Story(40),
                    {Speak(), Reach(0), Reach(9),
                     [&] { before = device_.Screen(); },
                     Reach(11),
                     [&] {
                         moved = device_.Screen();
                         // Book offsets serve as page offsets here because the page starts at 0.
                         // The ranges are the number "0" at 9 and "has" at 11 to 14, end excluded,
                         // and one rectangle for each shows that neither word is split across
                         // lines.
                         const std::vector<platform::Rect> old = ReadAlongRects(Lines(), {9, 10});
                         const std::vector<platform::Rect> now = ReadAlongRects(Lines(), {11, 14});
                         ASSERT_EQ(old.size(), 1u);
                         ASSERT_EQ(now.size(), 1u);
                         const platform::Rect window = Window().ScreenRect();
                         // Nothing outside the two words' rectangles changed.
                         for (int y = 0; y < before.Height(); ++y) {
                             for (int x = 0; x < before.Width(); ++x) {
                                 // The rectangles count from the window's corner and the loop runs
                                 // over the screen, so the window's origin is taken off before the
                                 // test.
                                 if (old[0].Contains(x - window.left, y - window.top) ||
                                     now[0].Contains(x - window.left, y - window.top)) {
                                     continue;
                                 }
                                 ASSERT_EQ(before.Pixel(x, y), moved.Pixel(x, y)) << x << "," << y;
                             }
                         }
                         // Without this the comparison above would also pass if the mark had not
                         // moved at all.
                         EXPECT_NE(before, moved);
                         ReaderContext context = Window().Context();
                         // The repaint is requested here and compared in the next step. It must
                         // give the same picture as the small repaints; a leftover of the old band
                         // or a badly redrawn glyph would show up as a difference.
                         context.services.Repaint();
                     },
                     [&] { EXPECT_EQ(device_.Screen(), moved) << "a complete paint looks different"; }},
                    {"TextOrientation=" + std::to_string(orientation)});
    }
}

TEST_F(ReadAlong, ReadAlongOffGivesTheSameDumpsWithoutTheMarkAndPaintsNone) {
    std::string dumps[2];
    platform::Bitmap unspoken[2];
    platform::Bitmap spoken[2];
    for (const int on : {0, 1}) {
        provider_ = RecordingProvider();
        // The "unspoken" picture is taken when speech has started but no word has been reached, so
        // at that point the setting should make no visible difference.
        RunWithBook(Story(40), {Speak(), [&, on] { unspoken[on] = device_.Screen(); }, Reach(0), Reach(9), Reach(11),
                                [&, on] {
                                    dumps[on] = Dump();
                                    spoken[on] = device_.Screen();
                                }},
                    {"ReadAlong=" + std::to_string(on)});
    }
    EXPECT_EQ(dumps[0].find("speakWord"), std::string::npos);
    EXPECT_NE(dumps[1].find("state speakWord=11,3\n"), std::string::npos);
    // Taking the mark's line out of the second dump must give the first one byte for byte, so the
    // setting may not alter anything else that the dump shows. The pattern takes the line's indent
    // and line end with it, or stray blanks would remain.
    EXPECT_EQ(std::regex_replace(dumps[1], std::regex("  state speakWord=[^\n]*\n"), ""), dumps[0]);
    EXPECT_EQ(unspoken[0], unspoken[1]);
    EXPECT_EQ(spoken[0], unspoken[0]) << "with ReadAlong=0 speech changes nothing on the page";
    EXPECT_NE(spoken[1], unspoken[1]);
}

TEST_F(ReadAlong, TheCheckBoxRoundTripsThroughTheConfiguration) {
    RunWithBook(Story(5), {Command(r::kCmdVoice),
                           [&] {
                               auto* dialog = dynamic_cast<VoiceSettingsDialog*>(System().Input().ModalStack().back());
                               ASSERT_NE(dialog, nullptr);
                               // The configuration written for this run has no ReadAlong line, so
                               // a checked box shows that the setting is on by default.
                               EXPECT_TRUE(dialog->IsChecked(r::kVoiceReadAlong));
                               dialog->FocusControl(r::kVoiceReadAlong);
                               // The key is queued for the focused box and handled after this step
                               // returns; the soft key that follows then closes the dialog with
                               // the new choice.
                               device_.PushKey(platform::kKeyAction);
                           },
                           Press(platform::kKeySoftLeft), [&] { EXPECT_FALSE(Window().View().settings.readAlong); }});
    EXPECT_NE(ConfigText().find("ReadAlong=0\r\n"), std::string::npos) << ConfigText();
    RunWithBook(Story(5), {Command(r::kCmdVoice), [&] {
                               auto* dialog = dynamic_cast<VoiceSettingsDialog*>(System().Input().ModalStack().back());
                               ASSERT_NE(dialog, nullptr);
                               EXPECT_FALSE(dialog->IsChecked(r::kVoiceReadAlong));
                               // Speech switched off keeps the choice too.
                               dialog->FocusControl(r::kVoiceEnable);
                               device_.PushKey(platform::kKeyAction);
                           },
                           Press(platform::kKeySoftLeft)},
                {"ReadAlong=0"});
    EXPECT_NE(ConfigText().find("ReadAlong=0\r\n"), std::string::npos) << ConfigText();
    // RunWithBook wrote UseTTS=1 before the run, so the 0 can come only from the box switched off
    // in the dialog.
    EXPECT_NE(ConfigText().find("UseTTS=0\r\n"), std::string::npos) << ConfigText();
}

// ---- Sentence steps

TEST(SentenceStep, FindsThePreviousAndNextSentenceStarts) {
    TempFolder folder;
    // One step from a position: direction is -1 for back and +1 for forward, and an empty target
    // means there is no sentence to go to.
    struct Case {
        const char* name;
        std::string bytes;
        std::int32_t position;
        int direction;
        std::optional<std::int32_t> target;
    };
    //                      0         1         2         3
    //                      0123456789012345678901234567890123456
    const std::string text = "One a. Two b! Three c?\r\n  Four d. ";
    const Case cases[] = {
        {"back from the third", text, 14, -1, 7},
        {"back from inside the third", text, 20, -1, 7},
        {"back from the second", text, 9, -1, 0},
        {"back in the first stays", text, 2, -1, std::nullopt},
        {"forward from the first", text, 0, +1, 7},
        {"forward over CR LF and blanks", text, 16, +1, 26},
        {"forward from the last stays", text, 27, +1, std::nullopt},
        {"a period inside a word is no end", "See a.b c. Next.", 0, +1, 11},
        {"outside the book", text, 500, +1, std::nullopt},
    };
    for (const Case& c : cases) {
        WriteBytes(folder.Native("book.txt"), c.bytes);
        // A new Book for each case, so nothing kept from one step can affect the next.
        Book book;
        book.bookPath = Wide(folder.Native("book.txt"));
        ASSERT_TRUE(book.file.Open(book.bookPath, u"rb"));
        EXPECT_EQ(SentenceStep(book, c.position, c.direction), c.target) << c.name;
    }
}

TEST(SentenceStep, WordStartsReachBackOverAHyphenatedWordsFirstHalf) {
    TempFolder folder;
    WriteBytes(folder.Native("book.txt"), "ab lighthouse\r\nkeeper");
    Book book;
    book.bookPath = Wide(folder.Native("book.txt"));
    ASSERT_TRUE(book.file.Open(book.bookPath, u"rb"));
    // The lookup works on the book's bytes, where a word that the layout splits is still whole: 9,
    // inside "house", goes back to 3. The line break ends a word, so 17 gives 15. The blank at 2,
    // the CR at 13, the end at 21 and -1 give nothing.
    const std::pair<std::int32_t, std::optional<std::int32_t>> cases[] = {
        {0, 0}, {1, 0}, {2, std::nullopt}, {3, 3}, {9, 3}, {12, 3}, {13, std::nullopt}, {17, 15}, {21, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto& [offset, start] : cases) EXPECT_EQ(WordStartAt(book, offset), start) << offset;
}

TEST_F(ReadAlong, ArrowsStepBySentencesOnlyWhileSpeakingOrPaused) {
    // Sentence i starts at i * 27 (CR LF after every fifth one aside).
    const std::string book = Story(80);
    const std::vector<std::int32_t> starts = [&] {
        std::vector<std::int32_t> s = {0};
        // The starts are searched for rather than computed, because line breaks and two-digit
        // numbers shift them. The search begins at 1 since sentence 0 is already in the list.
        for (std::size_t i = book.find("Sentence", 1); i != std::string::npos; i = book.find("Sentence", i + 1)) {
            s.push_back(static_cast<std::int32_t>(i));
        }
        return s;
    }();
    RunWithBook(book,
                {// Not speaking: Right pages.
                 Press(platform::kKeyRight), [&] { EXPECT_GT(ShownPage().pageStart, 0); }, Press(platform::kKeyLeft),
                 [&] {
                     EXPECT_EQ(ShownPage().pageStart, 0);
                     EXPECT_TRUE(Said().texts.empty());
                 },
                 Speak(), Reach(starts[3] + 9),
                 Press(platform::kKeyLeft),
                 [&] {
                     // A step hands the engine a second text, which must begin exactly at the
                     // sentence. The mark is expected on its first word, the 8 bytes of
                     // "Sentence", before the engine has reported reaching one.
                     ASSERT_EQ(Said().texts.size(), 2u);
                     EXPECT_EQ(Window().View().speech.cursor.speakPosition, starts[2]);
                     EXPECT_EQ(Said().texts[1], book.substr(starts[2], Said().texts[1].size()));
                     ExpectMark(starts[2], 8);
                     EXPECT_EQ(ShownPage().pageStart, 0);
                 },
                 Press(platform::kKeyCtrlRight), [&] { EXPECT_EQ(Window().View().speech.cursor.speakPosition, starts[3]); },
                 Press(platform::kKeyRight), [&] { EXPECT_EQ(Window().View().speech.cursor.speakPosition, starts[4]); },
                 // Paused: the step holds at the new place.
                 Command(r::kCmdPause), Press(platform::kKeyCtrlLeft),
                 [&] {
                     EXPECT_EQ(Window().View().speech.cursor.speakPosition, starts[3]);
                     // The position has moved, yet the state is still paused: a step must not set
                     // the voice going again.
                     EXPECT_EQ(Window().SpeechStateName(), std::string("paused"));
                 },
                 Command(r::kCmdStop), Press(platform::kKeyCtrlRight),
                 [&] {
                     // Stopped: no step, and Ctrl+Right has no paging meaning.
                     EXPECT_EQ(Window().View().speech.cursor.speakPosition, starts[3]);
                     EXPECT_EQ(ShownPage().pageStart, 0);
                 }});
}

TEST_F(ReadAlong, StepsBackTurnToTheEarlierPageAndStayAtTheBooksStart) {
    const std::string book = Story(120);
    std::int32_t secondPage = 0;
    RunWithBook(book, {Command(r::kCmdNextPage), [&] { secondPage = ShownPage().pageStart; }, Speak(),
                       [&] {
                           const std::int32_t first = Window().View().speech.cursor.speakPosition;
                           EXPECT_GE(first, secondPage);
                       },
                       Press(platform::kKeyCtrlLeft), Press(platform::kKeyCtrlLeft),
                       [&] {
                           const std::int32_t at = Window().View().speech.cursor.speakPosition;
                           EXPECT_LT(at, secondPage);
                           // The page shown must contain the position, with its end excluded. The
                           // test does not ask where that page starts, as a page turned back to
                           // need not be the book's first.
                           EXPECT_LE(ShownPage().pageStart, at);
                           EXPECT_GT(ShownPage().pageStart + ShownPage().pageLength, at);
                           ExpectMark(at, 8);
                       }});
    provider_ = RecordingProvider();
    // At the first sentence there is nowhere to go back to. One text and no stop show that the
    // step left the running speech alone instead of starting the same sentence over.
    RunWithBook(book, {Speak(), Press(platform::kKeyCtrlLeft), [&] {
                           EXPECT_EQ(Said().texts.size(), 1u);
                           EXPECT_EQ(Said().stops, 0);
                       }});
}

TEST_F(ReadAlong, ABindingOnLeftWinsWhileCtrlLeftStillSteps) {
    const std::string book = Story(80);
    std::string buttons = "Buttons=";
    for (int i = 0; i < 17; ++i) buttons += i == 14 ? "Next page," : "None,";  // Left is the 15th key
    std::int32_t pageTwo = 0;
    RunWithBook(book, {Speak(), Reach(120), Press(platform::kKeyLeft),
                       [&] {
                           // The binding's Next page stops speech and turns.
                           pageTwo = ShownPage().pageStart;
                           EXPECT_GT(pageTwo, 0);
                           // One stop and still a single text: the bound command ran in place of
                           // the sentence step, which would have sent a second text.
                           EXPECT_EQ(Said().stops, 1);
                           EXPECT_EQ(Said().texts.size(), 1u);
                       },
                       Speak(), Press(platform::kKeyCtrlRight),
                       [&] {
                           // The first text is from before the binding's stop, the second from
                           // speaking again on the new page, the third from the step with
                           // Ctrl+Right.
                           ASSERT_EQ(Said().texts.size(), 3u);
                           EXPECT_GT(Window().View().speech.cursor.speakPosition, pageTwo);
                           EXPECT_EQ(ShownPage().pageStart, pageTwo);
                       }},
                {buttons});
}

// ---- Speaking from a word

TEST_F(ReadAlong, ADoubleClickOnAWordSpeaksFromItsFirstByte) {
    const std::string book = Story(80);
    RunWithBook(book, {[&] {
                           // The third word of the second line.
                           const LayoutLine& line = ShownPage().layout.lines[1];
                           const std::string text = line.text;
                           std::vector<std::int32_t> starts;
                           for (std::size_t i = 0; i < text.size(); ++i) {
                               if (text[i] != ' ' && (i == 0 || text[i - 1] == ' ')) starts.push_back(line.offsets[i]);
                           }
                           ASSERT_GE(starts.size(), 3u);
                           const std::int32_t word = ShownPage().pageStart + starts[2];
                           target_ = word;
                           // Tapped near its end, the word still speaks from its start.
                           tap_ = ScreenPointOf(word + 1, word + 2);
                           device_.PushTap(tap_.x, tap_.y);
                       },
                       [&] {
                           EXPECT_TRUE(Said().texts.empty()) << "one tap speaks nothing";
                           // 300 on the test clock is close enough for the two taps to pair, while
                           // the 500 further down is too long.
                           device_.AdvanceClock(300);
                           device_.PushTap(tap_.x, tap_.y);
                       },
                       [&] {
                           ASSERT_EQ(Said().texts.size(), 1u);
                           EXPECT_EQ(Window().View().speech.cursor.speakPosition, target_);
                           EXPECT_EQ(Said().texts[0], book.substr(target_, Said().texts[0].size()));
                           // The expected length runs to the next blank, so the chosen word must
                           // be followed by a blank and not by a line break.
                           ExpectMark(target_, static_cast<std::int32_t>(book.find(' ', target_)) - target_);
                           // Two taps too far apart speak nothing new.
                           device_.PushTap(tap_.x, tap_.y);
                       },
                       [&] {
                           device_.AdvanceClock(500);
                           device_.PushTap(tap_.x, tap_.y);
                       },
                       [&] { EXPECT_EQ(Said().texts.size(), 1u); }});
    // With speech off a double click does nothing.
    provider_ = RecordingProvider();
    RunWithBook(book, {[&] {
                           tap_ = ScreenPointOf(ShownPage().layout.lines[1].offsets[0], ShownPage().layout.lines[1].offsets[0] + 1);
                           // The two taps come with no clock advance between them, so they would
                           // pair if speech were on.
                           device_.PushTap(tap_.x, tap_.y);
                       },
                       [&] { device_.PushTap(tap_.x, tap_.y); },
                       [&] {
                           EXPECT_TRUE(Said().texts.empty());
                           EXPECT_EQ(Window().View().speech.cursor.speakPosition, 0);
                       }},
                {"UseTTS=0"});
}

// ---- The band's colour

double Luminance(platform::Color color) {
    double sum = 0;
    const double weights[] = {0.2126, 0.7152, 0.0722};  // red, green, blue
    for (int i = 0; i < 3; ++i) {
        const double c = static_cast<double>((color >> (8 * i)) & 0xFF) / 255.0;
        sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

// Ratio of the lighter to the darker colour, the same whichever comes first. It runs from 1 for
// equal colours to 1.05 / 0.05 = 21 for black on white.
double Contrast(platform::Color a, platform::Color b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ReadAlongColor, KeepsTheTextReadableAndTheBandVisibleInEveryPairOfColours) {
    struct Case {
        const char* name;
        platform::Color text;
        platform::Color back;
    };
    const Case cases[] = {
        {"default", 0x000000, 0xFFFFFF}, {"night", 0xFFFFFF, 0x000000}, {"sepia", 0x1E3A5B, 0xD8EEF8},
        {"green screen", 0x00FF00, 0x002000}, {"blue on yellow", 0x800000, 0x00FFFF}, {"grey on grey", 0x404040, 0xB0B0B0},
    };
    for (const Case& c : cases) {
        // For the default pair the band is 0xCCCCCC, with a luminance of about 0.604. Black text
        // on it has a contrast of about 13.1, above the required 0.55 * 21 = 11.55, and the band
        // against white has about 1.6, above 1.15.
        const platform::Color band = ReadAlongColor(c.text, c.back);
        // The text keeps most of its contrast on the band...
        EXPECT_GE(Contrast(c.text, band), 0.55 * Contrast(c.text, c.back)) << c.name;
        // ...the band stands out from the page...
        EXPECT_GE(Contrast(band, c.back), 1.15) << c.name;
        // ...and it is not the find highlight's inverted background.
        EXPECT_NE(band, ~c.back & 0xFFFFFF) << c.name;
    }
    // This pins the exact shade for black on white: 0xCC is 204, a fifth of the way from 255 down
    // to 0. Other tests count pixels of this colour.
    EXPECT_EQ(ReadAlongColor(0x000000, 0xFFFFFF), 0xCCCCCCu);
    // With text and background equal the band is that colour too. Its contrast with the page is
    // then 1, which is why this pair stands outside the table above.
    EXPECT_EQ(ReadAlongColor(0x123456, 0x123456), 0x123456u);
}

}  // namespace
}  // namespace quillo::testing
