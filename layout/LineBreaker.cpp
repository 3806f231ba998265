#include "layout/LineBreaker.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "layout/Hyphenation.h"
#include "layout/Justification.h"
#include "text/CharClasses.h"

namespace quillo {
namespace {

constexpr int kSmartIndent = 3;

// The text of one paragraph as the line that starts at P sees it: an optional smart indent of
// three spaces, the source bytes window[sourceBegin, sourceEnd), and an optional hyphen when a word
// runs on after the window. It is read in place, so cutting a long paragraph into lines never
// copies the rest of the paragraph.
struct ParagraphText {
    const char* window;
    int position;     // P: where the paragraph text starts in the window
    int indent;       // 0, or the three spaces of the smart indent
    int sourceBegin;  // P plus the leading blanks the smart indent replaced
    int sourceEnd;    // the line feed, or the window end
    bool hyphen;

    int SourceLength() const { return sourceEnd - sourceBegin; }
    int Length() const { return indent + SourceLength() + (hyphen ? 1 : 0); }
    char At(int i) const {
        if (i < indent) return ' ';
        i -= indent;
        return i < SourceLength() ? window[sourceBegin + i] : '-';
    }
    // The indent belongs to the paragraph's first byte; the hyphen repeats the last source byte.
    std::int16_t OffsetAt(int i) const {
        if (i < indent) return static_cast<std::int16_t>(position);
        i -= indent;
        if (i < SourceLength()) return static_cast<std::int16_t>(sourceBegin + i);
        return static_cast<std::int16_t>(SourceLength() > 0 ? sourceEnd - 1 : position);
    }
    // The window position that stands for text index i (i at or after the indent).
    int WindowPosition(int i) const { return sourceBegin + i - indent; }
};

class FirstPass {
public:
    // Lays out into `result`, which is empty, taking its lines from the pool.
    FirstPass(std::string_view window, bool startsParagraph, bool hyphenAtWindowEnd, const LineFormat& format,
              LayoutResult& result, LinePool& pool)
        : window_(window.data()),
          length_(static_cast<int>(std::min<std::size_t>(window.size(), kMaxLayoutWindow))),
          startsParagraph_(startsParagraph),
          hyphenAtWindowEnd_(hyphenAtWindowEnd),
          format_(format),
          result_(result),
          pool_(pool) {
        result_.lines.reserve(32);
        result_.lineEnds.reserve(32);
    }

