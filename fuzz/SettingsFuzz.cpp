// The settings codecs through the whole settings file: any configuration loads into settings
// that save; the saved text loads back into settings that save to the same text, and loading
// that again gives the same settings. (The first load may differ from the second: a save keeps
// only what the reader keeps, ten recent books for one.)
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "settings/Settings.h"
#include "settings/SettingsCodecs.h"
#include "store/ConfigFile.h"

using namespace quillo;

namespace {

void CheckRanges(const Settings& settings) {
    fuzz::Check(settings.textFont.height >= -kMaxFontHeight && settings.textFont.height <= kMaxFontHeight,
                "a font height outside the sane range");
    fuzz::Check(settings.textFont.faceName.size() <= platform::LogFont::kMaxFaceName, "a face name too long");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Scratch& scratch = fuzz::Scratch::Get();
    scratch.Write("quillo.cfg", data, size);

    Settings first;
    ConfigFile firstFile;
    LoadSettings(first, firstFile, scratch.Path("quillo.cfg"));
    CheckRanges(first);
    // Each codec on its own, on the raw value of its key as well.
    if (const auto font = firstFile.GetText("Font")) CheckRanges(Settings{.textFont = ParseFont(*font)});
    fuzz::Check(SaveSettings(first, firstFile, u""), "a save into the scratch folder failed");
    const std::string firstText = scratch.Read("quillo.cfg");

    Settings second;
    ConfigFile secondFile;
    LoadSettings(second, secondFile, scratch.Path("quillo.cfg"));
    CheckRanges(second);
    fuzz::Check(SaveSettings(second, secondFile, u""), "a second save failed");
    fuzz::Check(scratch.Read("quillo.cfg") == firstText, "a second save wrote other text");

    Settings third;
    ConfigFile thirdFile;
    LoadSettings(third, thirdFile, scratch.Path("quillo.cfg"));
    fuzz::Check(third == second, "settings changed over a save and a load");
    return 0;
}
