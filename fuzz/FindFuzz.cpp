// The find step as the reader runs it (blocks, a vector scan, threads) against the window-by-window
// step that defines it: for any book, code page, text, options and cursor, every step of a run
// finds the same match and leaves the cursor at the same place.
//
// Input: a flags byte (code page in bits 0-1, capitals count in bit 2, backwards in bit 3, the
// block cutting in bits 4-5), the text's length, a 16-bit cursor, the text, then the book.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "reading/BlockSearch.h"
#include "reading/BookSearch.h"
#include "text/CharClasses.h"

using namespace quillo;

namespace {

// The reader's own cutting, and small ones under which a short book has many seams and is shared
// out among threads from its first block on.
const SearchTuning kTunings[] = {{}, {5, 16, 24, 2}, {64, 0, 0, 4}, {300, 600, 900, 3}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::uint8_t flags = input.Byte();
    const std::size_t length = input.Byte() % 24 + (flags & 0x80 ? 990 : 0);  // now and then about a window
    const auto cursorBits = static_cast<std::int16_t>(input.Byte() << 8 | input.Byte());
    SearchRequest request;
    for (std::size_t i = 0; i < length && input.RestSize() > 0; ++i) request.text += static_cast<char>(input.Byte());
    request.caseSensitive = (flags & 4) != 0;
    request.reverse = (flags & 8) != 0;
    // The text as the find command keeps it: in small letters when capitals do not count. Left as
    // typed now and then, as a hand-edited configuration may hold it.
    if (!request.caseSensitive && (flags & 0x40) == 0) ToLowerText(request.text);

    fuzz::Scratch& scratch = fuzz::Scratch::Get();
    scratch.Write("book.txt", input.Rest(), input.RestSize());
    Book book;
    book.bookPath = scratch.Path("book.txt");
    if (!book.file.Open(book.bookPath, u"rb")) fuzz::Broken("the book does not open");
    SetSourceCodePage(book, kWin + (flags & 3));
    const SearchTuning& tuning = kTunings[(flags >> 4) & 3];

    std::int32_t expectedCursor = cursorBits;
    std::int32_t cursor = cursorBits;
    for (int step = 0; step < 16; ++step) {
        const std::optional<std::int32_t> expected = FindInBookByWindows(book, request, expectedCursor);
        const SearchOutcome outcome = SearchBook(book, request, cursor, nullptr, tuning);
        fuzz::Check(outcome.end != SearchEnd::kCancelled, "a step stopped that nobody stopped");
        fuzz::Check((outcome.end == SearchEnd::kFound) == expected.has_value(), "one step found a match, the other none");
        fuzz::Check(!expected || outcome.hit == *expected, "the steps found different matches");
        fuzz::Check(cursor == expectedCursor, "the steps left the cursor at different places");
        if (!expected) break;
    }
    return 0;
}
