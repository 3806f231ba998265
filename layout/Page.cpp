/*
 * Answers position questions from byte offsets alone, without laying out text; each answer first
 * requires an open book.
 */
#include "layout/Page.h"

namespace quillo {

std::int32_t PageIndex(const Book& book, const Page& page) {
    if (!HasOpenBook(book)) return -1;
    return page.pageStart / kPageWindow;
}

std::int32_t PageCount(const Book& book) {
    if (!HasOpenBook(book)) return 0;
    const std::int32_t size = book.Size();
    // 2000 bytes give 2, 2001 give 3.
    return size / kPageWindow + (size % kPageWindow != 0 ? 1 : 0);
}

bool IsAtStart(const Book& book, const Page& page) {
    return HasOpenBook(book) && page.pageStart < book.Size() && page.pageStart == 0;
}

bool IsAtEnd(const Book& book, const Page& page) {
    // Widened to 64 bits so the sum cannot overflow.
    return HasOpenBook(book) && static_cast<std::int64_t>(page.pageStart) + page.pageLength == book.Size();
}

}  // namespace quillo
