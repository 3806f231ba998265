// Russian hyphenation by syllable rules. A word is every byte between two blanks, punctuation
// included; only the Russian letter, vowel and consonant classes take part, so Latin words get no
// split points. A point p means word[0, p) stays on the line followed by "-" and word[p, ...)
// begins the next line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/CharClasses.h"

namespace quillo {

// Calls visit(p) for each split point of word at or before k (the index of the last character that
// fits on the line), from the largest point to the smallest, and stops as soon as visit returns
// true. Points lie between 2 and k, so at least two characters stay before a hyphen. A k outside
// the word is taken as its last character.
template <typename Visit>
void VisitHyphenationPoints(std::string_view word, int k, Visit&& visit) {
    const int length = static_cast<int>(word.size());
    if (length < 3) return;
    if (k > length - 1) k = length - 1;
    if (k < 2) return;
    auto at = [&](int i) { return static_cast<std::uint8_t>(word[i]); };
    // Rule B splits two consonants only when a vowel stands somewhere after the split, or the
    // second half would be a syllable without one.
    bool vowelFollows = false;
    for (int i = k; i < length && !vowelFollows; ++i) vowelFollows = IsCyrillicVowel(at(i));
    // Neither rule can fire at the last character: both look at the byte after i.
    for (int i = std::min(k - 1, length - 2); i >= 1; --i) {
        const std::uint8_t c = at(i);
        const std::uint8_t next = at(i + 1);
        if (IsCyrillicVowel(c) && i + 2 < length && IsCyrillicLetter(next) && IsCyrillicLetter(at(i + 2)) &&
            (IsCyrillicVowel(next) || IsCyrillicVowel(at(i + 2)))) {
            // Rule A: split after a vowel that a two-letter syllable with a vowel follows.
            vowelFollows = true;
            if (visit(i + 1)) return;
        } else if (IsCyrillicConsonant(c) && IsCyrillicConsonant(next) && next != 0xFC && next != 0xFA &&
                   IsCyrillicVowel(at(i - 1)) && vowelFollows) {
            // Rule B: split between two consonants after a vowel; never before a soft or hard sign.
            if (visit(i + 1)) return;
        }
    }
}

// The split points of word at or before k, in ascending order.
std::vector<int> HyphenationPoints(std::string_view word, int k);

}  // namespace quillo