    // Cuts lines until the window is used up, or until maxLines lines are there (0: no limit).
    // Tells whether it came to the window's end.
    bool Run(std::size_t maxLines) {
        int p = 0;
        while (p < length_ && (maxLines == 0 || result_.lines.size() < maxLines)) p = CutLine(p);
        return p >= length_;
    }

private:
    // Adds the next line that starts at window position p and returns where the one after it
    // starts.
    int CutLine(int p) {
        const void* feed = std::memchr(window_ + p, '\n', static_cast<std::size_t>(length_ - p));
        const bool endsWithBreak = feed != nullptr;
        const int f = endsWithBreak ? static_cast<int>(static_cast<const char*>(feed) - window_) : length_;

        if (f == p) {  // an empty paragraph: the line is its line feed alone
            AddLineFeed(p);
            return Finish(p + 1);
        }

        ParagraphText t{window_, p, 0, p, f, false};
        if (ParagraphStart() && format_.settings.smartText) {
            while (t.sourceBegin < f && IsBlank(window_[t.sourceBegin])) ++t.sourceBegin;
            t.indent = kSmartIndent;
        }
        if (f == length_ && hyphenAtWindowEnd_ && IsLetter(static_cast<std::uint8_t>(window_[length_ - 1]))) {
            t.hyphen = true;
        }
        const int length = t.Length();

        // A character wider than the whole line still goes on a line of its own; otherwise the
        // layout could never get past it. (Such a line is never hyphenated: a word that runs
        // across its end begins the text, so fitWidth_ need not count the forced character.)
        const int n = std::max(1, Fit(t));

        if (n == length) {  // the rest of the paragraph fits
            LayoutLine& line = AddText(t, length);
            if (!endsWithBreak) return Finish(f);
            line.text.push_back('\n');
            line.offsets.push_back(static_cast<std::int16_t>(f));
            return Finish(f + 1);
        }

        int wordStart = n - 1;
        int wordEnd = n - 1;
        if (!IsBlank(t.At(n - 1))) {
            while (wordStart > 0 && !IsBlank(t.At(wordStart - 1))) --wordStart;
            wordEnd = n;
            while (wordEnd < length && !IsBlank(t.At(wordEnd))) ++wordEnd;
        }

        int cut = n;
        bool hyphenate = false;
        if (wordStart != wordEnd && wordEnd != n && wordStart != 0) {
            // A word that does not begin the paragraph text runs across the line end: it moves to
            // the next line whole, or is split at the largest syllable point that leaves room for
            // the hyphen.
            cut = wordStart;
            if (format_.settings.hyphenate) {
                const std::int64_t hyphenWidth = format_.widths.Width('-');
                const std::string_view word = Word(t, wordStart, wordEnd);
                prefixEnd_ = n;
                prefixWidth_ = fitWidth_;
                VisitHyphenationPoints(word, n - 1 - wordStart, [&](int point) {
                    if (PrefixWidth(t, wordStart + point) + hyphenWidth > format_.lineWidth) return false;
                    cut = wordStart + point;
                    hyphenate = true;
                    return true;
                });
            }
        }
        // Otherwise the break falls on a blank, the word ends exactly at the line end, or a word
        // longer than the line begins the paragraph text and is cut where it stops fitting.

        LayoutLine& line = AddText(t, cut);
        if (hyphenate) {
            line.text.push_back('-');
            line.offsets.push_back(line.offsets.back());
        }
        // A cut inside the smart indent stands for no byte yet: the next line starts where this
        // one did, now without the indent, so the position never moves backwards.
        return Finish(std::max(p, t.WindowPosition(cut)));
    }

    // The paragraph-start rule of the first pass: after a line that ends a paragraph, or at the
    // window start when the window starts one.
    bool ParagraphStart() const {
        if (result_.lines.empty() || result_.lines.back().text.empty()) return startsParagraph_;
        return result_.lines.back().text.back() == '\n';
    }

    // FitCount over the paragraph text; fitWidth_ is left at the width of what fits, for the
    // hyphenation test. The indent, the source bytes and the hyphen are summed part by part so
    // that the hot loop reads the window directly.
    int Fit(const ParagraphText& t) {
        std::int64_t sum = 0;
        const std::int64_t limit = format_.lineWidth;
        const CharWidthTable& widths = format_.widths;
        const int count = FitPart(t.indent, [](int) { return std::uint8_t{' '}; }, sum, limit, widths);
        if (count < t.indent) return count;
        const char* source = window_ + t.sourceBegin;
        const int sourceLength = t.SourceLength();
        const int fitSource = FitPart(
            sourceLength, [source](int i) { return static_cast<std::uint8_t>(source[i]); }, sum, limit, widths);
        if (fitSource < sourceLength || !t.hyphen) return t.indent + fitSource;
        return t.indent + sourceLength + FitPart(1, [](int) { return std::uint8_t{'-'}; }, sum, limit, widths);
    }

    template <typename ByteAt>
    int FitPart(int length, ByteAt byteAt, std::int64_t& sum, std::int64_t limit, const CharWidthTable& widths) {
        for (int i = 0; i < length; ++i) {
            const std::int64_t next = sum + widths.Width(byteAt(i));
            if (next > limit) {
                fitWidth_ = sum;
                return i;
            }
            sum = next;
        }
        fitWidth_ = sum;
        return length;
    }

