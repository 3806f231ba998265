#include "layout/Hyphenation.h"

#include <gtest/gtest.h>

#include "tests/layout/LayoutTestSupport.h"

namespace quillo {
namespace {

using test::Cp;

constexpr int kLast = -1000;

struct HyphenationCase {
    const char* word;  // UTF-8
    int k;  // kLast: the word's last character
    std::vector<int> points;
};

class HyphenationPointsTest : public testing::TestWithParam<HyphenationCase> {};

TEST_P(HyphenationPointsTest, GivesTheSyllablePointsUpToK) {
    const HyphenationCase& c = GetParam();
    const NarrowString word = Cp(c.word);
    const int k = c.k == kLast ? static_cast<int>(word.size()) - 1 : c.k;
    EXPECT_EQ(HyphenationPoints(word, k), c.points) << c.word << " k=" << k;
}

INSTANTIATE_TEST_SUITE_P(
    Words, HyphenationPointsTest,
    testing::Values(HyphenationCase{"молоко", kLast, {2, 4}},        // мо-ло-ко
                    HyphenationCase{"сестра", kLast, {3}},           // сес-тра
                    HyphenationCase{"программа", kLast, {4, 7}},     // прог-рам-ма
                    HyphenationCase{"здравствуйте", kLast, {5, 10}}, // здрав-ствуй-те
                    HyphenationCase{"только", kLast, {}},            // no split before or after the soft sign
                    HyphenationCase{"слово,", kLast, {3}},           // punctuation belongs to the word
                    HyphenationCase{"МОЛОКО", kLast, {2, 4}},        // capitals are letters too
                    HyphenationCase{"молоко", 3, {2}},            // only points at or before k
                    HyphenationCase{"молоко", 1, {}},             // two characters always stay
                    HyphenationCase{"молоко", 40, {2, 4}},        // k beyond the word: its last character
                    HyphenationCase{"молоко", -7, {}},
                    HyphenationCase{"banana", kLast, {}},            // Latin words are never split
                    HyphenationCase{"подъезд", kLast, {}},           // never before a hard sign
                    HyphenationCase{"мо", kLast, {}},
                    HyphenationCase{"", 0, {}}));

TEST(VisitHyphenationPoints, VisitsFromTheLargestPointAndStopsWhenAsked) {
    const NarrowString word = Cp("здравствуйте");
    std::vector<int> seen;
    VisitHyphenationPoints(word, 11, [&](int p) {
        seen.push_back(p);
        return false;
    });
    EXPECT_EQ(seen, (std::vector<int>{10, 5}));
    seen.clear();
    VisitHyphenationPoints(word, 11, [&](int p) {
        seen.push_back(p);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<int>{10}));
}

}  // namespace
}  // namespace quillo
