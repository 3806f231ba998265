/*
 * Moves the settings between memory and the configuration file and derives the start-up book path,
 * window title and margins. LoadSettings fills the caller's ConfigFile and hands each text to its
 * parser, which decides whether the value is usable; SaveSettings puts the formatted values into a
 * ConfigFile and saves it. Both work from one set of key names, so a renamed key must suit reading
 * and writing alike. Loading has to come before saving on the same ConfigFile, or entries the
 * program does not know would be missing from what is saved.
 */
#include "settings/Settings.h"

#include <algorithm>

#include "store/ConfigFile.h"
#include "store/StoredPath.h"
#include "settings/SettingsCodecs.h"
#include "text/CodePage.h"
#include "text/TextHelpers.h"

namespace quillo {

namespace {

// The configuration keys, as the file has always named them.
constexpr char kBackColorKey[] = "BackColor";
constexpr char kTextColorKey[] = "TextColor";
constexpr char kColorPresetKey[] = "ColorPreset";
constexpr char kColorPresetsKey[] = "ColorPresets";
constexpr char kFileKey[] = "File";
constexpr char kFontKey[] = "Font";
constexpr char kButtonsKey[] = "Buttons";
constexpr char kTextParamsKey[] = "TextParams";
constexpr char kStatusParamsKey[] = "StatusParams";
constexpr char kTextOrientationKey[] = "TextOrientation";
constexpr char kFindKey[] = "Find";
constexpr char kMruKey[] = "MRU";
// This key and "Voice" are written by SaveSettings but not read by LoadSettings itself; reading
// them is left to StartUpSpeechBinding::Bind.
constexpr char kUseTtsKey[] = "UseTTS";
constexpr char kVoiceKey[] = "Voice";
constexpr char kRateKey[] = "Rate";
constexpr char kPitchKey[] = "Pitch";
constexpr char kVolumeKey[] = "Volume";
constexpr char kReadAlongKey[] = "ReadAlong";
constexpr char kSpeakInterfaceKey[] = "SpeakInterface";
constexpr char kCodePageKey[] = "CodePage";
constexpr char kWindowSizeKey[] = "WindowSize";
constexpr char kMarginsKey[] = "Margins";

}  // namespace

std::int32_t MarginsOnScreen(std::int32_t margins, std::int32_t screenWidth, std::int32_t screenHeight) {
    // Any negative value counts as automatic, not just -1. A chosen number above kMaxMargins is
    // capped here for the page, while the setting itself is untouched.
    if (margins >= 0) return std::min(margins, kMaxMargins);
    // The floor of 0 keeps a negative window size from giving negative margins, and 64 bits keep
    // the multiplication by 3 from overflowing. A window of 800×600 gives 600 * 3 / 100 = 18.
    const std::int64_t shorter = std::max<std::int32_t>(0, std::min(screenWidth, screenHeight));
    return static_cast<std::int32_t>(shorter * 3 / 100);
}

WideString LastPathComponent(const WideString& path) {
    const std::vector<WideString> pieces = SplitWide(path, u'/');
    // The test is needed because back() on an empty vector is undefined.
    return pieces.empty() ? WideString() : pieces.back();
}

WideString WindowTitleFor(const WideString& bookPath) {
    WideString title = LastPathComponent(bookPath);
    return title.empty() ? WideString(kDefaultWindowTitle) : title;
}

LoadedSettings LoadSettings(Settings& settings, ConfigFile& configFile, const WideString& configPath,
                            StartUpSpeechBinding* speechBinding) {
    LoadedSettings loaded;
    // Has to come first: every read below, and those made by the speech binding, takes its value
    // from configFile.
    configFile.Load(configPath);

    // Colours are unsigned in memory but pass through the file as signed numbers. The casts here
    // and in SaveSettings undo each other, so 0xFFFFFFFF is stored as -1 and comes back unchanged.
    if (const auto color = configFile.GetInt(kBackColorKey)) settings.backColor = static_cast<std::uint32_t>(*color);
    if (const auto color = configFile.GetInt(kTextColorKey)) settings.textColor = static_cast<std::uint32_t>(*color);

    if (auto text = configFile.GetText(kColorPresetKey)) settings.colorPreset = std::move(*text);
    if (auto text = configFile.GetText(kColorPresetsKey)) settings.colorPresets = std::move(*text);

    if (const auto value = configFile.GetText(kFileKey)) {
        // A book that no longer exists leaves bookPath empty, which gives the default title below.
        // If that empty path later reaches SaveSettings, the old "File" entry is not overwritten.
        if (WideString path = ParseStoredPath(*value); FileExists(path)) loaded.bookPath = std::move(path);
    }
    loaded.windowTitle = WindowTitleFor(loaded.bookPath);

    // ParseFont returns a whole font whatever the text, so a "Font" value that does not cut into
    // six pieces sets the stock font.
    if (const auto value = configFile.GetText(kFontKey)) settings.textFont = ParseFont(*value);
    // The result can be ignored here and for the other parsers returning bool: they check the
    // shape before they change anything.
    if (const auto value = configFile.GetText(kButtonsKey)) ParseKeyMap(*value, settings.keyMap);
    if (const auto value = configFile.GetText(kTextParamsKey)) ParseTextParams(*value, settings);
    if (const auto value = configFile.GetText(kStatusParamsKey)) ParseStatusParams(*value, settings);
    if (const auto value = configFile.GetInt(kTextOrientationKey)) settings.orientation = *value;
    if (const auto value = configFile.GetText(kFindKey)) ParseFind(*value, settings);

    // Emptied even when the key is missing, so that loading into used settings does not keep an
    // earlier list.
    settings.recentFiles.clear();
    if (const auto value = configFile.GetText(kMruKey)) settings.recentFiles = ParseRecentFiles(*value);

    // Speech is bound here, after the recent files and before the code page, and the voice
    // parameters are read after the voice is chosen, whether or not speech came on.
    if (speechBinding) speechBinding->Bind(configFile, settings);
    // The low byte is read as signed: -5 becomes 251 and then -5 again, and a stored 251 also
    // gives -5.
    if (const auto value = configFile.GetInt(kRateKey)) settings.rate = static_cast<std::int8_t>(LowEightBits(*value));
    if (const auto value = configFile.GetInt(kPitchKey)) settings.pitch = static_cast<std::int8_t>(LowEightBits(*value));
    // The volume stays unsigned: 200 is saved as -56, whose low byte reads back as 200.
    if (const auto value = configFile.GetInt(kVolumeKey)) settings.volume = LowEightBits(*value);
    if (speechBinding && settings.useSpeech) speechBinding->ApplyVoiceParameters(settings);
    if (const auto value = configFile.GetText(kReadAlongKey)) {
        // A text other than "0" or "1" keeps the present value, whereas "SpeakInterface" below is
        // switched off by any text but "1".
        if (*value == "0") settings.readAlong = false;
        if (*value == "1") settings.readAlong = true;
    }
    if (const auto value = configFile.GetText(kSpeakInterfaceKey)) settings.speakInterface = *value == "1";

    if (const auto value = configFile.GetText(kCodePageKey)) {
        settings.codePage = ParseCodePage(*value);
    }
    if (const auto value = configFile.GetText(kWindowSizeKey)) {
        // The parser has already asked the platform whether the size is allowed, so the value can
        // be taken as it is.
        if (const auto size = ParseWindowSize(*value)) settings.windowSize = *size;
    }
    if (const auto value = configFile.GetText(kMarginsKey)) {
        // An empty result means unusable text; -1 is a real result here and makes the margins
        // automatic.
        if (const auto margins = ParseMargins(*value)) settings.margins = *margins;
    }
    return loaded;
}

bool SaveSettings(const Settings& settings, ConfigFile& configFile, const WideString& bookPath) {
    configFile.SetInt(kBackColorKey, static_cast<std::int32_t>(settings.backColor));
    configFile.SetInt(kTextColorKey, static_cast<std::int32_t>(settings.textColor));
    configFile.SetText(kColorPresetKey, settings.colorPreset);
    configFile.SetText(kColorPresetsKey, settings.colorPresets);
    // With no book open the entry from the last load stays, since skipping the call does not
    // remove it.
    if (!bookPath.empty()) configFile.SetText(kFileKey, FormatStoredPath(bookPath));
    configFile.SetText(kFontKey, FormatFont(settings.textFont));
    configFile.SetText(kButtonsKey, FormatKeyMap(settings.keyMap));
    configFile.SetText(kTextParamsKey, FormatTextParams(settings));
    configFile.SetText(kStatusParamsKey, FormatStatusParams(settings));
    configFile.SetInt(kTextOrientationKey, settings.orientation);
    configFile.SetText(kFindKey, FormatFind(settings));
    configFile.SetText(kMruKey, FormatRecentFiles(settings.recentFiles));
    configFile.SetText(kUseTtsKey, settings.useSpeech ? "1" : "0");
    configFile.SetText(kVoiceKey, settings.voice);
    configFile.SetInt(kRateKey, settings.rate);
    configFile.SetInt(kPitchKey, settings.pitch);
    // The volume is written as the signed reading of its byte, as the file has always held it.
    configFile.SetInt(kVolumeKey, static_cast<std::int8_t>(settings.volume));
    configFile.SetText(kReadAlongKey, settings.readAlong ? "1" : "0");
    configFile.SetText(kSpeakInterfaceKey, settings.speakInterface ? "1" : "0");
    configFile.SetText(kCodePageKey, CodePageName(settings.codePage));
    configFile.SetText(kWindowSizeKey, FormatWindowSize(settings.windowSize));
    configFile.SetText(kMarginsKey, FormatMargins(settings.margins));
    // The calls above go to configFile; this one writes the file, and its result is handed
    // straight to the caller.
    return configFile.Save();
}

}  // namespace quillo
