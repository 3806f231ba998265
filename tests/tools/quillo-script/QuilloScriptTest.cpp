// quillo-script: reading scripts, running them against the reader on the headless device, the
// dump, screenshots, the clock and the end of a script; and the program as a user runs it.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/Keys.h"
#include "platform/ui/Message.h"
#include "platform/gfx/Png.h"
#include "platform/system/SingleInstance.h"
#include "tests/app/TestFiles.h"
#include "tests/testing/RunProgram.h"
#include "tools/quillo-script/Script.h"
#include "tools/quillo-script/ScriptRunner.h"

namespace quillo::testing {
namespace {

using script::ParseScript;
using script::StepKind;

// ParseScript reads from a stream; this lets a test write its script as a string.
script::ParsedScript Parse(const std::string& text) {
    std::istringstream in(text);
    return ParseScript(in);
}

// The path starts at the source folder fixed at build time, so it does not depend on where the
// tests are run.
std::string Sample(const std::string& name) { return std::string(QUILLO_SOURCE_DIR) + "/samples/" + name; }

// Fourteen lines give twelve steps: the comment and the empty line make none. The script also
// carries spaces around a step, a CR before one line end and arguments with spaces inside.
TEST(ParseScript, ReadsEveryStepWithItsArguments) {
    const script::ParsedScript parsed = Parse(
        "# a comment\n"
        "\n"
        "press F1\n"
        "  press Star  \n"
        "tap 10 600\n"
        "type Привет, мир\n"
        "menu Book / Go to page\n"
        "clock +15000\n"
        "time 12:00:45\n"
        "battery 87\n"
        "wait-speech\n"
        "shot out/page one.png\n"
        "dump\r\n"
        "drop /books/war and peace.epub\n");
    ASSERT_EQ(parsed.error, "");
    // The checks below index up to s[11], so a wrong count has to end the test here.
    ASSERT_EQ(parsed.steps.size(), 12u);
    const auto& s = parsed.steps;
    EXPECT_EQ(s[0].kind, StepKind::kPress);
    EXPECT_EQ(s[0].key, platform::kKeySoftLeft);
    EXPECT_EQ(s[0].line, 3);
    // The spaces before and after "press Star" are not part of the key's name.
    EXPECT_EQ(s[1].key, platform::kKeyStar);
    EXPECT_EQ(s[2].kind, StepKind::kTap);
    EXPECT_EQ(s[2].x, 10);
    EXPECT_EQ(s[2].y, 600);
    EXPECT_EQ(s[3].text, u"Привет, мир");
    // Spaces around the '/' are dropped, while those inside "Go to page" stay.
    EXPECT_EQ(s[4].path, (std::vector<std::u16string>{u"Book", u"Go to page"}));
    EXPECT_EQ(s[5].milliseconds, 15000u);
    EXPECT_EQ(s[6].hour, 12);
    EXPECT_EQ(s[6].minute, 0);
    EXPECT_EQ(s[6].second, 45);
    EXPECT_EQ(s[7].battery, 87);
    EXPECT_EQ(s[8].kind, StepKind::kWaitSpeech);
    // The file name runs to the end of the line, so it may hold spaces without quotes.
    EXPECT_EQ(s[9].file, "out/page one.png");
    // This line ended in CR LF; the CR must not count as an argument, since dump takes none.
    EXPECT_EQ(s[10].kind, StepKind::kDump);
    EXPECT_EQ(s[11].kind, StepKind::kDrop);
    EXPECT_EQ(s[11].text, u"/books/war and peace.epub");
}

TEST(ParseScript, BytesOfATextThatAreNotUtf8BecomeReplacementCharacters) {
    // An overlong "/" and a sequence beyond U+10FFFF stand for no character; a text typed from
    // them must not turn into another character or a broken surrogate pair.
    const script::ParsedScript parsed = Parse("type a\xC0\xAF b\xF4\x90\x80\x80\n");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.steps.size(), 1u);
    // Each bad byte becomes one U+FFFD: two for C0 AF and four for F4 90 80 80, with "a", the
    // space and "b" kept in their places.
    EXPECT_EQ(parsed.steps[0].text, u"a\uFFFD\uFFFD b\uFFFD\uFFFD\uFFFD\uFFFD");
}

TEST(ParseScript, KnowsEveryDeviceKey) {
    // The codes are written as numbers, not as the key constants, so that a constant given another
    // value is noticed. "0" and "9" stand for the two ends of the digits.
    const std::pair<const char*, int> keys[] = {
        {"F1", 112}, {"F2", 113}, {"Up", 38},   {"Down", 40}, {"Left", 37}, {"Right", 39}, {"Action", 13},
        {"Back", 27}, {"0", 48},  {"9", 57},    {"Star", 119}, {"Hash", 120},
    };
    for (const auto& [name, key] : keys) EXPECT_EQ(script::KeyByName(name), key) << name;
    EXPECT_EQ(script::KeyByName("Enter"), std::nullopt);
    // Names are matched with their case: "F1" is a key and "f1" is not.
    EXPECT_EQ(script::KeyByName("f1"), std::nullopt);
}

TEST(ParseScript, ReportsTheFirstMistakeWithItsLineAndRunsNothing) {
    // The times cover what a lenient number reader would let through: "9" lacks its second digit,
    // while "-1", "-5" and "+7" have two characters but a sign among them. Others go just past a
    // limit, such as 24 hours or a charge of 101.
    const std::pair<const char*, const char*> cases[] = {
        {"dump\nfly away\n", "line 2: unknown step 'fly'"},
        {"press Enter", "line 1: unknown key 'Enter'"},
        {"press", "line 1: press takes one key name"},
        {"drop", "line 1: drop takes a file path"},
        {"tap 1", "line 1: tap takes two numbers, X and Y"},
        {"tap a b", "line 1: tap takes two numbers, X and Y"},
        {"clock 100", "line 1: clock takes +MS, the milliseconds to move the clock on"},
        {"clock +", "line 1: clock takes +MS, the milliseconds to move the clock on"},
        {"time 24:00:00", "line 1: time takes HH:MM:SS"},
        {"time 9:05:00", "line 1: time takes HH:MM:SS"},
        {"time -1:00:00", "line 1: time takes HH:MM:SS"},
        {"time 12:-5:00", "line 1: time takes HH:MM:SS"},
        {"time 12:00:+7", "line 1: time takes HH:MM:SS"},
        {"battery 101", "line 1: battery takes a charge of 0 to 100, or 255 for no battery"},
        {"menu Book//Go to page", "line 1: a menu path is texts joined by '/', none of them empty"},
        {"menu Book/", "line 1: a menu path does not end with '/'"},
        {"menu", "line 1: menu takes a path, such as Navigation/Next page"},
        {"\n\ndump 1", "line 3: dump takes nothing"},
        {"shot", "line 1: shot takes a file name"},
        {"type", "line 1: type takes a text"},
    };
    for (const auto& [text, error] : cases) {
        const script::ParsedScript parsed = Parse(text);
        EXPECT_EQ(parsed.error, error) << text;
        // In "dump\nfly away\n" the first line is correct, yet its step is not handed out either,
        // so a caller cannot run the first half of a script with a mistake.
        EXPECT_TRUE(parsed.steps.empty());
    }
}

// Runs scripts inside the test process, with a home folder of its own under a temporary one. The
// home folder is made only when WriteConfig or CopySample needs it, and out_ and err_ hold the
// text of the last Run alone.
class QuilloScript : public ::testing::Test {
protected:
    std::string Home() const { return home_.Native("home"); }
    // Replaces the whole configuration; the text goes in as it is, so callers write the CR LF line
    // ends themselves.
    void WriteConfig(const std::string& text) {
        std::filesystem::create_directories(Home());
        WriteBytes(Home() + "/quillo.cfg", text);
    }
    // Tests open a copy because the reader writes beside the book: its state goes to the book's
    // path plus ".trc", and a converted text to the path plus ".txt". Neither may land among the
    // samples.
    std::string CopySample(const std::string& name) {
        std::filesystem::create_directories(Home());
        const std::string target = Home() + "/" + name;
        std::filesystem::copy_file(Sample(name), target, std::filesystem::copy_options::overwrite_existing);
        return target;
    }
    int Run(const std::string& text, const script::RunOptions& options = {}) {
        // Both streams are emptied first, so a test that calls Run twice does not find the first
        // run's text in the second.
        out_.str("");
        err_.str("");
        const script::ParsedScript parsed = Parse(text);
        EXPECT_EQ(parsed.error, "");
        // What comes back is the reader's own result, kIdOk or kIdCancel, unless a step failed or
        // the reader did not run.
        return script::RunScript(Home(), parsed.steps, out_, err_, options);
    }
    TempFolder home_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(QuilloScript, TheDumpShowsTheReaderWindowWithItsPageAndTheEndOfTheScriptClosesIt) {
    const std::string book = CopySample("russian-cp1251.txt");
    WriteConfig("File=" + book + "\r\n");
    // Time and charge are set before the dump, so the clock and the status text are the same on
    // any machine. The script does not exit the reader; its end closes the window, which gives
    // kIdCancel.
    EXPECT_EQ(Run("time 09:05:00\nbattery 87\ndump\n"), platform::kIdCancel);
    const std::string dump = out_.str();
    // Each piece is looked for by itself, so other lines may stand between them. The line end
    // after a number matters: without it "pageStart=0" would say nothing about where the value
    // stops.
    const std::string expectations[] = {
        "taskbar visible=1 title=\"russian-cp1251.txt\" clock=\"09:05\"\n",
        "window kind=dialog id=103 title=\"russian-cp1251.txt\" focus=1 softkeys=\"Next page\"|\"Menu\"\n",
        "  state book=\"" + book + "\"\n",
        "  state pageStart=0\n",
        "  state bookSize=4791\n",
        "  state fullScreen=0\n",
        "  state orientation=0\n",
        "  state line=0 first=0 last=13 text=\"   Северный маяк \"\n",
        "  state highlightStart=-1\n  state highlightEnd=-1\n",
        "  state status=\" 87% 1/5 09:05 \"\n",
    };
    for (const std::string& expected : expectations) {
        EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\nin\n" << dump;
    }
    EXPECT_EQ(err_.str(), "");
    // The exit sequence ran: the state file and the configuration were written.
    EXPECT_NE(ReadBytes(book + ".trc").find("Page=0"), std::string::npos);
    // WriteConfig put only a File line there, so TextParams can only have come from the reader's
    // exit.
    EXPECT_NE(ReadBytes(Home() + "/quillo.cfg").find("TextParams="), std::string::npos);
}

TEST_F(QuilloScript, WaitSpeechReadsTheBookToItsEndAndTheWavHoldsWhatWasSaid) {
    std::filesystem::create_directories(Home());
    std::string text;
    // The sentence with its closing space is 50 bytes, so the book is 2000 bytes long; in plain
    // ASCII, positions in the text and in the file agree.
    for (int i = 0; i < 40; ++i) text += "The keeper climbs the stairs and lights the lamp. ";
    const std::string book = Home() + "/book.txt";
    WriteBytes(book, text);
    WriteConfig("File=" + book + "\r\nUseTTS=1\r\nVoice=English (America)\r\nRate=10\r\n");
    script::RunOptions options;
    options.wavPath = home_.Native("book.wav");
    // The clock is moved 3000 ms into the speech for the first dump; wait-speech then lets the
    // rest be read before the second.
    EXPECT_EQ(Run("menu Speech/Speak\nclock +3000\ndump\nwait-speech\ndump\n", options), platform::kIdCancel);
    EXPECT_EQ(err_.str(), "");
    const std::string dump = out_.str();
    // The inner search finds the speech state of the first dump, and the window line after it
    // begins the second dump. If either is missing the result is npos, which the next line
    // catches.
    const std::size_t second = dump.find("window kind=dialog id=103", dump.find("state speech="));
    ASSERT_NE(second, std::string::npos) << dump;
    // Three seconds in, speech goes on; at the end it is idle at the end of the book, whose last
    // page is shown.
    EXPECT_NE(dump.substr(0, second).find("  state speech=speaking\n"), std::string::npos) << dump;
    const std::string end = dump.substr(second);
    const std::string size = std::to_string(text.size());
    EXPECT_NE(end.find("  state speech=idle\n"), std::string::npos) << end;
    EXPECT_NE(end.find("  state speakPosition=" + size + "\n"), std::string::npos) << end;
    const std::size_t start = end.find("state pageStart=");
    const std::size_t length = end.find("state pageLength=");
    ASSERT_NE(start, std::string::npos);
    // 16 and 17 are the lengths of "state pageStart=" and "state pageLength=", and stoi stops at
    // the line end. A last page that starts at 1500 would have to be 500 bytes long to reach 2000.
    EXPECT_EQ(std::stoi(end.substr(start + 16)) + std::stoi(end.substr(length + 17)), static_cast<int>(text.size()));
    // 16-bit mono at 22050 Hz. 400 words at the fastest rate take about 45 s; one of the three
    // chunks alone would be under 25.
    const std::string wav = ReadBytes(options.wavPath);
    // 44 bytes is the header of a plain PCM WAV. The check comes before the subtraction below,
    // which would wrap round for a shorter file.
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // Two bytes a sample at 22050 samples a second make 44100 bytes a second, so 45 s of speech is
    // 1,984,500 bytes after the header.
    const double seconds = double(wav.size() - 44) / 2 / 22050;
    EXPECT_GT(seconds, 35.0);
    EXPECT_LT(seconds, 90.0);
}

// F1 is the left soft key, which turns the page, and the menu turns it once more. Leaving by the
// Exit item gives kIdOk, where the end of a script gives kIdCancel.
TEST_F(QuilloScript, MenuKeysAndExitGiveTheReadersResult) {
    const std::string book = CopySample("english.txt");
    WriteConfig("File=" + book + "\r\n");
    EXPECT_EQ(Run("press F1\nmenu Navigation/Next page\nmenu Exit\n"), platform::kIdOk);
    const std::string state = ReadBytes(book + ".trc");
    // The reader has left the first page, so the saved position must no longer be 0.
    EXPECT_EQ(state.find("Page=0"), std::string::npos) << state;
}

TEST_F(QuilloScript, ATapOnTheLeftSoftKeyTurnsThePage) {
    const std::string book = CopySample("russian-cp1251.txt");
    // The second page starts where the first one ended.
    WriteConfig("File=" + book + "\r\nFont=-13,0,0,0,0,DejaVu Sans\r\n");
    // The point (100, 630) is near the bottom left of the 640 pixel high screen, on the soft key
    // that reads "Next page".
    EXPECT_EQ(Run("dump\ntap 100 630\ndump\n"), platform::kIdCancel);
    const std::string out = out_.str();
    const std::size_t length = out.find("  state pageLength=");
    ASSERT_NE(length, std::string::npos) << out;
    // 19 is the length of "  state pageLength=". With that text at 100 and the line end at 122,
    // three digits are cut out, from 119 on.
    const std::string first = out.substr(length + 19, out.find('\n', length) - length - 19);
    // If the length were 0, the pageStart=0 of the first dump would satisfy the search below
    // without any page having turned.
    EXPECT_NE(first, "0");
    EXPECT_NE(out.find("  state pageStart=" + first + "\n"), std::string::npos) << out;
}

TEST_F(QuilloScript, AStepThatFailsStopsTheScript) {
    // The failed step has an exit code of its own, and the dump after it must not run, so standard
    // output stays empty.
    EXPECT_EQ(Run("menu Book/Nowhere\ndump\n"), script::kStepFailedExitCode);
    EXPECT_EQ(err_.str(), "quillo-script: line 1: no menu item has this path\n");
    EXPECT_EQ(out_.str(), "");
    // A shot does not make the folders of its path; one that cannot be written fails the step like
    // a wrong menu path.
    EXPECT_EQ(Run("shot " + home_.Native("no/such/folder/x.png") + "\n"), script::kStepFailedExitCode);
}

TEST_F(QuilloScript, StepsAfterTheReaderEndedAreReported) {
    // The reader's result is kept as the return value: steps left over are reported on the error
    // stream but do not turn kIdOk into a failure.
    EXPECT_EQ(Run("menu Exit\ndump\n"), platform::kIdOk);
    EXPECT_EQ(err_.str(), "quillo-script: the reader ended before line 2; 1 step(s) did not run\n");
}

TEST_F(QuilloScript, AMessageBoxShowsInTheDumpAndTheEndOfTheScriptClosesItToo) {
    const std::string book = CopySample("russian-utf8.txt");
    // A UTF-8 book opened with CodePage=Auto brings up the box by itself, before the first step.
    // With no step to answer it, the end of the script has to close the box and then the reader.
    WriteConfig("File=" + book + "\r\nCodePage=Auto\r\n");
    EXPECT_EQ(Run("dump\n"), platform::kIdCancel);
    EXPECT_NE(out_.str().find("messagebox caption=\"\" text=\"UTF-8 text detected!"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("window kind=messagebox"), std::string::npos);
}

// A file dropped on the window is offered as one chosen with "Open...": a book the reader can
// convert is asked about, and Yes opens its text.
TEST_F(QuilloScript, ADroppedBookIsAskedAboutAndOpenedAsText) {
    const std::string book = CopySample("russian-utf8.txt");
    const std::string english = CopySample("english.txt");
    WriteConfig("File=" + english + "\r\n");
    // The first dump shows the question over the reader, F1 answers Yes as the left soft key, and
    // the second dump shows the book that was opened.
    EXPECT_EQ(Run("drop " + book + "\ndump\npress F1\ndump\n"), platform::kIdCancel);
    const std::string out = out_.str();
    const std::size_t question =
        out.find("messagebox caption=\"\" text=\"This is a UTF-8 text. Convert it to text and open that?\" "
                 "buttons=\"Yes\"|\"No\"");
    ASSERT_NE(question, std::string::npos) << out;
    // The search starts at the question, so the new book name is found only if it comes after it.
    EXPECT_NE(out.find("book=\"" + book + ".txt\"", question), std::string::npos) << out;
    // One byte a letter proves the conversion: in UTF-8 these three letters would take six bytes,
    // beginning with D0.
    EXPECT_EQ(ReadBytes(book + ".txt").substr(0, 3), "\xD1\xE5\xE2");  // "Сев" in cp1251
}

TEST_F(QuilloScript, AShotIsThePaintedScreen) {
    const std::string book = CopySample("english.txt");
    WriteConfig("File=" + book + "\r\nTextOrientation=2\r\n");
    const std::string png = home_.Native("page.png");
    ASSERT_EQ(Run("shot " + png + "\n"), platform::kIdCancel);
    const std::optional<platform::Bitmap> shot = platform::ReadPng(png);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 480);
    // The shot is taken in the window's upright frame even when the text is turned, so its size
    // stays 480 by 640 with TextOrientation=2.
    EXPECT_EQ(shot->Height(), 640);
    // Upside down: the status strip's grey edge lies at the top of the window, under the task bar.
    EXPECT_EQ(shot->Pixel(240, 26), platform::Rgb(197, 197, 197));
}

TEST_F(QuilloScript, MovingTheClockOnRepaintsTheStatusBarWithTheNewTime) {
    const std::string book = CopySample("english.txt");
    WriteConfig("File=" + book + "\r\n");
    const std::string moved = home_.Native("moved.png");
    const std::string direct = home_.Native("direct.png");
    // Two minutes pass: the ticks on the way repaint the status bar, which then shows 12:02 as
    // a start at that time does.
    ASSERT_EQ(Run("time 12:00:30\nclock +120000\nshot " + moved + "\n"), platform::kIdCancel);
    // 12:00:30 plus 120000 ms is 12:02:30, the time at which the second run starts, so the two
    // pictures have to match byte for byte.
    ASSERT_EQ(Run("time 12:02:30\nshot " + direct + "\n"), platform::kIdCancel);
    EXPECT_EQ(ReadBytes(moved), ReadBytes(direct));
    // Two empty files would also be equal, so the comparison counts only with something in them.
    EXPECT_FALSE(ReadBytes(moved).empty());
}

TEST_F(QuilloScript, ASecondScriptOnTheSameHomeWhileOneRunsIsTurnedAway) {
    std::filesystem::create_directories(Home());
    // The lock is taken in the test itself and held until the test ends, so the script finds the
    // home folder in use.
    platform::SingleInstanceLock held(platform::kInstanceName, Home());
    ASSERT_EQ(held.Status(), platform::InstanceStatus::kFirst);
    // The 0 sets this apart from both reader results, kIdOk and kIdCancel; no step runs and the
    // reason goes to the error stream.
    EXPECT_EQ(Run("dump\n"), 0);
    EXPECT_EQ(out_.str(), "");
    EXPECT_NE(err_.str().find("another reader runs with the home folder"), std::string::npos);
}

// ---- The program

class QuilloScriptProgram : public ::testing::Test {
protected:
    // The built program runs in the temporary folder, so names such as "h" or "steps.txt" in the
    // arguments are relative to it. The input text becomes its standard input.
    ProcessResult Run(const std::vector<std::string>& args, const std::string& input = {}) {
        return RunProgram(folder_.Root(), "", QUILLO_SCRIPT_PROGRAM, args, input);
    }
    TempFolder folder_;
};

TEST_F(QuilloScriptProgram, HelpDocumentsTheStepsAndTheDump) {
    const ProcessResult help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* part : {"--home DIR", "--wav FILE", "press KEY", "wait-speech", "shot FILE.png", "state pageStart=N",
                             "state speech=idle|speaking|paused", "state speakPosition=N",
                             "state line=I first=A last=B text=", "state status=", "messagebox caption="}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
}

TEST_F(QuilloScriptProgram, ReadsTheScriptFromStandardInputOrAFile) {
    WriteBytes(folder_.Native("steps.txt"), "menu Exit\n");
    // The exit status is the reader's result: 1 after the Exit item, and 2 below, where the script
    // simply ends.
    EXPECT_EQ(Run({"--home", "h1", "steps.txt"}).status, 1);
    const ProcessResult piped = Run({"--home", "h2"}, "dump\n");
    EXPECT_EQ(piped.status, 2);
    EXPECT_NE(piped.out.find("window kind=dialog id=103 title=\"Quillo\""), std::string::npos) << piped.out;
    // Nobody made the folder h2 beforehand; the program makes it and leaves its configuration
    // there.
    EXPECT_TRUE(std::filesystem::exists(folder_.Native("h2/quillo.cfg")));
}

TEST_F(QuilloScriptProgram, AScreenSizeFromTheCommandLineWinsOverTheConfiguration) {
    std::filesystem::create_directories(folder_.Native("h"));
    WriteBytes(folder_.Native("h/quillo.cfg"), "WindowSize=800x600\r\n");
    const std::string png = folder_.Native("big.png");
    // The configuration asks for 800x600, so a picture of 1200 by 1600 can only come from the
    // option.
    EXPECT_EQ(Run({"--home", "h", "--screen", "1200x1600"}, "shot " + png + "\n").status, 2);
    const std::optional<platform::Bitmap> shot = platform::ReadPng(png);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 1200);
    EXPECT_EQ(shot->Height(), 1600);
    // Without the option the configuration's size is taken.
    EXPECT_EQ(Run({"--home", "h"}, "shot " + png + "\n").status, 2);
    // The empty bitmap stands in for a file that cannot be read, so the width check fails and
    // nothing is read from an empty optional.
    EXPECT_EQ(platform::ReadPng(png).value_or(platform::Bitmap()).Width(), 1200);  // the size the last run kept
    // A zero size, no number at all, a side out of range and a missing height are all refused as
    // command-line mistakes.
    for (const char* bad : {"0x0", "abc", "99999x5", "1200"}) {
        const ProcessResult refused = Run({"--home", "h", "--screen", bad}, "dump\n");
        EXPECT_EQ(refused.status, 64) << bad;
        EXPECT_NE(refused.err.find("[--screen WxH]"), std::string::npos) << bad;
    }
}

TEST_F(QuilloScriptProgram, MistakesInTheCommandLineOrTheScriptGive64) {
    EXPECT_EQ(Run({}).status, 64);
    // A script file that cannot be found counts as a mistake in the command line, not as a failed
    // step.
    EXPECT_EQ(Run({"--home", "h", "missing.txt"}).status, 64);
    const ProcessResult bad = Run({"--home", "h"}, "dump\njump\n");
    EXPECT_EQ(bad.status, 64);
    EXPECT_EQ(bad.err, "quillo-script: line 2: unknown step 'jump'\n");
    EXPECT_FALSE(std::filesystem::exists(folder_.Native("h/quillo.cfg")));
}

}  // namespace
}  // namespace quillo::testing
