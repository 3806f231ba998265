/*
 * Checks the codecs that turn single settings into the short texts of the configuration file and
 * back, and the arithmetic for margins in pixels and for voice values held in eight bits. On a
 * wrong shape, ParseFont returns the stock font, ParseWindowSize and ParseMargins return nothing,
 * and the parsers that fill a key map or a Settings return false and leave it as it was. No state
 * passes between the tests.
 */
#include "settings/SettingsCodecs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillo {
namespace {

using platform::LogFont;

// The stock font with four fields changed, all of them among those the text form carries, so a
// parsed value can equal it in full.
LogFont BoldTahoma() {
    LogFont font = platform::StockSystemFont();
    font.height = -13;
    font.faceName = u"Tahoma";
    font.weight = 700;
    font.quality = LogFont::kClearTypeQuality;
    return font;
}

TEST(FontCodec, FormatsTheSixFields) {
    // The order is height, italic, bold, underline, ClearType, face name.
    EXPECT_EQ(FormatFont(BoldTahoma()), "-13,0,1,0,1,Tahoma");
    EXPECT_EQ(FormatFont(platform::StockSystemFont()), "-21,0,0,0,0,DejaVu Sans");

    LogFont other = platform::StockSystemFont();
    other.height = 20;
    other.italic = true;
    other.underline = true;
    other.weight = 600;       // only exactly 700 is bold
    other.quality = 3;        // any quality but the default counts as ClearType
    other.escapement = 900;   // the rotation is not stored
    other.faceName = u"Шрифт";
    EXPECT_EQ(FormatFont(other), "20,1,0,1,1,\xD8\xF0\xE8\xF4\xF2");
}

TEST(FontCodec, ParsesWhatItFormats) {
    const LogFont parsed = ParseFont("-13,0,1,0,1,Tahoma");
    EXPECT_EQ(parsed, BoldTahoma());
}

// A text and the font fields it must give. Weight is 700 or 400 and quality 5 or 0, because the
// text holds a single flag for each.
struct FontCase {
    const char* value;
    std::int32_t height;
    bool italic;
    std::int32_t weight;
    bool underline;
    std::uint8_t quality;
    std::u16string face;
};

TEST(FontCodec, ParsesGoodAndMalformedValues) {
    const std::u16string stock = platform::StockSystemFont().faceName;
    const std::int32_t stockHeight = platform::StockSystemFont().height;
    // Pieces are trimmed and empty ones dropped before counting, and exactly six must remain:
    // -13,,0,2,0,0,Tahoma splits into seven, loses the empty one and passes with six.
    const FontCase cases[] = {
        {" -20 , 1 , 1 , 1 , 1 , Times New Roman ", -20, true, 700, true, 5, u"Times New Roman"},
        {"-13,,0,2,0,0,Tahoma", -13, false, 400, false, 0, u"Tahoma"},  // empty piece dropped; "2" is not bold
        {"abc,0,0,0,0,Tahoma", 0, false, 400, false, 0, u"Tahoma"},     // a height that is no number reads 0
        {"-13,0,1,0,1", stockHeight, false, 400, false, 0, stock},      // five pieces: the stock font
        {"-13,0,1,0,1,Tahoma,x", stockHeight, false, 400, false, 0, stock},  // seven pieces
        {"-13,0,1,0,1,Tahoma,", -13, false, 700, false, 5, u"Tahoma"},  // a trailing comma leaves six
        {"", stockHeight, false, 400, false, 0, stock},
        {"-13,0,0,0,0,Arial, Bold", stockHeight, false, 400, false, 0, stock},  // a comma in the face name
    };
    for (const FontCase& c : cases) {
        const LogFont font = ParseFont(c.value);
        EXPECT_EQ(font.height, c.height) << c.value;
        EXPECT_EQ(font.italic, c.italic) << c.value;
        EXPECT_EQ(font.weight, c.weight) << c.value;
        EXPECT_EQ(font.underline, c.underline) << c.value;
        EXPECT_EQ(font.quality, c.quality) << c.value;
        EXPECT_EQ(font.faceName, c.face) << c.value;
        EXPECT_EQ(font.escapement, 0) << c.value;
    }
}

TEST(FontCodec, BringsTheHeightIntoASaneRange) {
    // The limits are -1000 and 1000. The first two rows do not fit 32 bits and must end at the
    // limit on their own side and not wrap; -2147483648 has no positive counterpart in 32 bits, so
    // taking its absolute value first would go wrong.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"-99999999999", -1000}, {"99999999999", 1000}, {"-2147483648", -1000}, {"-1001", -1000},
        {"1001", 1000},          {"-1000", -1000},      {"1000", 1000},         {"-13", -13},
        {"0", 0},                {"7", 7}};
    for (const auto& [height, expected] : cases) {
        EXPECT_EQ(ParseFont(std::string(height) + ",0,0,0,0,Tahoma").height, expected) << height;
    }
}

