/*
 * Turns a page number chosen in a dialog into a byte offset and shows the book there.
 */
#include "reading/GoToPageCommand.h"

#include <algorithm>

#include "layout/Page.h"
#include "layout/PageNavigation.h"
#include "reading/BookState.h"
#include "reading/GoToPageDialog.h"
#include "reading/ReadingNavigation.h"

namespace quillo {

void GoToPage(ReaderContext& context) {
    const Book& book = context.bookState.book;
    if (!HasOpenBook(book)) return;
    // At least 1, so a page count of 0 still leaves a valid range.
    const std::int32_t highest = std::max<std::int32_t>(PageCount(book), 1);
    const std::int32_t shown = std::min(PageIndex(book, context.page) + 1, highest);
    GoToPageDialog dialog(shown, highest);
    if (dialog.RunModal(&context.services.DialogOwner()) != platform::kIdOk) {
        Relayout(context.services.Paging());
        return;
    }
    // Numbers count from 1 and offsets from 0: page 3 starts at byte 2000.
    ShowBookOffset(context, (dialog.Page() - 1) * kPageWindow);
}

}  // namespace quillo
