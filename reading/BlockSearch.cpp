#include "reading/BlockSearch.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <thread>
#include <vector>

#include "reading/ByteScan.h"
#include "text/CodePage.h"

namespace quillo {

namespace {

constexpr unsigned kMostThreads = 8;
// The bytes at the cursor whose counts tell the rare bytes.
constexpr std::int64_t kSampleBytes = 64 * 1024;

constexpr std::int64_t kNoHit = -1;

// Raw book byte -> the byte the text is compared with: the code page's conversion, then, when
// capitals do not count, the small letter.
ByteMap CompareMap(CodePage source, bool caseSensitive) {
    ByteMap map;
    std::iota(map.begin(), map.end(), std::uint8_t{0});
    ToWorking(source, map.data(), map.size());
    if (!caseSensitive) {
        static const CaseTable kLower = MakeLowerCaseTable();
        for (std::uint8_t& b : map) b = kLower[b];
    }
    return map;
}

std::array<std::uint32_t, 256> SampleCounts(const TextFile& file, std::int64_t from, std::int64_t to) {
    std::array<std::uint32_t, 256> counts{};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::int64_t>(to - from, 0)));
    const std::size_t n = file.ReadAt(from, bytes.data(), bytes.size());
    for (std::size_t i = 0; i < n; ++i) ++counts[bytes[i]];
    return counts;
}

// The match starts [low, high) of one step, looked through block by block from one end: from low
// upwards forwards, from high downwards backwards. The bytes read never pass `end`.
class RangeScan {
public:
    RangeScan(const TextFile& file, const ByteScanner& scanner, bool reverse, std::int64_t low, std::int64_t high,
              std::int64_t end, SearchControl* control, const SearchTuning& tuning)
        : file_(file),
          scanner_(scanner),
          reverse_(reverse),
          low_(low),
          high_(high),
          end_(end),
          control_(control),
          block_(std::max<std::int64_t>(tuning.blockStarts, 1)),
          tuning_(tuning) {}

    // The hit, or kNoHit; `cancelled` tells a stop apart from a range without a match.
    std::int64_t Run(bool& cancelled) {
        cancelled = false;
        std::vector<std::uint8_t> buffer(BufferSize());
        // Alone first, then shared when enough is left.
        std::int64_t done = 0;
        const std::int64_t total = high_ - low_;
        while (done < total) {
            if (Cancelled()) {
                cancelled = true;
                return kNoHit;
            }
            if (done >= tuning_.aloneSpan && total - done >= tuning_.sharedFrom) return RunShared(done, cancelled);
            const std::int64_t hit = ScanBlock(done, buffer);
            if (hit != kNoHit) return hit;
            done += block_;
        }
        return kNoHit;
    }

private:
    std::size_t BufferSize() const { return static_cast<std::size_t>(block_) + scanner_.Length(); }
    bool Cancelled() const { return control_ && control_->cancel.load(std::memory_order_relaxed); }

    // The starts of the block `distance` starts away from the end the scan begins at.
    std::int64_t BlockLow(std::int64_t distance) const {
        return reverse_ ? std::max(low_, high_ - distance - block_) : low_ + distance;
    }
    std::int64_t BlockHigh(std::int64_t distance) const {
        return reverse_ ? high_ - distance : std::min(high_, low_ + distance + block_);
    }

    std::int64_t ScanBlock(std::int64_t distance, std::vector<std::uint8_t>& buffer) const {
        const std::int64_t from = BlockLow(distance);
        const std::int64_t starts = BlockHigh(distance) - from;
        const std::int64_t to = std::min(end_, from + starts + static_cast<std::int64_t>(scanner_.Length()) - 1);
        const std::size_t n = file_.ReadAt(from, buffer.data(), static_cast<std::size_t>(to - from));
        if (control_) control_->scanned.fetch_add(starts, std::memory_order_relaxed);
        const std::size_t p = reverse_ ? scanner_.FindLast(buffer.data(), n) : scanner_.FindFirst(buffer.data(), n);
        return p == ByteScanner::kNone ? kNoHit : from + static_cast<std::int64_t>(p);
    }

