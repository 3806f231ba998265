/*
 * Checks the whole path between the configuration file on disk and Settings: LoadSettings reads
 * the file into a ConfigFile and the settings, and SaveSettings writes them back. The ConfigFile
 * has to be loaded first, even when no file exists, because that call gives it the path that
 * saving uses later. It also carries entries the settings do not know from load to save. Speech
 * joins through a binding that is called in the middle of loading and then gets the voice values
 * if it switched speech on. The last test checks how a window title is made from a path.
 */
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/ConfigFile.h"
#include "tests/app/TestFiles.h"
#include "text/CodePage.h"

namespace quillo {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

class SettingsFile : public ::testing::Test {
protected:
    // Writes the text as the configuration file and loads it. The fixture's ConfigFile stays
    // loaded, so a test can call SaveSettings straight after. With no binding, speech stays off
    // whatever the file says.
    LoadedSettings LoadFrom(const std::string& text, StartUpSpeechBinding* binding = nullptr) {
        WriteBytes(folder.Native("quillo.cfg"), text);
        return LoadSettings(settings, configFile, folder.Path("quillo.cfg"), binding);
    }

    TempFolder folder;
    Settings settings;
    ConfigFile configFile;
};

// The exact bytes of a first save. Entries stand in byte order of their names, so MRU comes before
// Margins, and lines end in CR LF. In ColorPresets, \x02 divides a name and its two colours and
// \x01 divides presets; the first colour is the background, as the Default preset repeats
// BackColor and TextColor. There is no File line, since no book was open.
const char kDefaultFile[] =
    "BackColor=16777215\r\n"
    "Buttons=None,None,None,None,None,None,None,None,None,None,None,None,None,None,None,None,None,\r\n"
    "CodePage=Win\r\n"
    "ColorPreset=Default\r\n"
    // A new configuration comes with the four standard presets.
    "ColorPresets=Default\x02" "16777215\x02" "0\x01" "Sepia\x02" "14216436\x02" "3556955\x01"
    "Night\x02" "1184274\x02" "13487565\x01" "High contrast\x02" "0\x02" "16777215\r\n"
    "Find=\x01" "0\x01" "0\r\n"
    "Font=-21,0,0,0,0,DejaVu Sans\r\n"
    "MRU=\r\n"
    "Margins=Auto\r\n"
    "Pitch=0\r\n"
    "Rate=0\r\n"
    "ReadAlong=1\r\n"
    "SpeakInterface=0\r\n"
    "StatusParams=11111\r\n"
    "TextColor=0\r\n"
    "TextOrientation=0\r\n"
    "TextParams=1110\r\n"
    "UseTTS=0\r\n"
    "Voice=\r\n"
    "Volume=10\r\n"
    "WindowSize=480x640\r\n";

TEST_F(SettingsFile, WithoutAFileEverythingIsDefaultAndExitWritesTheDefaults) {
    const LoadedSettings loaded = LoadSettings(settings, configFile, folder.Path("quillo.cfg"));
    EXPECT_EQ(settings, Settings());
    EXPECT_EQ(loaded.bookPath, u"");
    EXPECT_EQ(loaded.windowTitle, u"Quillo");

    ASSERT_TRUE(SaveSettings(settings, configFile, u""));
    EXPECT_EQ(ReadBytes(folder.Native("quillo.cfg")), kDefaultFile);
}

TEST_F(SettingsFile, DefaultsMatchTheTable) {
    const Settings d;
    EXPECT_EQ(d.textFont, platform::StockSystemFont());
    EXPECT_EQ(d.textColor, 0x000000u);
    EXPECT_EQ(d.backColor, 0xFFFFFFu);
    EXPECT_EQ(d.colorPreset, "Default");
    EXPECT_TRUE(d.hyphenate && d.justify && d.smartText);
    EXPECT_TRUE(d.showPane && d.showProgress && d.showTime && d.showBattery);
    EXPECT_EQ(d.pagesMode, 1);
    EXPECT_EQ(d.orientation, 0);
    EXPECT_EQ(d.keyMap, MakeDefaultKeyMap());
    EXPECT_FALSE(d.useSpeech);
    EXPECT_EQ(d.volume, 10);
    EXPECT_EQ(d.codePage, kWin);
    EXPECT_EQ(d.windowSize, (WindowSize{480, 640}));
}

TEST_F(SettingsFile, EverySettingRoundTrips) {
    // The book has to exist on disk, because loading drops the path of a missing one.
    WriteBytes(folder.Native("war.txt"), "book");
    // Speech is left at its default: the load below has no binding, so useSpeech and voice could
    // not come back.
    Settings changed;
    changed.textFont = platform::StockSystemFont();
    changed.textFont.height = -21;
    changed.textFont.italic = true;
    changed.textFont.weight = 700;
    changed.textFont.underline = true;
    changed.textFont.quality = platform::LogFont::kClearTypeQuality;
    changed.textFont.faceName = u"PT Serif";
    changed.textColor = 0x102030;
    changed.backColor = 0x00C0FFEE;
    changed.colorPreset = "Night";
    // Not in the form of the default file, and still expected back unchanged: the presets travel
    // as plain text.
    changed.colorPresets = "Night,0,16777215;Sepia,1,2;";
    changed.hyphenate = false;
    changed.justify = false;
    changed.smartText = false;
    changed.textFlag4 = true;
    changed.orientation = 3;
    changed.showPane = false;
    changed.showProgress = false;
    changed.showTime = false;
    changed.pagesMode = 2;
    changed.showBattery = false;
    changed.keyMap[0].actionName = u"Next page";
    changed.keyMap[16].actionName = u"Lock";
    changed.findText = "\xF7\xF2\xEE-\xF2\xEE";
    changed.findReverse = true;
    changed.findCaseSensitive = true;
    changed.recentFiles = {u"/books/война.txt", u"/books/b.txt"};
    changed.rate = -10;
    changed.pitch = 7;
    changed.volume = 3;
    changed.codePage = kKoi8r;
    changed.windowSize = {1024, 700};

    configFile.Load(folder.Path("quillo.cfg"));
    ASSERT_TRUE(SaveSettings(changed, configFile, folder.Path("war.txt")));
    // A second ConfigFile, so that the values can only come from the disk.
    ConfigFile reloadedFile;
    const LoadedSettings loaded = LoadSettings(settings, reloadedFile, folder.Path("quillo.cfg"));
    EXPECT_EQ(settings, changed);
    EXPECT_EQ(loaded.bookPath, folder.Path("war.txt"));
    EXPECT_EQ(loaded.windowTitle, u"war.txt");
}

TEST_F(SettingsFile, HandWrittenValuesWithSpacesAreRead) {
    // Blanks round names and values are trimmed, and the line starting with # sets nothing, so
    // TextColor is 65280.
    LoadFrom("  BackColor  =  255  \n# TextColor=1\nTextColor=65280\n");
    EXPECT_EQ(settings.backColor, 255u);
    EXPECT_EQ(settings.textColor, 65280u);
}

// One row of the parameterised test. The check is a plain function pointer, so the lambdas in the
// table must not capture anything.
struct LoadCase {
    const char* name;
    std::string file;
    void (*check)(const Settings&);
    // GoogleTest finds this by its name and prints the case name, which stays readable where the
    // file text holds control bytes.
    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SettingsValues : public SettingsFile, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SettingsValues, LoadAsExpected) {
    LoadFrom(GetParam().file);
    GetParam().check(settings);
}

// The lambda at the end turns the name of a case into part of the test name, so names must be
// unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Edges, SettingsValues,
    ::testing::Values(
        LoadCase{"ThreeCharacterTextParamsIgnored", "TextParams=000\n",
                 [](const Settings& s) { EXPECT_TRUE(s.hyphenate && s.justify && s.smartText); }},
        LoadCase{"StatusParamsWithThreeKeepsPagesMode", "StatusParams=00030\n",
                 [](const Settings& s) {
                     EXPECT_FALSE(s.showPane || s.showProgress || s.showTime || s.showBattery);
                     EXPECT_EQ(s.pagesMode, 1);
                 }},
        LoadCase{"LowerCaseCodePageIsUnknown", "CodePage=koi8r\n",
                 [](const Settings& s) {
                     EXPECT_EQ(s.codePage, kUnknownCodePage);
                 }},
        LoadCase{"FixedCodePage", "CodePage=DOS\n", [](const Settings& s) { EXPECT_EQ(s.codePage, kDos); }},
        LoadCase{"AutoCodePage", "CodePage=Auto\n", [](const Settings& s) { EXPECT_EQ(s.codePage, kAuto); }},
        LoadCase{"TwelveRecentFiles",
                 "MRU=/1;/2;/3;/4;/5;/6;/7;/8;/9;/10;/11;/12;\n",
                 [](const Settings& s) {
                     ASSERT_EQ(s.recentFiles.size(), 12u);
                     EXPECT_EQ(s.recentFiles.front(), u"/1");
                     EXPECT_EQ(s.recentFiles.back(), u"/12");
                 }},
        LoadCase{"FindHoldingEqualsIsKept", "Find=a=b\x01" "1\x01" "1\n",
                 [](const Settings& s) {
                     // The line is split at its first equals sign, so later ones belong to the
                     // value.
                     EXPECT_EQ(s.findText, "a=b");
                     EXPECT_TRUE(s.findReverse);
                 }},
        LoadCase{"RecentPathHoldingEqualsKeepsTheList", "MRU=/books/a=b.txt;/books/c.txt;\n",
                 [](const Settings& s) {
                     EXPECT_EQ(s.recentFiles, (std::vector<std::u16string>{u"/books/a=b.txt", u"/books/c.txt"}));
                 }},
        LoadCase{"FindTrimmed", "Find=  two words \x01" "0\x01" "1\n",
                 [](const Settings& s) {
                     EXPECT_EQ(s.findText, "two words");
                     EXPECT_TRUE(s.findCaseSensitive);
                 }},
        LoadCase{"RateOf300Gives44", "Rate=300\nPitch=-3\nVolume=300\n",
                 [](const Settings& s) {
                     EXPECT_EQ(s.rate, 44);
                     EXPECT_EQ(s.pitch, -3);
                     EXPECT_EQ(s.volume, 44);
                 }},
        LoadCase{"NegativeVolumeIsItsByte", "Volume=-56\n", [](const Settings& s) { EXPECT_EQ(s.volume, 200); }},
        LoadCase{"OrientationOutOfRangeKept", "TextOrientation=7\n",
                 [](const Settings& s) { EXPECT_EQ(s.orientation, 7); }},
        LoadCase{"NumbersThatAreNotNumbersReadZero", "BackColor=white\n",
                 [](const Settings& s) { EXPECT_EQ(s.backColor, 0u); }},
        LoadCase{"MalformedFontGivesTheStockFont", "Font=big\n",
                 [](const Settings& s) { EXPECT_EQ(s.textFont, platform::StockSystemFont()); }},
        LoadCase{"ButtonsWithSixteenNamesIgnored",
                 "Buttons=Exit,Exit,Exit,Exit,Exit,Exit,Exit,Exit,Exit,Exit,Exit,Exit,Exit,Exit,Exit,Exit,\n",
                 [](const Settings& s) { EXPECT_EQ(s.keyMap, MakeDefaultKeyMap()); }},
        LoadCase{"SpeechStaysOffWithoutABinding", "UseTTS=1\nVoice=Anna\n",
                 [](const Settings& s) {
                     EXPECT_FALSE(s.useSpeech);
                     EXPECT_EQ(s.voice, "");
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFile, UnknownCodePageIsWrittenBackAsSuch) {
    LoadFrom("CodePage=koi8r\n");
    ASSERT_TRUE(SaveSettings(settings, configFile, u""));
    ConfigFile reloaded;
    reloaded.Load(folder.Path("quillo.cfg"));
    // The settings hold only that the name was unknown, so the text koi8r is not kept.
    EXPECT_EQ(reloaded.GetText("CodePage"), "UnknownCodePage");
}

TEST_F(SettingsFile, VolumeAbove127IsWrittenNegative) {
    // The volume goes out as a signed byte: 200 - 256 = -56. Loading -56 gives 200 again.
    settings.volume = 200;
    settings.rate = -5;
    configFile.Load(folder.Path("quillo.cfg"));
    ASSERT_TRUE(SaveSettings(settings, configFile, u""));
    EXPECT_EQ(configFile.GetText("Volume"), "-56");
    EXPECT_EQ(configFile.GetText("Rate"), "-5");
}

TEST_F(SettingsFile, AMissingBookIsDroppedButItsEntryKept) {
    // Three lines with three fates: File stays in the ConfigFile although the book is not there,
    // the unknown Zoom entry is carried along, and the comment is gone after saving.
    const LoadedSettings loaded = LoadFrom("File=/nowhere/gone.txt\nZoom=3\n# note\n");
    EXPECT_EQ(loaded.bookPath, u"");
    EXPECT_EQ(loaded.windowTitle, u"Quillo");

    // An empty book path leaves the File entry as it is; only an open book writes over it.
    ASSERT_TRUE(SaveSettings(settings, configFile, u""));
    ConfigFile reloaded;
    reloaded.Load(folder.Path("quillo.cfg"));
    EXPECT_EQ(reloaded.GetText("File"), "/nowhere/gone.txt");
    EXPECT_EQ(reloaded.GetText("Zoom"), "3");
    EXPECT_EQ(ReadBytes(folder.Native("quillo.cfg")).find("note"), std::string::npos);

    // Once a book is open at exit, it replaces the entry.
    ASSERT_TRUE(SaveSettings(settings, configFile, u"/books/new.txt"));
    reloaded.Load(folder.Path("quillo.cfg"));
    EXPECT_EQ(reloaded.GetText("File"), "/books/new.txt");
}

TEST_F(SettingsFile, RecentFilesAreEmptiedBeforeReading) {
    // The file loaded next has no MRU line, so the list is emptied by the load itself and not by a
    // value.
    settings.recentFiles = {u"/stale.txt"};
    LoadFrom("BackColor=1\n");
    EXPECT_TRUE(settings.recentFiles.empty());
}

TEST_F(SettingsFile, AFileNameCp1251LacksComesBackWhole) {
    // Once stored with spaces for the letters cp1251 lacks, which named another file; now kept
    // as a file URI of the name's bytes, beside a name cp1251 carries, which is written as before.
    settings.recentFiles = {u"/books/\u4E2D\u6587.txt", u"/books/\u041A.txt"};
    configFile.Load(folder.Path("quillo.cfg"));
    ASSERT_TRUE(SaveSettings(settings, configFile, u"/books/\u4E2D\u6587.txt"));
    const std::string text = ReadBytes(folder.Native("quillo.cfg"));
    // The File entry takes the same URI form as the list. %E4%B8%AD and %E6%96%87 are the UTF-8
    // bytes of the two characters; \xCA is the one byte cp1251 has for U+041A.
    EXPECT_NE(text.find("File=file:///books/%E4%B8%AD%E6%96%87.txt\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("MRU=file:///books/%E4%B8%AD%E6%96%87.txt;/books/\xCA.txt;\r\n"), std::string::npos) << text;
    Settings reloaded;
    ConfigFile reloadedFile;
    LoadSettings(reloaded, reloadedFile, folder.Path("quillo.cfg"));
    EXPECT_EQ(reloaded.recentFiles, settings.recentFiles);
}

TEST_F(SettingsFile, AFailedSaveReportsFalseAndKeepsTheOldFile) {
    LoadFrom("Voice=Anna\n");
    // Saving goes through quillo.cfg.tmp. A folder of that name with something in it can be
    // neither opened as a file nor replaced by one, so the save stops before quillo.cfg is
    // touched.
    std::filesystem::create_directories(folder.Root() / "quillo.cfg.tmp" / "x");
    settings.backColor = 1;
    EXPECT_FALSE(SaveSettings(settings, configFile, u""));
    EXPECT_EQ(ReadBytes(folder.Native("quillo.cfg")), "Voice=Anna\n");
}

// Records what the speech binding saw, to check that it runs at its place in the order.
class RecordingBinding : public StartUpSpeechBinding {
public:
    // Called from within LoadSettings, so the values noted here are those already read at that
    // point.
    void Bind(const ConfigFile& configFile, Settings& settings) override {
        ++bindCalls;
        recentFilesAtBind = settings.recentFiles.size();
        codePageAtBind = settings.codePage;
        rateAtBind = settings.rate;
        // Speech is switched on only if the file asks for it and the binding accepts; the load
        // decides by this flag whether to call ApplyVoiceParameters.
        if (configFile.GetText("UseTTS") == "1" && acceptVoice) {
            settings.useSpeech = true;
            settings.voice = configFile.GetText("Voice").value_or("first");
        }
        settings.rate = 99;  // the file's value must come after the binding
    }
    void ApplyVoiceParameters(const Settings& settings) override {
        ++applyCalls;
        applied = {settings.rate, settings.pitch, static_cast<int>(settings.volume)};
    }

    bool acceptVoice = true;
    int bindCalls = 0;
    int applyCalls = 0;
    std::size_t recentFilesAtBind = 0;
    // Neither the default kWin nor the kDos of the test's file, so a Bind that did not run would
    // show.
    CodePage codePageAtBind = kAuto;
    std::int8_t rateAtBind = 0;
    std::vector<int> applied;
};

TEST_F(SettingsFile, SpeechIsBoundAfterTheRecentFilesAndBeforeTheCodePage) {
    RecordingBinding binding;
    LoadFrom("MRU=/a;/b;\nCodePage=DOS\nUseTTS=1\nVoice=Anna\nRate=-3\nPitch=2\nVolume=300\n", &binding);
    EXPECT_EQ(binding.bindCalls, 1);
    EXPECT_EQ(binding.recentFilesAtBind, 2u);
    EXPECT_EQ(binding.codePageAtBind, kWin);
    EXPECT_EQ(binding.applyCalls, 1);
    // The file's -3 has replaced the 99 set in Bind, and 300 is cut to 44 before the values are
    // handed on.
    EXPECT_EQ(binding.applied, (std::vector<int>{-3, 2, 44}));
    EXPECT_TRUE(settings.useSpeech);
    EXPECT_EQ(settings.voice, "Anna");
    EXPECT_EQ(settings.codePage, kDos);
}

TEST_F(SettingsFile, VoiceParametersAreReadButNotHandedOnWhenSpeechStaysOff) {
    RecordingBinding binding;
    binding.acceptVoice = false;
    LoadFrom("UseTTS=1\nRate=5\n", &binding);
    EXPECT_EQ(binding.bindCalls, 1);
    EXPECT_EQ(binding.applyCalls, 0);
    EXPECT_EQ(settings.rate, 5);
    EXPECT_FALSE(settings.useSpeech);
}

TEST_F(SettingsFile, OnlyTheTextOneTurnsTheSpeakingInterfaceOn) {
    const struct {
        const char* file;
        bool on;
    } cases[] = {{"SpeakInterface=1\n", true}, {"SpeakInterface=0\n", false}, {"SpeakInterface=yes\n", false},
                 {"SpeakInterface=01\n", false}, {"SpeakInterface=\n", false}, {"", false}};
    for (const auto& c : cases) {
        // Each row starts afresh, so the value of the row before cannot pass for the result.
        settings = Settings();
        LoadFrom(c.file);
        EXPECT_EQ(settings.speakInterface, c.on) << c.file;
        ASSERT_TRUE(SaveSettings(settings, configFile, u""));
        // Saving writes 1 or 0 whatever the file said, so yes comes out as 0 and a missing line is
        // added.
        EXPECT_NE(ReadBytes(folder.Native("quillo.cfg")).find(c.on ? "SpeakInterface=1\r\n" : "SpeakInterface=0\r\n"),
                  std::string::npos)
            << c.file;
    }
}

TEST_F(SettingsFile, AHandWrittenFileLoadsAndSavesAsExpected) {
    const std::string fixtures = QUILLO_FIXTURES_DIR "/app/";
    LoadFrom(ReadBytes(fixtures + "handwritten.cfg"));
    EXPECT_EQ(settings.backColor, 255u);
    EXPECT_EQ(settings.textFont.faceName, u"PT Sans");
    EXPECT_EQ(settings.textFont.weight, 700);
    // Row 10 is the * key, after the ten digits; row 16 is Action.
    EXPECT_EQ(settings.keyMap[10].actionName, u"Speak");
    EXPECT_EQ(settings.keyMap[16].actionName, u"Full-screen");
    EXPECT_FALSE(settings.justify);
    EXPECT_FALSE(settings.showTime);
    EXPECT_EQ(settings.pagesMode, 2);
    EXPECT_FALSE(settings.showBattery);
    EXPECT_EQ(settings.orientation, 1);
    EXPECT_EQ(settings.findText, "war");
    EXPECT_TRUE(settings.findReverse);
    EXPECT_EQ(settings.recentFiles, (std::vector<std::u16string>{u"/books/a.txt", u"/books/b.txt"}));
    EXPECT_EQ(settings.codePage, kKoi8r);
    EXPECT_EQ(settings.rate, 44);
    EXPECT_EQ(settings.pitch, 0);  // "Pitch==2" holds the value "=2", which reads as no number
    EXPECT_EQ(settings.volume, 7);
    EXPECT_EQ(settings.windowSize, (WindowSize{800, 600}));
    EXPECT_EQ(settings.margins, 20);

    ASSERT_TRUE(SaveSettings(settings, configFile, u""));
    EXPECT_EQ(ReadBytes(folder.Native("quillo.cfg")), ReadBytes(fixtures + "handwritten-saved.cfg"));
}

TEST(LastPathComponent, TakesTheTrimmedLastPiece) {
    // The path is split at slashes, pieces are trimmed and blank ones dropped, and the last one
    // left is taken. The fifth path has the pieces books and a blank with a tab, so books is left.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"/home/anna/war.txt", u"war.txt"},
        {u"notes", u"notes"},
        {u"/books/dir/", u"dir"},
        {u"/books/  spaced name  ", u"spaced name"},
        {u"/books/ \t/", u"books"},
        {u"", u""},
        {u"///", u""},
        {u"C:\\books\\a.txt", u"C:\\books\\a.txt"},  // a backslash is an ordinary character here
    };
    for (const auto& [path, last] : cases) EXPECT_EQ(LastPathComponent(path), last);
    EXPECT_EQ(WindowTitleFor(u"/books/a.txt"), u"a.txt");
    // With no piece left, the title falls back to the program's name.
    EXPECT_EQ(WindowTitleFor(u" / "), u"Quillo");
}

}  // namespace
}  // namespace quillo
