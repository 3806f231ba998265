// Each converter through its block loop: any input converts (the first byte chooses the
// converter) without reading or writing out of bounds, and the output is bounded by the input.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "convert/ConverterList.h"
#include "fuzz/FuzzSupport.h"

using namespace quillo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const auto entries = ConverterEntries();
    const ConverterEntry& entry = entries[input.Byte() % entries.size()];
    fuzz::Scratch& scratch = fuzz::Scratch::Get();
    scratch.Write("in.book", input.Rest(), input.RestSize());
    scratch.Remove("out.txt");
    const auto converter = entry.make();
    const ConvertResult result = converter->ConvertFile(scratch.Path("in.book"), scratch.Path("out.txt"));
    fuzz::Check(result.Succeeded(), "a conversion in the scratch folder failed");
    // Every converter writes at most a few bytes per input byte (an entity or a label), plus
    // the FB2 description's labels.
    const std::uintmax_t written = std::filesystem::file_size(scratch.Native("out.txt"));
    fuzz::Check(written <= 8 * input.RestSize() + 4096, "the output grew far beyond the input");
    return 0;
}
