#include "text/Book.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "text/CodePage.h"
#include "text/TextHelpers.h"

namespace quillo {

const char kNoText[] = "No text";

bool HasOpenBook(const Book& book) { return !book.bookPath.empty() && book.file.IsOpen(); }

namespace {

// How many bytes a read of length bytes at offset may deliver: the file ends at the size measured
// when it was opened, so a book that has grown since is read with its old end, and a length far
// beyond the file never turns into a huge allocation. Negative offsets and lengths give nothing
// (a negative offset would otherwise read from 0 and break the offset arithmetic of the caller).
std::size_t WindowLength(const Book& book, std::int64_t offset, std::int64_t length) {
    const std::int64_t size = book.Size();
    if (offset < 0 || length <= 0 || offset >= size) return 0;
    return static_cast<std::size_t>(std::min(length, size - offset));
}

}  // namespace

std::size_t ReadTextWindow(Book& book, std::int64_t offset, std::int64_t length, std::vector<std::uint8_t>& window) {
    window.clear();
    if (!HasOpenBook(book)) return 0;
    const std::size_t n = WindowLength(book, offset, length);
    if (n == 0) return 0;
    book.file.SeekTo(offset);
    book.file.ReadBytes(window, n);
    ToWorking(book.sourceCodePage, window);
    return window.size();
}

NarrowString ReadTextWindow(Book& book, std::int64_t offset, std::int64_t length) {
    std::vector<std::uint8_t> bytes;
    ReadTextWindow(book, offset, length, bytes);
    return NarrowString(bytes.begin(), bytes.end());
}

namespace {

// What line-break normalisation needs to know of a byte, as flag bits. Ordinary text and blanks
// are told apart without a branch (they alternate at every word); only the rare bytes that are
// changed take one.
constexpr std::uint8_t kNonBlank = 1;     // not space, tab, CR or LF
constexpr std::uint8_t kSentenceEnd = 2;  // ".", "!", "?", ";"
constexpr std::uint8_t kRewritten = 4;    // CR, LF, 0x1E

constexpr std::array<std::uint8_t, 256> BuildLineFlags() {
    std::array<std::uint8_t, 256> flags{};
    for (int b = 0; b < 256; ++b) flags[b] = kNonBlank;
    flags[' '] = 0;
    flags['\t'] = 0;
    flags['\r'] = kRewritten;
    flags['\n'] = kRewritten;
    flags[0x1E] = kNonBlank | kRewritten;
    for (char c : {'.', '!', '?', ';'}) flags[static_cast<std::uint8_t>(c)] = kNonBlank | kSentenceEnd;
    return flags;
}
constexpr std::array<std::uint8_t, 256> kLineFlags = BuildLineFlags();

}  // namespace

void NormalizeLineBreaks(NarrowString& window) {
    // A line feed joins its lines when a non-blank byte comes directly after it and the nearest
    // non-blank byte before it exists, lies on the same line and is no sentence end. Only line
    // feeds and carriage returns change from blank to space here, and 0x1E stays non-blank as
    // '-', so the nearest non-blank byte before i can be carried along in one pass.
    //
    // "Same line": the line feed that ends an empty (or blank) line must stay, or the empty line
    // between two paragraphs would vanish and the next paragraph start with a stray space.
    //
    // Between two bytes that may change (CR, LF, 0x1E) only the nearest non-blank byte before the
    // second one matters, so the text between them is skipped, found by searching for each of the
    // three bytes in turn, and looked at only backwards from the next one over its blanks.
    char* const text = window.data();  // a local pointer: the stores below cannot move it
    const std::size_t n = window.size();
    bool lineHasText = false;       // a non-blank byte lies before i on the current line
    bool afterSentenceEnd = false;  // the nearest non-blank byte before i ends a sentence
    // Where the next CR, LF and 0x1E lie at or after i (n for none), searched again once passed.
    std::size_t next[3] = {0, 0, 0};
    const char kChanged[3] = {'\r', '\n', '\x1E'};
    auto find = [&](int k, std::size_t from) {
        const void* at = std::memchr(text + from, kChanged[k], n - from);
        next[k] = at ? static_cast<std::size_t>(static_cast<const char*>(at) - text) : n;
    };
    for (int k = 0; k < 3; ++k) find(k, 0);
    std::size_t i = 0;
    while (i < n) {
        const std::size_t j = std::min({next[0], next[1], next[2]});
        std::size_t last = j;
        while (last > i && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
        if (last > i) {
            lineHasText = true;
            afterSentenceEnd = (kLineFlags[static_cast<std::uint8_t>(text[last - 1])] & kSentenceEnd) != 0;
        }
        if (j == n) break;
        if (text[j] == '\r') {
            text[j] = ' ';
            find(0, j + 1);
        } else if (text[j] == '\x1E') {
            text[j] = '-';
            lineHasText = true;
            afterSentenceEnd = false;
            find(2, j + 1);
        } else {
            const bool nextStartsText = j + 1 < n && (kLineFlags[static_cast<std::uint8_t>(text[j + 1])] & kNonBlank);
            if (lineHasText && nextStartsText && !afterSentenceEnd) {
                text[j] = ' ';
            } else {
                lineHasText = false;  // this line feed ends a line; the next starts afresh
            }
            find(1, j + 1);
        }
        i = j + 1;
    }
}

NarrowString ReadSnippet(Book& book, std::int64_t offset, std::int64_t length) {
    if (!HasOpenBook(book)) return kNoText;
    NarrowString text;
    const std::size_t n = WindowLength(book, offset, length);
    if (n > 0) {
        book.file.SeekTo(offset);
        book.file.ReadString(text, n);
    }
    ToWorking(book.sourceCodePage, text);
    // Drop the first and the last word: the region may cut them.
    const std::size_t firstSpace = text.find(' ');
    if (firstSpace != NarrowString::npos) text.erase(0, firstSpace + 1);
    const std::size_t lastSpace = text.rfind(' ');
    if (lastSpace != NarrowString::npos) text.erase(lastSpace);
    if (text.empty()) return kNoText;
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return ReplaceAll(text, "\n", "\r\n");
}

void SetSourceCodePage(Book& book, int codePage) {
    // Auto, UTF-8, unknown and out-of-range values leave the conversion alone.
    if (IsBookCodePage(codePage)) book.sourceCodePage = static_cast<CodePage>(codePage);
}

DetectionDecision DetectBookCodePage(Book& book) {
    if (!HasOpenBook(book)) return {kWin, DetectionMessage::kNone};
    book.file.Rewind();
    std::vector<std::uint8_t> sample;
    book.file.ReadBytes(sample, static_cast<std::size_t>(std::min<std::int32_t>(book.Size(), kDetectionSampleSize)));
    const DetectionDecision decision = DecideDetectedCodePage(DetectCodePage(sample));
    SetSourceCodePage(book, decision.use);
    book.file.Rewind();
    return decision;
}

}  // namespace quillo
