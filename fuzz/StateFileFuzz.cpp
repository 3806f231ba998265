// The state file of a book: any state file loads into a page inside the book and bookmarks that
// save and load back unchanged.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "reading/BookState.h"

using namespace quillo;

namespace {

constexpr std::int32_t kBookSize = 3000;

// Needs book.txt already in the scratch folder, which LLVMFuzzerInitialize puts there once before
// the first input. Both states open that same file, so a difference between them cannot come from
// the book.
void OpenBook(BookState& state) {
    fuzz::Scratch& scratch = fuzz::Scratch::Get();
    state.book.bookPath = scratch.Path("book.txt");
    if (!state.book.file.Open(state.book.bookPath, u"rb")) fuzz::Broken("the book does not open");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string book;
    // Whole words are added until the text reaches or passes kBookSize, then the resize cuts it to
    // exactly 3000 bytes, the bound the page check uses. Every ninth word (i = 8, 17, ...) ends
    // its line.
    for (int i = 0; book.size() < kBookSize; ++i) book += "word" + std::to_string(i) + (i % 9 == 8 ? "\n" : " ");
    book.resize(kBookSize);
    fuzz::Scratch::Get().Write("book.txt", reinterpret_cast<const std::uint8_t*>(book.data()), book.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Scratch& scratch = fuzz::Scratch::Get();
    scratch.Write("book.txt.trc", data, size);

    BookState state;
    // Starts outside the accepted range, so a load that leaves it untouched fails the check below.
    std::int32_t pageStart = -1;
    std::int32_t pageLength = 0;
    OpenBook(state);
    LoadBookState(state, pageStart);
    fuzz::Check(pageStart >= 0 && pageStart <= kBookSize, "a page outside the book");
    for (const auto& [offset, text] : state.bookmarks) {
        fuzz::Check(offset >= 0, "a negative bookmark");
        fuzz::Check(!text.empty(), "a bookmark without a preview");
    }
    fuzz::Check(SaveBookState(state, pageStart, {}), "a save into the scratch folder failed");

    BookState reloaded;
    // The first page start was checked to be at least 0, so -1 can only match if this load sets
    // it.
    std::int32_t reloadedStart = -1;
    OpenBook(reloaded);
    LoadBookState(reloaded, reloadedStart);
    fuzz::Check(reloadedStart == pageStart, "the page changed over a save and a load");
    fuzz::Check(reloaded.bookmarks == state.bookmarks, "bookmarks changed over a save and a load");
    fuzz::Check(reloaded.readMark == state.readMark, "the read mark changed over a save and a load");
    ClearBookState(reloaded, reloadedStart, pageLength);
    return 0;
}
