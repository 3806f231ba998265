// Settings: every persistent preference of the reader, with its default, and the two operations
// that move them between memory and the configuration file. The file is read once when the reader
// window starts (LoadSettings) and written once when it is destroyed (SaveSettings), through the
// window's one ConfigFile, so entries the program does not know survive a run unchanged.
//
// The text form of each value is in SettingsCodecs.h; the list the text and status dialogs edit is
// in ParameterList.h. Where the configuration file lives is decided by the platform
// (platform/system/SystemPaths.h); these operations take the path from their caller.
#pragma once

#include <cstdint>
#include <vector>

#include "settings/KeyMap.h"
#include "platform/gfx/LogFont.h"
#include "support/Strings.h"
#include "text/CodePage.h"

namespace quillo {

class ConfigFile;

// The size of the window the reader runs in, in pixels: the device's screen on a desktop.
struct WindowSize {
    std::int32_t width = 480;
    std::int32_t height = 640;

    bool operator==(const WindowSize&) const = default;
};

// Margins follow the screen size until the user sets a number of pixels.
inline constexpr std::int32_t kAutomaticMargins = -1;
inline constexpr std::int32_t kMaxMargins = 999;

// The presets a new configuration starts with, in the stored form of the colours dialog (name,
// 0x02, background, 0x02, text; 0x01 between presets; colours as 0x00BBGGRR in decimal): black on
// white, dark brown on cream, light grey on near-black, and white on black.
inline constexpr char kStandardColorPresets[] =
    "Default\x02" "16777215\x02" "0\x01"
    "Sepia\x02" "14216436\x02" "3556955\x01"
    "Night\x02" "1184274\x02" "13487565\x01"
    "High contrast\x02" "0\x02" "16777215";

struct Settings {
    // The description of the text font; the window realises a font from it.
    platform::LogFont textFont = platform::StockSystemFont();
    std::uint32_t textColor = 0x000000;  // 0x00BBGGRR
    std::uint32_t backColor = 0xFFFFFF;
    NarrowString colorPreset = "Default";
    // A new configuration comes with four presets; one that has "ColorPresets" keeps its own.
    NarrowString colorPresets = kStandardColorPresets;

    bool hyphenate = true;
    bool justify = true;
    bool smartText = true;
    // Kept only to be written back: the fourth "TextParams" character has no meaning. It starts
    // off, since a flag that does nothing should not claim to be on.
    bool textFlag4 = false;
    // 0, 1, 2, 3 for 0, 90, 180 and 270 degrees. A value outside that range read from the file is
    // kept as it is.
    std::int32_t orientation = 0;

    bool showPane = true;
    bool showProgress = true;
    bool showTime = true;
    std::int32_t pagesMode = 1;  // 0 no page indication, 1 digits, 2 percent
    bool showBattery = true;

    KeyMap keyMap = MakeDefaultKeyMap();

    NarrowString findText;
    // The text of the last search as the user typed it, capitals kept, for the messages and the
    // Find dialog; not stored (findText is). Empty until a search was typed in this run.
    NarrowString findTypedText;
    bool findReverse = false;
    bool findCaseSensitive = false;

    std::vector<WideString> recentFiles;  // newest first

    bool useSpeech = false;
    NarrowString voice;
    std::int8_t rate = 0;
    std::int8_t pitch = 0;
    std::uint8_t volume = 10;  // handed to the engine unsigned
    // "ReadAlong": the word being spoken is lit on the page. On unless the file says "0".
    bool readAlong = true;
    // "SpeakInterface": menus, dialogs and messages say what they show, for a reader who does not
    // see the screen. Off unless the file says "1".
    bool speakInterface = false;

    CodePage codePage = kWin;

    // "WindowSize": the window's size at the last exit, which the next start asks for again.
    WindowSize windowSize{};

    // "Margins": the pixels of margin on every side of the text, beyond the 3 pixels the page
    // always keeps; kAutomaticMargins for about 3 % of the reader window's shorter side.
    std::int32_t margins = kAutomaticMargins;

    bool operator==(const Settings&) const = default;
};

// The margins in pixels in a reader window of the given size: the chosen ones, or until there are
// any, 3 % of the window's shorter side, rounded down (14 pixels on the 480×640 screen, 32 for a
// window of 1920×1080).
std::int32_t MarginsOnScreen(std::int32_t margins, std::int32_t screenWidth, std::int32_t screenHeight);

// The window title when no book is open.
inline constexpr char16_t kDefaultWindowTitle[] = u"Quillo";

// The speech binding that loading the settings runs at start-up, after the recent files and
// before the code page are read. The speech subsystem implements it; without one, speech stays off.
class StartUpSpeechBinding {
public:
    virtual ~StartUpSpeechBinding() = default;
    // Reads "UseTTS" and "Voice", binds the engine when speech is on and reports its failures.
    // Afterwards useSpeech is true only when an engine is bound with a voice, which voice names.
    virtual void Bind(const ConfigFile& configFile, Settings& settings) = 0;
    // Hands rate, pitch and volume to the bound engine; called only while useSpeech is on, after
    // they were read from the file.
    virtual void ApplyVoiceParameters(const Settings& settings) = 0;
};

// What loading gives besides the settings: the book open at the last exit (empty when none, or
// when it no longer exists) and the window title that follows from it.
struct LoadedSettings {
    WideString bookPath;
    WideString windowTitle;
};

// Loads configPath into configFile and reads every key in the fixed order of start-up. Keys that
// are missing leave their fields as they are, except recentFiles, which is emptied first. A
// value of the wrong shape leaves its field unchanged.
LoadedSettings LoadSettings(Settings& settings, ConfigFile& configFile, const WideString& configPath,
                            StartUpSpeechBinding* speechBinding = nullptr);

// Writes every setting into configFile, and "File" when bookPath is not empty, then saves it. The
// result only tells whether the file was written; the reader reports nothing either way.
bool SaveSettings(const Settings& settings, ConfigFile& configFile, const WideString& bookPath);

// The last component of a '/'-separated path, trimmed; empty when there is none.
WideString LastPathComponent(const WideString& path);
// The window title for an open book: its file name, or kDefaultWindowTitle.
WideString WindowTitleFor(const WideString& bookPath);

}  // namespace quillo
