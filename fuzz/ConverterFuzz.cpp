// Each converter through its block loop: any input converts (the first byte chooses the
// converter) without reading or writing out of bounds, and the output is bounded by the input.
// With the first byte's high bit set, the rest is cut into parts that become the files of a ZIP
// archive (an EPUB book's container, package, navigation and documents, or a zipped FB2), so the
// archive reader, the package reading and the EPUB and FB2 paths get past the archive's own
// structure; those either convert or are refused with a reason, and never fail otherwise.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/BookConverter.h"
#include "convert/ConverterList.h"
#include "convert/ZipArchive.h"
#include "fuzz/FuzzSupport.h"
#include "tests/convert/ZipWriter.h"

using namespace quillo;

namespace {

// The archive's entries from the input: each part is a length byte and that many bytes.
std::string ArchiveOf(fuzz::Input& input, bool epub) {
    static const char* const kEpubNames[] = {"META-INF/container.xml", "OEBPS/content.opf", "OEBPS/nav.xhtml",
                                             "OEBPS/toc.ncx", "OEBPS/a.xhtml", "OEBPS/b.xhtml"};
    const std::uint8_t flags = input.Byte();
    std::vector<testing::ZipEntrySpec> entries;
    const std::size_t parts = epub ? std::size(kEpubNames) : 1;
    std::string rest(reinterpret_cast<const char*>(input.Rest()), input.RestSize());
    std::size_t at = 0;
    for (std::size_t i = 0; i < parts; ++i) {
        std::size_t length = at < rest.size() ? static_cast<unsigned char>(rest[at++]) * 8u : 0;
        if (i + 1 == parts) length = rest.size() - std::min(at, rest.size());
        const std::string part = rest.substr(std::min(at, rest.size()), length);
        at += part.size();
        entries.push_back({epub ? kEpubNames[i] : "book.fb2", part, (flags >> i & 1) != 0});
    }
    // Now and then an entry whose declared size lies, or that says it is encrypted.
    if (flags & 0x40) entries.back().declaredSize = static_cast<std::uint32_t>(rest.size() / 2);
    if (flags & 0x80) entries.back().encryptedFlag = true;
    return testing::MakeZip(entries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::uint8_t choice = input.Byte();
    fuzz::Scratch& scratch = fuzz::Scratch::Get();
    scratch.Remove("out.txt");
    if (choice & 0x80) {
        const std::string archive = ArchiveOf(input, (choice & 1) == 0);
        scratch.Write("in.book", reinterpret_cast<const std::uint8_t*>(archive.data()), archive.size());
        BookConverter converter;
        const ConvertResult result = converter.ConvertFile(scratch.Path("in.book"), scratch.Path("out.txt"));
        const bool refused = result.status == ConvertStatus::kInputRefused ||
                             result.status == ConvertStatus::kNotConvertible;
        fuzz::Check(result.Succeeded() || (refused && !result.detail.empty()),
                    "an archive was neither converted nor refused with a reason");
        return 0;
    }
    const auto entries = ConverterEntries();
    const ConverterEntry& entry = entries[choice % entries.size()];
    scratch.Write("in.book", input.Rest(), input.RestSize());
    const auto converter = entry.make();
    const ConvertResult result = converter->ConvertFile(scratch.Path("in.book"), scratch.Path("out.txt"));
    // The converter that reads any book refuses what is none; the others convert everything.
    if (result.status == ConvertStatus::kNotConvertible || result.status == ConvertStatus::kInputRefused) {
        fuzz::Check(!result.detail.empty(), "a refusal without a reason");
        return 0;
    }
    fuzz::Check(result.Succeeded(), "a conversion in the scratch folder failed");
    // An EPUB book's spine may list one document many times; only the text converters are bound.
    if (HasZipSignature(input.Rest(), input.RestSize())) return 0;
    // Every converter writes at most a few bytes per input byte (an entity or a label), plus
    // the FB2 description's labels.
    const std::uintmax_t written = std::filesystem::file_size(scratch.Native("out.txt"));
    fuzz::Check(written <= 8 * input.RestSize() + 4096, "the output grew far beyond the input");
    return 0;
}
