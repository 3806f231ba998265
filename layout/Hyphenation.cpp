/*
 * Collects the split points that the visitor yields from largest to smallest, then reverses them
 * into ascending order.
 */
#include "layout/Hyphenation.h"

#include <algorithm>

namespace quillo {

std::vector<int> HyphenationPoints(std::string_view word, int k) {
    std::vector<int> points;
    VisitHyphenationPoints(word, k, [&](int p) {
        points.push_back(p);
        return false;
    });
    std::reverse(points.begin(), points.end());
    return points;
}

}  // namespace quillo
