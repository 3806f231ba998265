// The find step as the reader runs it: the same matches as the window-by-window step of
// BookSearch.h (the first match from the cursor forwards, the last one that ends at or before it
// backwards, capitals folded or not, across every seam), found by reading the book in large blocks
// and scanning them with ByteScanner. Past the first few MB of a large book the rest is cut into
// blocks that several threads take in turn, the earliest match winning (the latest backwards). A
// step can be stopped from another thread and tells how far it got.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "reading/BookSearch.h"
#include "text/Book.h"

namespace quillo {

// Shared between a running step and whoever waits for it.
struct SearchControl {
    std::atomic<bool> cancel{false};      // set to stop the step; it then leaves the cursor alone
    std::atomic<std::int64_t> scanned{0};  // book bytes looked at so far
};

// How a step cuts the book up. The reader's values suit books from a page to a few GB; the tests
// and the fuzz target make them small, so that a small book crosses many seams and is shared out.
struct SearchTuning {
    // The match starts one block covers; its bytes are that many and the text's length less one
    // more, so that a match across two blocks lies wholly inside the first. A block stays in the
    // processor's cache between its read and its scan.
    std::int64_t blockStarts = 256 * 1024;
    // What the calling thread looks through alone before others join: a match near the cursor
    // (the usual next step) costs no thread.
    std::int64_t aloneSpan = 4 * 1024 * 1024;
    // The least of a book, past that span, that is shared out.
    std::int64_t sharedFrom = 32 * 1024 * 1024;
    // The threads that share it, the calling one among them; 0: as many as the processor runs at
    // once, at most 8.
    unsigned threads = 0;
};

enum class SearchEnd { kFound, kNotFound, kCancelled };

struct SearchOutcome {
    SearchEnd end = SearchEnd::kNotFound;
    std::int32_t hit = -1;  // the match's book offset when found
};

// One step from the cursor, with the cursor moved as FindInBookByWindows moves it; a cancelled
// step leaves it where it was. The control, when given, must outlive the call.
SearchOutcome SearchBook(Book& book, const SearchRequest& request, std::int32_t& cursor,
                         SearchControl* control = nullptr, const SearchTuning& tuning = {});

// SearchBook without a control: the hit's book offset, or nothing.
std::optional<std::int32_t> FindInBook(Book& book, const SearchRequest& request, std::int32_t& cursor);

}  // namespace quillo