    // The width of T[0, end) for an end at or before the fitting count n, found by taking the
    // widths of T[end, n) off the fitting width. Hyphenation points are tried from the largest
    // down, so the running subtraction costs one pass over the word in all.
    std::int64_t PrefixWidth(const ParagraphText& t, int end) {
        while (prefixEnd_ > end) {
            --prefixEnd_;
            prefixWidth_ -= format_.widths.Width(static_cast<std::uint8_t>(t.At(prefixEnd_)));
        }
        return prefixWidth_;
    }

    // The word as hyphenation sees it; copied only when it ends with the hyphen added at the
    // window end, which is not in the window.
    std::string_view Word(const ParagraphText& t, int begin, int end) {
        if (!t.hyphen || end < t.Length()) {
            return std::string_view(window_ + t.WindowPosition(begin), static_cast<std::size_t>(end - begin));
        }
        wordCopy_.assign(window_ + t.WindowPosition(begin), static_cast<std::size_t>(end - begin - 1));
        wordCopy_.push_back('-');
        return wordCopy_;
    }

    // Adds the line T[0, count), leaving room for the hyphen or line feed that may follow.
    LayoutLine& AddText(const ParagraphText& t, int count) {
        LayoutLine& line = NewLine();
        // Room for the hyphen or line feed, rounded up so that a line taken back from the pool
        // mostly has it already.
        const std::size_t room = std::bit_ceil(static_cast<std::size_t>(count) + 2);
        line.text.reserve(room);
        line.offsets.reserve(room);
        line.text.resize(static_cast<std::size_t>(count));
        line.offsets.resize(static_cast<std::size_t>(count));
        char* text = line.text.data();
        std::int16_t* offsets = line.offsets.data();
        const int indent = std::min(count, t.indent);
        for (int i = 0; i < indent; ++i) {
            text[i] = ' ';
            offsets[i] = static_cast<std::int16_t>(t.position);
        }
        const int source = std::min(count - indent, t.SourceLength());
        std::memcpy(text + indent, window_ + t.sourceBegin, static_cast<std::size_t>(source));
        for (int i = 0; i < source; ++i) offsets[indent + i] = static_cast<std::int16_t>(t.sourceBegin + i);
        for (int i = indent + source; i < count; ++i) {  // the hyphen added at the window end
            text[i] = t.At(i);
            offsets[i] = t.OffsetAt(i);
        }
        return line;
    }

    LayoutLine& NewLine() { return result_.lines.emplace_back(pool_.Take()); }

    void AddLineFeed(int offset) {
        LayoutLine& line = NewLine();
        line.text.push_back('\n');
        line.offsets.push_back(static_cast<std::int16_t>(offset));
    }

    int Finish(int next) {
        result_.lineEnds.push_back(next);
        return next;
    }

    const char* window_;
    int length_;
    bool startsParagraph_;
    bool hyphenAtWindowEnd_;
    const LineFormat& format_;
    LayoutResult& result_;
    LinePool& pool_;
    std::int64_t fitWidth_ = 0;     // width of the part of the paragraph text that fits
    int prefixEnd_ = 0;             // PrefixWidth's running end and width
    std::int64_t prefixWidth_ = 0;
    std::string wordCopy_;
};

}  // namespace

void LayOutWindow(std::string_view window, bool startsParagraph, bool hyphenAtWindowEnd, const LineFormat& format,
                  std::size_t maxLines, LayoutResult& result, LinePool& pool) {
    pool.Recycle(result);
    const bool reachedEnd = FirstPass(window, startsParagraph, hyphenAtWindowEnd, format, result, pool).Run(maxLines);
    FinishLines(result, startsParagraph, format, reachedEnd);
}

LayoutResult LayOutWindow(std::string_view window, bool startsParagraph, bool hyphenAtWindowEnd,
                          const LineFormat& format, std::size_t maxLines) {
    LayoutResult result;
    LinePool pool;
    LayOutWindow(window, startsParagraph, hyphenAtWindowEnd, format, maxLines, result, pool);
    return result;
}

}  // namespace quillo
