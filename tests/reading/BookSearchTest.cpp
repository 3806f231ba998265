// Finding text in a book: the substring search of a window in both directions, the lower-casing of
// a window, and the steps over a whole book with their cursor, which the window-by-window step and
// the block step take alike.
#include "reading/BookSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "reading/BlockSearch.h"
#include "reading/ByteScan.h"
#include "tests/layout/LayoutTestSupport.h"
#include "text/CharClasses.h"

namespace quillo {
namespace {

using test::Cp;
using test::TempBook;

std::size_t First(const TextSearcher& searcher, std::string_view text) {
    return searcher.FindFirst(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}
std::size_t Last(const TextSearcher& searcher, std::string_view text) {
    return searcher.FindLast(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}
std::size_t Npos(std::size_t p) { return p == std::string_view::npos ? TextSearcher::kNone : p; }

TEST(TextSearcher, FindsTheFirstAndTheLastOccurrenceAsAPlainScanDoes) {
    // Small alphabets make many near-misses and repeats, where a wrong shift would skip a match.
    std::mt19937 random(7);
    for (int round = 0; round < 4000; ++round) {
        const int alphabet = 2 + round % 3;
        auto letters = [&](std::size_t n) {
            std::string s;
            for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + random() % alphabet);
            return s;
        };
        const std::string needle = letters(1 + random() % 6);
        const std::string text = letters(random() % 40);
        const TextSearcher searcher(needle);
        ASSERT_EQ(First(searcher, text), Npos(std::string_view(text).find(needle))) << needle << " in " << text;
        ASSERT_EQ(Last(searcher, text), Npos(std::string_view(text).rfind(needle))) << needle << " in " << text;
    }
}

TEST(TextSearcher, WithTheCaseTableFindsWhatASearchOfTheLowerCasedBytesFinds) {
    const CaseTable lower = MakeLowerCaseTable();
    // Latin and Cyrillic letters in both cases (Ё and ё among them) and a byte without a case.
    const NarrowString letters = Cp("aAbBёЁжЖ") + "-";
    std::mt19937 random(11);
    for (int round = 0; round < 4000; ++round) {
        auto pick = [&](std::size_t n) {
            std::string s;
            for (std::size_t i = 0; i < n; ++i) s += letters[random() % letters.size()];
            return s;
        };
        std::string needle = pick(1 + random() % 5);
        ToLowerText(needle);
        const std::string text = pick(random() % 40);
        std::string lowered = text;
        ToLowerText(lowered);
        const TextSearcher searcher(needle, &lower);
        ASSERT_EQ(First(searcher, text), Npos(std::string_view(lowered).find(needle))) << needle << " in " << text;
        ASSERT_EQ(Last(searcher, text), Npos(std::string_view(lowered).rfind(needle))) << needle << " in " << text;
    }
    // A capital in the text looked for is never met: the window's capitals are compared lowered.
    const TextSearcher capital("A", &lower);
    EXPECT_EQ(First(capital, "aA"), TextSearcher::kNone);
}

TEST(TextSearcher, HandlesBytesAboveTheAsciiRangeAndAnEmptyText) {
    const NarrowString text = Cp("съешь же ещё этих мягких булок");
    const TextSearcher ye(Cp("е"));
    EXPECT_EQ(First(ye, text), 2u);
    EXPECT_EQ(Last(ye, text), text.rfind(Cp("е")));
    const TextSearcher soft(Cp("мягких"));
    EXPECT_EQ(First(soft, text), text.find(Cp("мягких")));
    EXPECT_EQ(Last(soft, text), text.find(Cp("мягких")));
    const TextSearcher nothing("");
    EXPECT_EQ(First(nothing, text), TextSearcher::kNone);
    EXPECT_EQ(Last(nothing, text), TextSearcher::kNone);
}

TEST(LowerCaseTable, LowersEveryByteAsToLowerTextDoes) {
    const CaseTable table = MakeLowerCaseTable();
    for (int b = 0; b < 256; ++b) {
        NarrowString one(1, static_cast<char>(b));
        ToLowerText(one);
        EXPECT_EQ(table[static_cast<std::size_t>(b)], static_cast<std::uint8_t>(one[0])) << b;
    }
    EXPECT_EQ(table[0xA8], 0xB8);  // Ё -> ё
    EXPECT_EQ(table[0xC0], 0xE0);  // А -> а
    EXPECT_EQ(table['Q'], 'q');
}

// The hits of forward or backward steps from a cursor, until a step finds nothing; the cursor
// after that last step.
struct Steps {
    std::vector<std::int32_t> hits;
    std::int32_t cursorAfter;
};

// One find step: the window-by-window one, or the block step as the reader runs it, or with blocks
// so small that a short book has many seams and is shared out among threads.
using FindStepFunction = std::optional<std::int32_t> (*)(Book&, const SearchRequest&, std::int32_t&);

std::optional<std::int32_t> SmallBlockStep(Book& book, const SearchRequest& request, std::int32_t& cursor) {
    const SearchOutcome outcome = SearchBook(book, request, cursor, nullptr, {7, 20, 30, 3});
    if (outcome.end == SearchEnd::kFound) return outcome.hit;
    return std::nullopt;
}

class FindStep : public ::testing::TestWithParam<FindStepFunction> {
protected:
    std::optional<std::int32_t> Find(Book& book, const SearchRequest& request, std::int32_t& cursor) {
        return GetParam()(book, request, cursor);
    }
};

INSTANTIATE_TEST_SUITE_P(EveryStep, FindStep, ::testing::Values(&FindInBookByWindows, &FindInBook, &SmallBlockStep));

Steps RunSteps(FindStepFunction step, Book& book, const SearchRequest& request, std::int32_t cursor) {
    Steps steps;
    for (int guard = 0; guard < 100; ++guard) {
        const std::optional<std::int32_t> hit = step(book, request, cursor);
        if (!hit) break;
        steps.hits.push_back(*hit);
    }
    steps.cursorAfter = cursor;
    return steps;
}

// Numbered words, so that no stretch of the text repeats and every piece of it occurs once.
std::string Filler(std::size_t n) {
    std::string text;
    for (int i = 0; text.size() < n; ++i) text += "w" + std::to_string(i) + " ";
    text.resize(n);
    return text;
}

TEST_P(FindStep, StepsFromHitToHitAndLeaveTheCursorAtTheEndThatWasReached) {
    // A needle at 998 straddles the boundary of the first window, one at 1997 that of the window
    // from 995 (where a step from 0 that found nothing would go on).
    std::string text = Filler(4000);
    for (std::size_t at : {5u, 998u, 1997u, 3994u}) text.replace(at, 6, "needle");
    struct Case {
        std::string book;
        std::string needle;
        bool reverse;
        std::int32_t cursor;
        std::vector<std::int32_t> hits;
        std::int32_t cursorAfter;
    };
    const Case cases[] = {
        // Forward steps find overlapping matches one byte apart; backward ones do not.
        {"aaaa", "aa", false, 0, {0, 1, 2}, 4},
        {"aaaa", "aa", true, 4, {2}, 0},
        {text, "needle", false, 0, {5, 998, 1997, 3994}, 4000},
        {text, "needle", true, 4000, {3994, 1997, 998, 5}, 0},
        // Forwards a match at the cursor counts; backwards only one that ends at or before it.
        {text, "needle", false, 998, {998, 1997, 3994}, 4000},
        {text, "needle", true, 1003, {5}, 0},
        {text, "needle", true, 1004, {998, 5}, 0},
        // No search has begun: forwards from the book's first byte, counted from there.
        {"needle and more", "needle", false, -1, {0}, 15},
        {"needle and more", "needle", true, -1, {}, -1},
        // Nothing to look for, or nowhere left to look: nothing is read and the cursor stays.
        {"aaaa", "", false, 0, {}, 0},
        {"aaaa", "aa", false, 4, {}, 4},
        {"aaaa", "aa", true, 0, {}, 0},
        {"", "aa", false, 0, {}, 0},
        {"abc", "zz", false, 1, {}, 3},
        {"abc", "zz", true, 2, {}, 0},
        // Backwards from past the end (a cursor left by a longer book): from the end.
        {"aaaa", "aa", true, 40, {2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needle + (c.reverse ? " backward from " : " forward from ") + std::to_string(c.cursor) +
                     " in " + c.book.substr(0, 20));
        TempBook file(c.book);
        const Steps steps = RunSteps(GetParam(), file.book, {c.needle, true, c.reverse}, c.cursor);
        EXPECT_EQ(steps.hits, c.hits);
        EXPECT_EQ(steps.cursorAfter, c.cursorAfter);
    }
}

TEST_P(FindStep, ATextLongerThanAWindowEndsAtOnceAndOneOfAWholeWindowIsFound) {
    const std::string text = Filler(3000);
    TempBook file(text);
    std::int32_t cursor = 0;
    EXPECT_EQ(Find(file.book, {text.substr(100, 1001), true, false}, cursor), std::nullopt);
    EXPECT_EQ(cursor, 0);
    cursor = 3000;
    EXPECT_EQ(Find(file.book, {text.substr(100, 1001), true, true}, cursor), std::nullopt);
    EXPECT_EQ(cursor, 3000);
    // A text of exactly one window is found where it lies wholly inside one.
    cursor = 1234;
    EXPECT_EQ(Find(file.book, {text.substr(1234, 1000), true, false}, cursor), 1234);
    cursor = 2500;
    EXPECT_EQ(Find(file.book, {text.substr(1234, 1000), true, true}, cursor), 1234);
}

TEST_P(FindStep, CapitalsCountOnlyWhenTheSearchIsCaseSensitive) {
    TempBook file(Cp("Alpha, ЁЛКА и Ёжик."));
    struct Case {
        std::string text;  // as stored: in small letters when capitals do not count
        bool caseSensitive;
        std::optional<std::int32_t> hit;
    };
    const Case cases[] = {
        {"alpha", false, 0},
        {"alpha", true, std::nullopt},
        {"Alpha", true, 0},
        {Cp("ёлка"), false, 7},
        {Cp("ЁЛКА"), true, 7},
        {Cp("ёлка"), true, std::nullopt},
        {Cp("ёжик"), false, 14},
        {Cp("Ёжик"), true, 14},
        {Cp("ёжик"), true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + (c.caseSensitive ? " case-sensitive" : ""));
        std::int32_t cursor = 0;
        EXPECT_EQ(Find(file.book, {c.text, c.caseSensitive, false}, cursor), c.hit);
    }
}

TEST_P(FindStep, NoBookFindsNothing) {
    Book book;
    std::int32_t cursor = 0;
    EXPECT_EQ(Find(book, {"a", false, false}, cursor), std::nullopt);
    EXPECT_EQ(cursor, 0);
}


// A plain scan of the bytes as the map takes them, for the scanner to agree with.
std::size_t PlainFirst(const ByteMap& map, std::string_view text, std::string_view bytes) {
    std::string mapped(bytes);
    for (char& c : mapped) c = static_cast<char>(map[static_cast<std::uint8_t>(c)]);
    return Npos(std::string_view(mapped).find(text));
}
std::size_t PlainLast(const ByteMap& map, std::string_view text, std::string_view bytes) {
    std::string mapped(bytes);
    for (char& c : mapped) c = static_cast<char>(map[static_cast<std::uint8_t>(c)]);
    return Npos(std::string_view(mapped).rfind(text));
}

TEST(ByteScanner, FindsWhatAPlainScanOfTheMappedBytesFinds) {
    // Maps where a byte has one raw form, two (capitals folded), none (a text with it is never
    // found) or more than an anchor has room for (every byte of the second half maps to 'x').
    ByteMap identity;
    ByteMap folded = MakeLowerCaseTable();
    ByteMap crowded;
    for (int b = 0; b < 256; ++b) {
        identity[b] = static_cast<std::uint8_t>(b);
        crowded[b] = b >= 128 ? 'x' : static_cast<std::uint8_t>(b);
    }
    folded[static_cast<std::uint8_t>('#')] = '-';  // '#' is compared as '-'; nothing maps to '#'
    const ByteMap* maps[] = {&identity, &folded, &crowded};
    const NarrowString letters = Cp("aAbЯя") + "x-#" + std::string(1, '\xF0');
    std::mt19937 random(5);
    for (int round = 0; round < 6000; ++round) {
        const ByteMap& map = *maps[round % 3];
        auto pick = [&](std::size_t n) {
            std::string s;
            for (std::size_t i = 0; i < n; ++i) s += letters[random() % letters.size()];
            return s;
        };
        // Texts of up to 5 bytes in windows up to a few vectors long, where the vector loops
        // hand over to their tails at every length.
        std::string text = pick(1 + random() % 5);
        for (char& c : text) c = static_cast<char>(map[static_cast<std::uint8_t>(c)]);
        const std::string bytes = pick(random() % 150);
        std::array<std::uint32_t, 256> counts{};
        for (int b = 0; b < 256; ++b) counts[b] = random() % 3;
        const ByteScanner scanner(text, map, counts);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        ASSERT_EQ(scanner.FindFirst(data, bytes.size()), PlainFirst(map, text, bytes)) << text << " in " << bytes;
        ASSERT_EQ(scanner.FindLast(data, bytes.size()), PlainLast(map, text, bytes)) << text << " in " << bytes;
    }
    const ByteScanner never("#", folded, {});
    EXPECT_TRUE(never.NeverFound());
    EXPECT_EQ(never.FindFirst(reinterpret_cast<const std::uint8_t*>("-#-"), 3), ByteScanner::kNone);
}

// Book bytes of a few letters in both cases and a code page to read them in.
struct RandomBook {
    std::string bytes;
    CodePage codePage;
};

TEST(SearchBook, EveryStepFromEveryKindOfCursorFindsWhatTheWindowByWindowStepFinds) {
    // Books past two windows, so that the window step's seams fall on matches; small blocks and
    // three threads make many seams of the block step and share each book out.
    const NarrowString letters = Cp("аАбБ") + "aB ";
    const CodePage codePages[] = {kWin, kDos, kKoi8r, kIso};
    const SearchTuning tunings[] = {{}, {7, 20, 30, 3}, {64, 0, 0, 4}};
    std::mt19937 random(3);
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        const std::size_t size = random() % 3000;
        for (std::size_t i = 0; i < size; ++i) bytes += letters[random() % letters.size()];
        TempBook file(bytes);
        SetSourceCodePage(file.book, codePages[round % 4]);
        SearchRequest request;
        request.caseSensitive = random() % 2 == 0;
        request.reverse = random() % 2 == 0;
        for (std::size_t i = 1 + random() % 4; i > 0; --i) request.text += letters[random() % letters.size()];
        if (!request.caseSensitive) ToLowerText(request.text);
        const std::int32_t start = static_cast<std::int32_t>(random() % (size + 20)) - 10;
        const SearchTuning& tuning = tunings[round % 3];
        std::int32_t expectedCursor = start;
        std::int32_t cursor = start;
        for (int step = 0; step < 30; ++step) {
            SCOPED_TRACE("round " + std::to_string(round) + " step " + std::to_string(step));
            const std::optional<std::int32_t> expected = FindInBookByWindows(file.book, request, expectedCursor);
            const SearchOutcome outcome = SearchBook(file.book, request, cursor, nullptr, tuning);
            ASSERT_EQ(outcome.end == SearchEnd::kFound, expected.has_value());
            if (expected) {
                ASSERT_EQ(outcome.hit, *expected);
            }
            ASSERT_EQ(cursor, expectedCursor);
            if (!expected) break;
        }
    }
}

TEST(SearchBook, AStoppedStepReadsNothingAndLeavesTheCursor) {
    TempBook file(std::string(5000, 'a') + "needle");
    for (const bool reverse : {false, true}) {
        SearchControl control;
        control.cancel = true;
        std::int32_t cursor = reverse ? 5006 : 0;
        const SearchOutcome outcome = SearchBook(file.book, {"needle", true, reverse}, cursor, &control, {64, 0, 0, 4});
        EXPECT_EQ(outcome.end, SearchEnd::kCancelled);
        EXPECT_EQ(cursor, reverse ? 5006 : 0);
        EXPECT_EQ(control.scanned.load(), 0);
    }
    // Without the stop, the same step looks through the whole book and tells so.
    SearchControl control;
    std::int32_t cursor = 0;
    EXPECT_EQ(SearchBook(file.book, {"needle", true, false}, cursor, &control, {64, 0, 0, 4}).hit, 5000);
    EXPECT_EQ(control.scanned.load(), 5001);
}

}  // namespace
}  // namespace quillo
