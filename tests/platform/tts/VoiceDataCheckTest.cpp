// The first look at voice data before espeak-ng reads it: missing, cut-off and mis-sized files are
// caught; data as installed passes.
#include "platform/tts/VoiceDataCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>

#include "tests/testing/VoiceDataCopy.h"

namespace quillo::platform {
namespace {

using quillo::testing::InstalledVoiceData;
using quillo::testing::VoiceDataCopy;

// Builds the eight bytes at the start of a dictionary: two 32-bit numbers, lowest byte first
// whatever the machine's own order. 1024 is 0x400 and becomes 00 04 00 00. Going through uint32_t
// keeps the shifts well defined for negative values too.
std::string Header(std::int32_t chains, std::int32_t rulesAt) {
    std::string bytes(8, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((static_cast<std::uint32_t>(chains) >> (8 * i)) & 0xFF);
        bytes[4 + i] = static_cast<char>((static_cast<std::uint32_t>(rulesAt) >> (8 * i)) & 0xFF);
    }
    return bytes;
}

TEST(VoiceDataCheckTest, InstalledDataPasses) {
    EXPECT_EQ(CheckPhonemeData(InstalledVoiceData()), "");
    for (const char* dictionary : {"ru", "en", "de"}) {
        EXPECT_EQ(CheckDictionary(InstalledVoiceData(), dictionary), "") << dictionary;
    }
}

// One way to damage a copy of the voice data, with the exact message CheckPhonemeData must then
// give.
struct PhonemeCase {
    const char* what;
    std::function<void(const VoiceDataCopy&)> breakIt;
    const char* problem;
};

TEST(VoiceDataCheckTest, BrokenPhonemeTablesAreNamed) {
    const PhonemeCase cases[] = {
        {"missing", [](const VoiceDataCopy& data) { data.Remove("phontab"); }, "phontab is missing"},
        {"empty", [](const VoiceDataCopy& data) { data.Write("phondata", ""); }, "phondata is cut short"},
        {"a folder", [](const VoiceDataCopy& data) {
             // The file has to go first, as a folder cannot be created under a name that is taken.
             data.Remove("intonations");
             std::filesystem::create_directory(data.Path() + "/intonations");
         }, "intonations is not a regular file"},
    };
    for (const PhonemeCase& c : cases) {
        // A fresh copy for each case, so that the damage of one does not show up in the next.
        VoiceDataCopy data;
        c.breakIt(data);
        EXPECT_EQ(CheckPhonemeData(data.Path()), c.problem) << c.what;
    }
}

// One xx_dict to try: its content, the least size the voice asks for, and whether the check should
// accept it.
struct DictionaryCase {
    const char* what;
    std::string bytes;  // of xx_dict; absent when empty and missing is set
    bool missing;
    long minimum;
    bool passes;
};

TEST(VoiceDataCheckTest, DictionariesMustFitTheSizesTheyDeclare) {
    const std::string body(4096, 'x');
    // With the 8 header bytes a full file has 4104 bytes. Rules at 2000 therefore lie inside it,
    // 5000 is past its end, 4 is still within the header, and a minimum of 20000 is more than the
    // file holds. The case with a 500-byte body has 508 bytes in all, too few for a table of 1024.
    const DictionaryCase cases[] = {
        {"whole", Header(1024, 2000) + body, false, 0, true},
        {"missing", "", true, 0, false},
        {"shorter than its hash table", Header(1024, 100) + std::string(500, 'x'), false, 0, false},
        {"another table size", Header(512, 2000) + body, false, 0, false},
        {"rules past its end", Header(1024, 5000) + body, false, 0, false},
        {"rules inside the header", Header(1024, 4) + body, false, 0, false},
        {"shorter than the voice asks", Header(1024, 2000) + body, false, 20000, false},
    };
    for (const DictionaryCase& c : cases) {
        VoiceDataCopy data;
        if (!c.missing) data.Write("xx_dict", c.bytes);
        // Compares only whether there was a complaint, not its wording, so a case may fail for
        // another reason than its name says.
        EXPECT_EQ(CheckDictionary(data.Path(), "xx", c.minimum).empty(), c.passes) << c.what;
    }
    // Random bytes of a real dictionary's size do not pass.
    VoiceDataCopy data;
    data.Scramble("ru_dict");
    EXPECT_EQ(CheckDictionary(data.Path(), "ru"), "ru_dict does not hold a dictionary");
}

TEST(VoiceDataCheckTest, AVoiceNamesItsDictionaryByLanguageOrOutright) {
    // The voice's path names a file under lang, while the result is a dictionary's name: gmw/en-US
    // uses en, without the region.
    EXPECT_EQ(VoiceDictionary(InstalledVoiceData(), "zle/ru"), "ru");
    EXPECT_EQ(VoiceDictionary(InstalledVoiceData(), "gmw/en-US"), "en");
    EXPECT_GE(VoiceDictionaryMinimum(InstalledVoiceData(), "zle/ru"), 1);
    VoiceDataCopy data;
    // Clears away the installed voices, so that the lookups below can find only the two written
    // here.
    data.Remove("lang");
    std::filesystem::create_directories(data.Path() + "/lang/x");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before VoiceDictionary reads it.
    std::ofstream(data.Path() + "/lang/x/own") << "name Own\nlanguage pt-br 5\ndictionary pt\n";
    std::ofstream(data.Path() + "/lang/x/plain") << "name Plain\nlanguage nb-no\n";
    EXPECT_EQ(VoiceDictionary(data.Path(), "x/own"), "pt");
    // This voice has no dictionary line, so its language decides: nb-no is cut at the hyphen to
    // nb.
    EXPECT_EQ(VoiceDictionary(data.Path(), "x/plain"), "nb");
    EXPECT_EQ(VoiceDictionary(data.Path(), "x/none"), "");
    // A name that leaves the folder is not followed.
    EXPECT_EQ(VoiceDictionary(data.Path(), "../../etc/passwd"), "");
}

}  // namespace
}  // namespace quillo::platform
