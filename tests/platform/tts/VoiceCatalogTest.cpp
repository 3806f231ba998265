/*
 * Checks the list of voices from raw espeak-ng records to audible speech. Made-up records show
 * which voices are kept, how they are named and sorted, and which language code they get. The
 * other tests read the voices installed on the machine, so they need espeak-ng's data, and the
 * last one speaks through an engine on a ManualClockSink.
 */
#include "platform/tts/VoiceCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/synthesis/SpeechHost.h"
#include "tests/platform/tts/SpeechTestSupport.h"

namespace quillo::platform {
namespace {

// Just two of these tags turn into numbers, ru and en-us; the others, the empty one included, come
// back unchanged.
TEST(VoiceCatalogTest, LanguageCodes) {
    struct Case {
        const char* tag;
        const char* code;
    };
    const Case cases[] = {
        {"ru", "419"}, {"en-us", "409"}, {"en-gb", "en-gb"}, {"ru-lv", "ru-lv"}, {"es-419", "es-419"}, {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageCode(c.tag), c.code) << c.tag;
    }
}

// Eight records leave four voices: the Chinese, MBROLA, repeated and nameless ones drop out. The
// records are given out of order so that the sorting shows.
TEST(VoiceCatalogTest, BuildsASortedCatalogOfVoicesCp1251CanName) {
    const std::vector<EspeakVoiceRecord> records = {
        {"Russian", "ru", "zle/ru"},
        {"english (America)", "en-us", "gmw/en-US"},
        {"M\xC4\x81ori", "mi", "poz/mi"},
        {"Chinese \xE4\xB8\xAD", "cmn", "sit/cmn"},   // cannot be named in cp1251
        {"German", "de", "mb/mb-de1"},                 // an MBROLA voice
        {"English (Great Britain)", "en-gb", "gmw/en"},
        {"Russian", "ru", "zle/ru-copy"},              // a repeated name
        {"", "xx", "xx"},
    };
    const std::vector<InstalledVoice> voices = BuildVoiceCatalog(records);
    std::vector<std::string> names;
    for (const InstalledVoice& voice : voices) {
        names.push_back(voice.name);
    }
    // Sorted without regard to case: both English names agree up to the bracket, then A comes
    // before G. The bytes C4 81 are a long a in UTF-8, which cp1251 lacks, so the shown name has a
    // plain a.
    EXPECT_EQ(names, (std::vector<std::string>{"english (America)", "English (Great Britain)", "Maori", "Russian"}));
    EXPECT_EQ(voices[0].language, "409");
    // The original UTF-8 name is kept beside the folded one.
    EXPECT_EQ(voices[2].espeakName, "M\xC4\x81ori");
    EXPECT_EQ(voices[3].language, "419");
}

TEST(VoiceCatalogTest, InstalledVoicesIncludeRussianAndAmericanEnglish) {
    const std::vector<InstalledVoice> voices = InstalledVoices();
    ASSERT_FALSE(voices.empty());
    const InstalledVoice* russian = FindVoice(voices, "Russian");
    const InstalledVoice* american = FindVoice(voices, "English (America)");
    ASSERT_NE(russian, nullptr);
    ASSERT_NE(american, nullptr);
    EXPECT_EQ(russian->language, "419");
    EXPECT_EQ(american->language, "409");
    const InstalledVoice* british = FindVoice(voices, "English (Great Britain)");
    ASSERT_NE(british, nullptr);
    EXPECT_EQ(british->language, "en-gb");
}

TEST(VoiceCatalogTest, TheOrderIsStableAndNamesAreUnique) {
    const std::vector<InstalledVoice> first = InstalledVoices();
    const std::vector<InstalledVoice> second = InstalledVoices();
    ASSERT_EQ(first.size(), second.size());
    std::set<std::string> names;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].name, second[i].name);
        // insert reports false in second when the name is already in the set, which is how a
        // repeat is caught.
        EXPECT_TRUE(names.insert(first[i].name).second) << first[i].name;
        EXPECT_FALSE(first[i].language.empty()) << first[i].name;
    }
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end(), [](const InstalledVoice& a, const InstalledVoice& b) {
        std::string x = a.name, y = b.name;
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // and a cp1251 letter above 127 is negative where char is signed.
        for (char& c : x) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : y) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return x < y;
    }));
}

TEST(VoiceCatalogTest, NoVoicesWithoutData) {
    // One folder does not exist; the other does, but yields no voices either. Both give an empty
    // list, not an error.
    EXPECT_TRUE(InstalledVoices({"/nonexistent/espeak"}).empty());
    EXPECT_TRUE(InstalledVoices({std::string(QUILLO_FIXTURES_DIR) + "/tts"}).empty());
}

TEST(VoiceCatalogTest, AVoiceWhoseNameLostItsDiacriticsStillSpeaks) {
    // Looks the voice up by its cp1251 name and speaks with the espeak-ng name behind it.
    ManualClockSink sink;
    std::unique_ptr<SpeechEngine> engine = CreateSpeechEngine(sink);
    ASSERT_NE(engine, nullptr);
    const std::vector<InstalledVoice> voices = InstalledVoices();
    const auto folded = std::find_if(voices.begin(), voices.end(),
                                     [](const InstalledVoice& v) { return v.name != v.espeakName; });
    // Which voices are installed depends on the machine, so without a folded name there is nothing
    // to try and the test is skipped.
    if (folded == voices.end()) {
        GTEST_SKIP() << "every installed voice has a plain ASCII name";
    }
    ASSERT_EQ(engine->SetVoice(folded->name.c_str()), kSpeechOk);
    // PlayUntilEnds counts EndOfText events, so the interest is set before speaking starts.
    engine->SetEventInterest(kAllSpeechEvents);
    ASSERT_EQ(engine->SpeakText("Kia ora.", kSpeakAsync), kSpeechOk);
    PlayUntilEnds(*engine, sink);
    // At least a quarter of a second of audio, 5512 samples at 22050 Hz. This is checked
    // separately because PlayUntilEnds also returns when its time limit passes.
    EXPECT_GT(sink.QueuedTotal(), static_cast<std::uint64_t>(sink.Rate() / 4));
}

}  // namespace
}  // namespace quillo::platform
