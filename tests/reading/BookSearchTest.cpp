// Finding text in a book window by window: the substring search of each window in both
// directions, the lower-casing of a window, and the steps over a whole book with their cursor.
#include "reading/BookSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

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

Steps RunSteps(Book& book, const SearchRequest& request, std::int32_t cursor) {
    Steps steps;
    for (int guard = 0; guard < 100; ++guard) {
        const std::optional<std::int32_t> hit = FindInBook(book, request, cursor);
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

TEST(FindInBook, StepsFromHitToHitAndLeaveTheCursorAtTheEndThatWasReached) {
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
        const Steps steps = RunSteps(file.book, {c.needle, true, c.reverse}, c.cursor);
        EXPECT_EQ(steps.hits, c.hits);
        EXPECT_EQ(steps.cursorAfter, c.cursorAfter);
    }
}

TEST(FindInBook, ATextLongerThanAWindowEndsAtOnceAndOneOfAWholeWindowIsFound) {
    const std::string text = Filler(3000);
    TempBook file(text);
    std::int32_t cursor = 0;
    EXPECT_EQ(FindInBook(file.book, {text.substr(100, 1001), true, false}, cursor), std::nullopt);
    EXPECT_EQ(cursor, 0);
    cursor = 3000;
    EXPECT_EQ(FindInBook(file.book, {text.substr(100, 1001), true, true}, cursor), std::nullopt);
    EXPECT_EQ(cursor, 3000);
    // A text of exactly one window is found where it lies wholly inside one.
    cursor = 1234;
    EXPECT_EQ(FindInBook(file.book, {text.substr(1234, 1000), true, false}, cursor), 1234);
    cursor = 2500;
    EXPECT_EQ(FindInBook(file.book, {text.substr(1234, 1000), true, true}, cursor), 1234);
}

TEST(FindInBook, CapitalsCountOnlyWhenTheSearchIsCaseSensitive) {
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
        EXPECT_EQ(FindInBook(file.book, {c.text, c.caseSensitive, false}, cursor), c.hit);
    }
}

TEST(FindInBook, NoBookFindsNothing) {
    Book book;
    std::int32_t cursor = 0;
    EXPECT_EQ(FindInBook(book, {"a", false, false}, cursor), std::nullopt);
    EXPECT_EQ(cursor, 0);
}

}  // namespace
}  // namespace quillo
