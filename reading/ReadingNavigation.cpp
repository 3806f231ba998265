/*
 * Shows the page for an offset after checking it against the open book.
 */
#include "reading/ReadingNavigation.h"

#include "layout/PageNavigation.h"
#include "reading/BookState.h"

namespace quillo {

void ShowBookOffset(ReaderContext& context, std::int32_t offset) {
    const Book& book = context.bookState.book;
    // The end offset, equal to Size(), still passes.
    if (HasOpenBook(book) && book.Size() > 0 && offset >= 0 && offset <= book.Size()) {
        GoToOffset(context.services.Paging(), offset);
    } else {
        Relayout(context.services.Paging());
    }
}

}  // namespace quillo
