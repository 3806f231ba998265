// The default text font on the default 480x640 screen: a forward page must be full, that is end
// before the 1000-byte window it was laid out from ends, or the page stops part-way down the screen
// with a stretched last line. Every sample book (in its own code page) and a few long texts are
// paged through from the start; each must have at least 95 % full pages. Pages whose window is cut
// short by the end of the book cannot be full and are not counted.
#include <cstdio>
#include <random>
#include <string>

#include "tests/app/ReaderTestSupport.h"
#include "resources/ResourceIds.h"

namespace quillo::testing {
namespace {

std::string ReadSample(const std::string& name) { return ReadBytes(SamplePath(name)); }

// The two stories one after the other, over and over: a long book of real prose, hard-wrapped.
std::string RepeatedSamples() {
    const std::string stories = ReadSample("russian-cp1251.txt") + "\r\n" + ReadSample("english.txt") + "\r\n";
    std::string text;
    while (text.size() < 150000) text += stories;
    return text;
}

// Russian-like prose in cp1251: words made of Russian syllables, sentences of 4 to 18 words,
// paragraphs of 1 to 7 sentences, a share of them dialogue. With `wrapColumns` the lines are
// hard-wrapped with CR LF and paragraphs indented, as scanned books are; without, every paragraph
// is one long line, as converted books are.
std::string GeneratedRussianProse(std::size_t size, std::size_t wrapColumns, unsigned seed) {
    static const char* const kSyllables[] = {
        "\xEF\xF0\xE8", "\xE2\xE5", "\xF2", "\xF1\xF2\xE2\xEE", "\xEC\xEE", "\xEB\xEE", "\xEA\xEE",
        "\xE4\xE0", "\xED\xE5", "\xEF\xEE", "\xF0\xE0", "\xF1\xEA\xE0", "\xE7\xE0", "\xF7\xE5",
        "\xEB\xFC", "\xED\xE8", "\xE3\xEE", "\xF0\xEE\xE4", "\xE1\xFB", "\xF8\xEB\xE0", "\xF2\xE5",
        "\xE2\xE8\xE4", "\xF1\xEB\xEE", "\xEC\xE8\xF0", "\xE6\xE8", "\xE4\xF3", "\xE9", "\xF9\xE8",
    };
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::string text;
    while (text.size() < size) {
        std::string paragraph = pick(0, 3) == 0 ? "\x97 " : "";
        const int sentences = pick(1, 7);
        for (int s = 0; s < sentences; ++s) {
            const int words = pick(4, 18);
            for (int w = 0; w < words; ++w) {
                std::string word;
                const int syllables = pick(1, 4);
                for (int k = 0; k < syllables; ++k) word += kSyllables[pick(0, std::size(kSyllables) - 1)];
                if (w == 0) word[0] = static_cast<char>(static_cast<unsigned char>(word[0]) - 0x20);
                paragraph += word;
                paragraph += w + 1 == words ? (pick(0, 5) == 0 ? "?" : ".") : (pick(0, 6) == 0 ? ", " : " ");
            }
            if (s + 1 < sentences) paragraph += " ";
        }
        if (wrapColumns == 0) {
            text += paragraph + "\r\n";
            continue;
        }
        std::string line = "     ";
        std::size_t start = 0;
        while (start < paragraph.size()) {
            std::size_t end = paragraph.find(' ', start);
            if (end == std::string::npos) end = paragraph.size();
            const std::string word = paragraph.substr(start, end - start);
            if (line.size() + word.size() + 1 > wrapColumns && !line.empty()) {
                text += line + "\r\n";
                line.clear();
            }
            line += (line.empty() || line == "     " ? "" : " ") + word;
            start = end + 1;
        }
        text += line + "\r\n";
    }
    return text;
}

struct BookCase {
    const char* name;
    const char* codePage;
    std::string (*bytes)();
};

const BookCase kBooks[] = {
    {"english.txt", "Win", [] { return ReadSample("english.txt"); }},
    {"russian-cp1251.txt", "Win", [] { return ReadSample("russian-cp1251.txt"); }},
    {"russian-cp866.txt", "DOS", [] { return ReadSample("russian-cp866.txt"); }},
    {"russian-koi8r.txt", "KOI8R", [] { return ReadSample("russian-koi8r.txt"); }},
    {"russian-iso8859-5.txt", "ISO", [] { return ReadSample("russian-iso8859-5.txt"); }},
    {"repeated samples", "Win", RepeatedSamples},
    {"generated prose, wrapped", "Win", [] { return GeneratedRussianProse(200000, 70, 7); }},
    {"generated prose, a line a paragraph", "Win", [] { return GeneratedRussianProse(200000, 0, 11); }},
};

class FullPageTest : public ReaderTest {};

TEST_F(FullPageTest, ForwardPagesAreFullAtTheDefaultFont) {
    for (const BookCase& book : kBooks) {
        SCOPED_TRACE(book.name);
        const std::string path = WriteBook("book.txt", book.bytes());
        std::remove((path + ".trc").c_str());
        WriteConfig({"File=" + path, std::string("CodePage=") + book.codePage});
        int counted = 0;
        int full = 0;
        Run({[&] {
            for (int turns = 0; turns < 100000; ++turns) {
                const ReaderView view = Window().View();
                const std::int32_t start = view.page.pageStart;
                const std::int32_t size = view.bookState.book.Size();
                ASSERT_GT(view.page.pageLength, 0);
                if (start + 1000 < size) {
                    ++counted;
                    if (start + view.page.pageLength < start + 1000) ++full;
                }
                if (start + view.page.pageLength >= size) break;
                Window().RunCommand(resources::kCmdNextPage);
            }
        }});
        ASSERT_GT(counted, 0);
        const double share = 100.0 * full / counted;
        std::printf("full forward pages, %s: %d of %d (%.1f %%)\n", book.name, full, counted, share);
        EXPECT_GE(share, 95.0) << full << " of " << counted;
    }
}

}  // namespace
}  // namespace quillo::testing