TEST(FontCodec, CutsTheFaceNameTo31Characters) {
    const std::string longName(40, 'F');
    EXPECT_EQ(ParseFont("-13,0,0,0,0," + longName).faceName, std::u16string(31, u'F'));
    // A cut that leaves a blank at the end drops it, as the next load would.
    EXPECT_EQ(ParseFont("-13,0,0,0,0," + std::string(30, 'F') + " G").faceName, std::u16string(30, u'F'));
}

TEST(WindowSizeCodec, ReadsSizesTheScreenTakesAndIgnoresTheRest) {
    struct Case {
        const char* value;
        std::optional<WindowSize> size;
    };
    // Width runs from 240 to 8192 and height from 320 to 8192. The form is strict: digits, one
    // small x, digits, with no sign and no blanks; leading zeros are accepted.
    const Case cases[] = {
        {"480x640", WindowSize{480, 640}},
        {"1200x1600", WindowSize{1200, 1600}},
        {"240x320", WindowSize{240, 320}},      // the smallest screen
        {"8192x8192", WindowSize{8192, 8192}},  // the largest
        {"0480x0640", WindowSize{480, 640}},
        {"0x0", std::nullopt},
        {"abc", std::nullopt},
        {"99999x5", std::nullopt},
        {"239x640", std::nullopt},
        {"480x319", std::nullopt},
        {"8193x600", std::nullopt},
        {"-480x640", std::nullopt},
        {"480x-640", std::nullopt},
        {"480X640", std::nullopt},
        {"480x640x2", std::nullopt},
        {"480 x 640", std::nullopt},
        {"480x", std::nullopt},
        {"x640", std::nullopt},
        {"", std::nullopt},
        {"4294967776x640", std::nullopt},  // 2^32 + 480 must not wrap round to 480
    };
    for (const Case& c : cases) EXPECT_EQ(ParseWindowSize(c.value), c.size) << c.value;
    EXPECT_EQ(FormatWindowSize({1024, 768}), "1024x768");
    // The inner parentheses are needed: the preprocessor would take the comma within the braces as
    // one between macro arguments.
    EXPECT_EQ(ParseWindowSize(FormatWindowSize({1024, 768})), (WindowSize{1024, 768}));
}

TEST(KeyMapCodec, FormatsEveryActionFollowedByAComma) {
    KeyMap keyMap = MakeDefaultKeyMap();
    std::string allNone;
    for (int i = 0; i < 17; ++i) allNone += "None,";
    EXPECT_EQ(FormatKeyMap(keyMap), allNone);

    keyMap[0].actionName = u"Next page";
    keyMap[16].actionName = u"Lock";
    const std::string value = FormatKeyMap(keyMap);
    EXPECT_EQ(value.substr(0, 15), "Next page,None,");
    EXPECT_EQ(value.substr(value.size() - 10), "None,Lock,");
}

TEST(KeyMapCodec, AppliesOnlySeventeenNames) {
    KeyMap source = MakeDefaultKeyMap();
    source[3].actionName = u"Speak";
    source[12].actionName = u"Jump around";  // unknown names are kept as they are
    // Starts from the default map because the text has no key codes or key names; the parser
    // changes only the action names.
    KeyMap parsed = MakeDefaultKeyMap();
    EXPECT_TRUE(ParseKeyMap(FormatKeyMap(source), parsed));
    EXPECT_EQ(parsed, source);

    std::string sixteen;
    for (int i = 0; i < 16; ++i) sixteen += "Exit,";
    // One map goes through the three rejected texts of sixteen, eighteen and sixteen names, so a
    // partial write would show in the comparison below.
    KeyMap unchanged = MakeDefaultKeyMap();
    EXPECT_FALSE(ParseKeyMap(sixteen, unchanged));
    EXPECT_FALSE(ParseKeyMap(sixteen + "Exit,Exit,", unchanged));
    EXPECT_FALSE(ParseKeyMap(sixteen + " , ", unchanged));  // an empty piece does not count
    EXPECT_EQ(unchanged, MakeDefaultKeyMap());

    KeyMap trimmed = MakeDefaultKeyMap();
    EXPECT_TRUE(ParseKeyMap(sixteen + "  Stop  ", trimmed));
    EXPECT_EQ(trimmed[16].actionName, u"Stop");
    EXPECT_EQ(trimmed[16].virtualKey, 13);
}