    // The blocks from `done` on, taken by several threads in turn. Blocks are handed out in the
    // scan's order, so when one holds a match every block before it has been taken and is scanned
    // to its end: the match nearest the scan's start wins.
    std::int64_t RunShared(std::int64_t done, bool& cancelled) {
        const std::int64_t blocks = (high_ - low_ - done + block_ - 1) / block_;
        std::atomic<std::int64_t> next{0};
        std::atomic<std::int64_t> best{reverse_ ? kNoHit : std::numeric_limits<std::int64_t>::max()};
        const auto better = [this](std::int64_t hit, std::int64_t than) { return reverse_ ? hit > than : hit < than; };
        const auto work = [&] {
            std::vector<std::uint8_t> buffer(BufferSize());
            for (;;) {
                if (Cancelled()) return;
                const std::int64_t block = next.fetch_add(1, std::memory_order_relaxed);
                if (block >= blocks) return;
                const std::int64_t distance = done + block * block_;
                // A block that lies wholly beyond the best match so far can hold no better one.
                const std::int64_t nearest = reverse_ ? BlockHigh(distance) - 1 : BlockLow(distance);
                if (!better(nearest, best.load(std::memory_order_relaxed))) return;
                const std::int64_t hit = ScanBlock(distance, buffer);
                if (hit == kNoHit) continue;
                std::int64_t seen = best.load(std::memory_order_relaxed);
                while (better(hit, seen) && !best.compare_exchange_weak(seen, hit)) {
                }
                return;
            }
        };
        const unsigned sharing = tuning_.threads != 0 ? tuning_.threads
                                                      : std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
        const auto helpers = static_cast<unsigned>(std::min<std::int64_t>(sharing - 1, blocks - 1));
        std::vector<std::thread> threads;
        threads.reserve(helpers);
        for (unsigned i = 0; i < helpers; ++i) threads.emplace_back(work);
        work();
        for (std::thread& thread : threads) thread.join();
        // A stop may have left a block before the match unscanned: the match then proves nothing.
        if (Cancelled()) {
            cancelled = true;
            return kNoHit;
        }
        const std::int64_t hit = best.load();
        return hit == std::numeric_limits<std::int64_t>::max() ? kNoHit : hit;
    }

    const TextFile& file_;
    const ByteScanner& scanner_;
    const bool reverse_;
    const std::int64_t low_;
    const std::int64_t high_;
    const std::int64_t end_;
    SearchControl* control_;
    const std::int64_t block_;
    const SearchTuning tuning_;
};

}  // namespace

SearchOutcome SearchBook(Book& book, const SearchRequest& request, std::int32_t& cursor, SearchControl* control,
                         const SearchTuning& tuning) {
    SearchOutcome nothing;
    if (!HasOpenBook(book)) return nothing;
    const std::int64_t size = book.Size();
    const auto len = static_cast<std::int64_t>(request.text.size());
    // As the window-by-window step: a text longer than a window is never found, and nothing is
    // read where there is nowhere to look.
    if (size <= 0 || len == 0 || len > kSearchWindow) return nothing;
    if (!request.reverse && cursor >= size) return nothing;
    if (request.reverse && cursor <= 0) return nothing;
    if (control && control->cancel.load()) return {SearchEnd::kCancelled, -1};

    // Forwards the matches start at or after the cursor (from the first byte before any search)
    // and end by the book's end; backwards they end at or before the cursor (the end when it
    // lies beyond).
    const std::int64_t at = request.reverse ? std::min<std::int64_t>(cursor, size) : std::max(cursor, 0);
    const std::int64_t end = request.reverse ? at : size;
    const std::int64_t low = request.reverse ? 0 : at;
    const std::int64_t high = std::max<std::int64_t>(end - len + 1, low);
    const std::array<std::uint32_t, 256> counts =
        request.reverse ? SampleCounts(book.file, std::max<std::int64_t>(0, at - kSampleBytes), at)
                        : SampleCounts(book.file, at, std::min(size, at + kSampleBytes));
    const ByteScanner scanner(request.text, CompareMap(book.sourceCodePage, request.caseSensitive), counts);

    std::int64_t hit = kNoHit;
    if (!scanner.NeverFound()) {
        bool cancelled = false;
        hit = RangeScan(book.file, scanner, request.reverse, low, high, end, control, tuning).Run(cancelled);
        if (cancelled) return {SearchEnd::kCancelled, -1};
    }
    if (hit == kNoHit) {
        cursor = request.reverse ? 0 : static_cast<std::int32_t>(size);
        return nothing;
    }
    const auto found = static_cast<std::int32_t>(hit);
    cursor = request.reverse ? found - 1 : found + 1;
    return {SearchEnd::kFound, found};
}

std::optional<std::int32_t> FindInBook(Book& book, const SearchRequest& request, std::int32_t& cursor) {
    const SearchOutcome outcome = SearchBook(book, request, cursor);
    if (outcome.end != SearchEnd::kFound) return std::nullopt;
    return outcome.hit;
}

}  // namespace quillo
