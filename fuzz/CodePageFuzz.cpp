// Code-page detection and conversion: any bytes are detected as one of the known results, convert
// byte for byte in every code page, and cp1251 text crosses to UTF-16 and back unchanged wherever
// cp1251 defines the byte.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "text/Book.h"
#include "text/CodePage.h"

using namespace quillo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CodePage detected = DetectCodePage(data, size);
    fuzz::Check(detected >= kWin && detected <= kUnknownCodePage, "detection gave no known result");
    const DetectionCounts counts = CountDetection(data, size);
    fuzz::Check(ChooseCodePage(counts) == detected, "the counts choose otherwise than detection");

    for (const CodePage page : {kAuto, kWin, kDos, kKoi8r, kIso, kUtf8, kUnknownCodePage}) {
        std::vector<std::uint8_t> bytes(data, data + size);
        ToWorking(page, bytes);
        fuzz::Check(bytes.size() == size, "a conversion changed the length");
        const NarrowString text(bytes.begin(), bytes.end());
        const WideString wide = WorkingToWide(text);
        fuzz::Check(wide.size() == text.size(), "cp1251 to UTF-16 changed the length");
        const NarrowString back = WideToWorking(wide);
        fuzz::Check(back.size() == text.size(), "UTF-16 to cp1251 changed the length");
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (EncodeWorking(wide[i]) != 0) fuzz::Check(back[i] == text[i], "a cp1251 byte did not come back");
        }
    }
    const std::u16string decoded = DecodeUtf8(data, size, u'?');
    fuzz::Check(decoded.size() <= size, "UTF-8 decoding gave more units than bytes");

    // The same bytes as a book: detection on its first bytes and windows read at odd offsets.
    fuzz::Scratch& scratch = fuzz::Scratch::Get();
    scratch.Write("book.txt", data, size);
    Book book;
    book.bookPath = scratch.Path("book.txt");
    if (!book.file.Open(book.bookPath, u"rb")) fuzz::Broken("the book does not open");
    DetectBookCodePage(book);
    const std::int64_t offsets[] = {-1, 0, 1, static_cast<std::int64_t>(size) / 2, static_cast<std::int64_t>(size),
                                    static_cast<std::int64_t>(size) + 1, INT64_MAX};
    for (const std::int64_t offset : offsets) {
        const NarrowString window = ReadTextWindow(book, offset, 1000);
        fuzz::Check(window.size() <= 1000, "a window longer than asked");
        ReadSnippet(book, offset, 450);
        ReadTextWindow(book, 0, INT64_MAX);
    }
    return 0;
}