TEST(TextParamsCodec, FourFlagsInOrder) {
    Settings settings;
    EXPECT_EQ(FormatTextParams(settings).substr(0, 3), "111");
    settings.hyphenate = false;
    settings.smartText = false;
    settings.textFlag4 = true;
    EXPECT_EQ(FormatTextParams(settings), "0101");

    // Four characters are required, and only 1 means on: in the third value x, 2 and the blank
    // read as off, and the blank counts towards the length.
    const std::pair<const char*, std::array<bool, 4>> good[] = {
        {"1010", {true, false, true, false}}, {"0001", {false, false, false, true}}, {"1x2 ", {true, false, false, false}}};
    for (const auto& [value, flags] : good) {
        Settings parsed;
        EXPECT_TRUE(ParseTextParams(value, parsed));
        EXPECT_EQ((std::array<bool, 4>{parsed.hyphenate, parsed.justify, parsed.smartText, parsed.textFlag4}), flags)
            << value;
    }
    for (const char* bad : {"111", "00000", ""}) {
        Settings parsed;
        // With the other three on by default, this makes all four flags true, so a flag cleared by
        // a rejected text would show.
        parsed.textFlag4 = true;
        EXPECT_FALSE(ParseTextParams(bad, parsed)) << bad;
        EXPECT_TRUE(parsed.hyphenate && parsed.justify && parsed.smartText && parsed.textFlag4) << bad;
    }
}

TEST(StatusParamsCodec, FiveCharactersWithThePagesDigit) {
    Settings settings;
    EXPECT_EQ(FormatStatusParams(settings), "11111");
    settings.showProgress = false;
    settings.pagesMode = 2;
    settings.showBattery = false;
    // Pane 1, progress 0, time 1, pages 2, battery 0; the fourth character is a digit, the others
    // are flags.
    EXPECT_EQ(FormatStatusParams(settings), "10120");

    struct Case {
        const char* value;
        bool applied;
        bool pane, progress, time;
        std::int32_t pages;
        bool battery;
    };
    // Pages takes 0 to 2; 3 and x leave it at the default 1 while the other four characters still
    // apply. A length other than five changes nothing.
    const Case cases[] = {
        {"00000", true, false, false, false, 0, false},
        {"10121", true, true, false, true, 2, true},
        {"00030", true, false, false, false, 1, false},  // '3' sets the flags, keeps pagesMode
        {"111x1", true, true, true, true, 1, true},
        {"1111", false, true, true, true, 1, true},
        {"111111", false, true, true, true, 1, true},
    };
    for (const Case& c : cases) {
        Settings parsed;
        EXPECT_EQ(ParseStatusParams(c.value, parsed), c.applied) << c.value;
        EXPECT_EQ(parsed.showPane, c.pane) << c.value;
        EXPECT_EQ(parsed.showProgress, c.progress) << c.value;
        EXPECT_EQ(parsed.showTime, c.time) << c.value;
        EXPECT_EQ(parsed.pagesMode, c.pages) << c.value;
        EXPECT_EQ(parsed.showBattery, c.battery) << c.value;
    }
}

TEST(FindCodec, TextAndTwoFlagsSeparatedByByteOne) {
    Settings settings;
    settings.findText = "\xEC\xE8\xF0 x";
    settings.findReverse = true;
    // The literal is split after each \x01 because a hex escape takes in the hex digits that
    // follow it.
    EXPECT_EQ(FormatFind(settings), "\xEC\xE8\xF0 x\x01" "1\x01" "0");

    Settings parsed;
    EXPECT_TRUE(ParseFind(FormatFind(settings), parsed));
    EXPECT_EQ(parsed.findText, settings.findText);
    EXPECT_TRUE(parsed.findReverse);
    EXPECT_FALSE(parsed.findCaseSensitive);
}

TEST(FindCodec, ShapesThatAreNotThreePiecesChangeNothing) {
    struct Case {
        const char* value;
        bool applied;
        const char* text;
        bool reverse, caseSensitive;
    };
    // Empty pieces are dropped before counting, so a text that starts with the separator has two
    // pieces and is refused. A flag is on only for 1: yes and 2 read as off.
    const Case cases[] = {
        {"  padded  \x01" "0\x01" "1", true, "padded", false, true},  // spaces of the text are lost
        {"\x01" "1\x01" "1", false, "", false, false},               // an empty text leaves two pieces
        {"a\x01" "1", false, "", false, false},
        {"a\x01" "1\x01" "1\x01" "1", false, "", false, false},
        {"a\x01" "yes\x01" "2", true, "a", false, false},
    };
    for (const Case& c : cases) {
        Settings parsed;
        EXPECT_EQ(ParseFind(c.value, parsed), c.applied);
        EXPECT_EQ(parsed.findText, c.text);
        EXPECT_EQ(parsed.findReverse, c.reverse);
        EXPECT_EQ(parsed.findCaseSensitive, c.caseSensitive);
    }
}

