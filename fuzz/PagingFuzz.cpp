// Whole-book paging: any book, at any geometry and width table, pages forward from its start to
// its end with every turn moving on, and back again to its start with every turn moving back.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "layout/CharWidthTable.h"
#include "layout/Page.h"
#include "layout/PageNavigation.h"

using namespace quillo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::uint8_t widthSeed = input.Byte();
    const std::int32_t lineWidth = static_cast<std::int32_t>(input.Byte()) * 3 - 20;
    const std::int32_t linesPerPage = static_cast<std::int32_t>(input.Byte() % 40) - 2;
    const std::uint8_t flags = input.Byte();
    CharWidthTable widths;
    for (int b = 1; b < CharWidthTable::kEntries; ++b) {
        widths.SetWidth(static_cast<std::uint8_t>(b), (flags & 32) ? widthSeed % 23 : (b * (widthSeed | 1)) % 29);
    }

    // Every turn lays out a window of up to 1000 bytes, however few of its lines the page shows:
    // with lines of a character or two a book of a few thousand bytes takes seconds to page
    // through, so narrow lines get a short book (the layout target covers them in depth).
    const std::size_t bookLimit = lineWidth < 60 ? 300 : 2500;
    fuzz::Scratch& scratch = fuzz::Scratch::Get();
    scratch.Write("book.txt", input.Rest(), std::min(input.RestSize(), bookLimit));
    Book book;
    book.bookPath = scratch.Path("book.txt");
    if (!book.file.Open(book.bookPath, u"rb")) fuzz::Broken("the book does not open");
    SetSourceCodePage(book, 1 + (flags >> 6));

    Page page;
    const PageContext context{book, page, {widths, lineWidth, {(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0}},
                              linesPerPage, nullptr};
    Relayout(context);
    // A turn covers at least one byte, so a book of n bytes has at most n + 1 pages.
    const std::int64_t limit = static_cast<std::int64_t>(book.Size()) + 2;
    std::int64_t turns = 0;
    while (!IsAtEnd(book, page)) {
        const std::int32_t before = page.pageStart;
        AdvanceAndLayOut(context);
        fuzz::Check(page.pageStart > before || IsAtEnd(book, page), "a forward turn did not move on");
        fuzz::Check(page.pageStart >= 0 && page.pageStart <= book.Size(), "a page outside the book");
        fuzz::Check(++turns <= limit, "more forward turns than the book has bytes");
    }
    turns = 0;
    // (An empty book is at its end and has no start page: its only position is 0.)
    while (page.pageStart > 0) {
        const std::int32_t before = page.pageStart;
        LayOutBackward(context);
        fuzz::Check(page.pageStart < before, "a backward turn did not move back");
        fuzz::Check(page.pageStart >= 0, "a page before the book's start");
        fuzz::Check(++turns <= limit, "more backward turns than the book has bytes");
    }
    return 0;
}
