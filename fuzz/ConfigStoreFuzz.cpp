// The configuration store: any file loads; what it loaded saves and loads back to the very same
// entries, and a second save writes the same text as the first.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "store/ConfigFile.h"

using namespace quillo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Scratch& scratch = fuzz::Scratch::Get();
    scratch.Write("in.cfg", data, size);
    ConfigFile loaded;
    loaded.Load(scratch.Path("in.cfg"));
    for (const auto& [key, value] : loaded.AllEntries()) {
        fuzz::Check(!key.empty() && !value.empty(), "an entry with an empty key or value");
        fuzz::Check(key.find('=') == NarrowString::npos, "a key holding '='");
    }

    scratch.Remove("out.cfg");
    ConfigFile copy;
    copy.Load(scratch.Path("out.cfg"));
    for (const auto& [key, value] : loaded.AllEntries()) copy.SetText(key, value);
    if (loaded.AllEntries().empty()) copy.SetInt("Empty", 1);
    fuzz::Check(copy.Save(), "a save into the scratch folder failed");
    const std::string firstText = scratch.Read("out.cfg");

    ConfigFile reloaded;
    reloaded.Load(scratch.Path("out.cfg"));
    fuzz::Check(reloaded.AllEntries() == copy.AllEntries(), "entries changed over a save and a load");
    for (const auto& [key, value] : copy.AllEntries()) reloaded.SetText(key, value);
    fuzz::Check(reloaded.Save(), "a second save failed");
    fuzz::Check(scratch.Read("out.cfg") == firstText, "a second save wrote other text");
    return 0;
}