TEST(RecentFilesCodec, EveryPathFollowedBySemicolon) {
    EXPECT_EQ(FormatRecentFiles({}), "");
    EXPECT_EQ(FormatRecentFiles({u"/a/b.txt", u"/c.txt"}), "/a/b.txt;/c.txt;");
    EXPECT_EQ(ParseRecentFiles(" /a/b.txt ; ;/c.txt;"), (std::vector<std::u16string>{u"/a/b.txt", u"/c.txt"}));
    // A Cyrillic name is kept in the working encoding, as it always was.
    EXPECT_EQ(FormatRecentFiles({u"/Книги/а.txt"}), "/\xCA\xED\xE8\xE3\xE8/\xE0.txt;");

    std::vector<std::u16string> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back(u"/books/" + std::u16string(1, char16_t(u'a' + i)) + u".txt");
    EXPECT_EQ(ParseRecentFiles(FormatRecentFiles(twelve)), twelve);
}

TEST(RecentFilesCodec, NamesTheWorkingEncodingCannotCarryComeBackWhole) {
    // A path goes out as a file URI when the plain form would lose something: a semicolon would
    // split the list, a blank at either end would be trimmed, and some characters do not exist in
    // the working encoding. The lone surrogate 0xDCFF stands for the raw byte FF. Once a path is a
    // URI, its Cyrillic letters are escaped as UTF-8 too.
    const std::vector<std::u16string> paths = {
        u"/a;b.txt", u"/café.txt", u"/n\xDCFF.txt", u"/end .txt ", u" /lead", u"/Книги/日本.txt", u"/plain.txt",
    };
    const NarrowString value = FormatRecentFiles(paths);
    EXPECT_EQ(value,
              "file:///a%3Bb.txt;file:///caf%C3%A9.txt;file:///n%FF.txt;file:///end%20.txt%20;file://%20/lead;"
              "file:///%D0%9A%D0%BD%D0%B8%D0%B3%D0%B8/%E6%97%A5%E6%9C%AC.txt;/plain.txt;");
    EXPECT_EQ(ParseRecentFiles(value), paths);
}

TEST(MarginsCodec, ReadsAutoOrPlainPixelsAndIgnoresTheRest) {
    // The word is matched without regard to case. Numbers are digits alone, from 0 to 999, and the
    // text is not trimmed, so a leading blank refuses it.
    const struct {
        const char* value;
        std::optional<std::int32_t> margins;
    } cases[] = {
        {"Auto", kAutomaticMargins}, {"auto", kAutomaticMargins}, {"AUTO", kAutomaticMargins},
        {"0", 0}, {"14", 14}, {"999", 999}, {"007", 7},
        {"", std::nullopt}, {"1000", std::nullopt}, {"-5", std::nullopt}, {"+5", std::nullopt},
        {"12px", std::nullopt}, {" 12", std::nullopt}, {"Automatic", std::nullopt}, {"aut0", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseMargins(c.value), c.margins) << c.value;
    EXPECT_EQ(FormatMargins(kAutomaticMargins), "Auto");
    EXPECT_EQ(FormatMargins(0), "0");
    EXPECT_EQ(FormatMargins(32), "32");
}

// The result is cut down and not rounded: 3 percent of 1024 is 30.72 and gives 30. A fixed number
// passes through whatever the screen size.
TEST(MarginsOnScreen, AutomaticMarginsAreThreePercentOfTheShorterSide) {
    EXPECT_EQ(MarginsOnScreen(kAutomaticMargins, 480, 640), 14);
    EXPECT_EQ(MarginsOnScreen(kAutomaticMargins, 640, 480), 14);
    EXPECT_EQ(MarginsOnScreen(kAutomaticMargins, 1920, 1080), 32);
    EXPECT_EQ(MarginsOnScreen(kAutomaticMargins, 1280, 1024), 30);
    EXPECT_EQ(MarginsOnScreen(0, 1920, 1080), 0);
    EXPECT_EQ(MarginsOnScreen(50, 480, 640), 50);
}

// 300 is 256 + 44, so 44 is left. Read as a signed byte, 200 becomes 200 - 256 = -56, and -56 read
// unsigned is 200 again, so the two forms convert both ways.
TEST(VoiceParameters, KeepTheLowEightBits) {
    EXPECT_EQ(LowEightBits(300), 44);
    EXPECT_EQ(static_cast<std::int8_t>(LowEightBits(-3)), -3);
    EXPECT_EQ(static_cast<std::int8_t>(LowEightBits(200)), -56);
    EXPECT_EQ(LowEightBits(-56), 200);
}

}  // namespace
}  // namespace quillo
