// Every page is full: at any screen size, font and orientation a page shows as many lines as fit,
// unless the book ends first. Every sample book (in its own code page) and a few long texts are
// paged through from the start over a table of screens, fonts and orientations; going forward
// and back again returns to the same pages; and with no margins the default 480×640 screen shows
// the pages it always did (tests/fixtures/app/pages-480x640-margins-0.tsv, which names each page's
// start, length and the offsets of its lines, as the reader showed them before pages grew beyond
// their 1000-byte window).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/app/ReaderTestSupport.h"
#include "resources/ResourceIds.h"
#include "text/Book.h"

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

class FullPageTest : public ReaderTest {
protected:
    // The page as the dump shows it: start and length, and each shown line's first and last book
    // offset (-1 for an empty line), folded into one FNV-1a hash.
    struct PageSeen {
        std::int32_t start = 0;
        std::int32_t length = 0;
        std::int32_t shownLines = 0;
        std::int32_t linesPerPage = 0;
        std::uint32_t hash = 0;
        bool operator==(const PageSeen& other) const { return start == other.start && length == other.length; }
    };

    PageSeen Seen() {
        const ReaderView view = Window().View();
        PageSeen seen{view.page.pageStart, view.page.pageLength};
        const PageGeometry geometry = Window().Geometry();
        seen.linesPerPage = geometry.linesPerPage;
        seen.shownLines = static_cast<std::int32_t>(
            std::min<std::size_t>(static_cast<std::size_t>(geometry.linesPerPage), view.page.layout.lines.size()));
        std::vector<std::int32_t> numbers{seen.start, seen.length};
        for (std::int32_t i = 0; i < seen.shownLines; ++i) {
            const LayoutLine& line = view.page.layout.lines[static_cast<std::size_t>(i)];
            numbers.push_back(line.offsets.empty() ? -1 : seen.start + line.offsets.front());
            numbers.push_back(line.offsets.empty() ? -1 : seen.start + line.offsets.back());
        }
        std::uint32_t h = 2166136261u;
        for (const std::int32_t n : numbers) {
            const auto u = static_cast<std::uint32_t>(n);
            for (int shift = 0; shift < 32; shift += 8) {
                h ^= (u >> shift) & 0xFFu;
                h *= 16777619u;
            }
        }
        seen.hash = h;
        return seen;
    }

    bool AtEnd() {
        const ReaderView view = Window().View();
        return view.page.pageStart + view.page.pageLength >= view.bookState.book.Size();
    }

    // Pages forward from the book's start, at most maxPages pages.
    std::vector<PageSeen> PageThrough(std::size_t maxPages) {
        std::vector<PageSeen> pages;
        while (true) {
            pages.push_back(Seen());
            if (pages.size() >= maxPages || pages.back().length <= 0 || AtEnd()) break;
            Window().RunCommand(resources::kCmdNextPage);
        }
        return pages;
    }

    // Runs the reader on every book at every screen of the table below, with check as its one step.
    void ForEveryScreenAndBook(const std::function<void()>& check);

    void OpenWith(const BookCase& book, const std::vector<std::string>& settings) {
        const std::string path = WriteBook("book.txt", book.bytes());
        std::remove((path + ".trc").c_str());
        std::vector<std::string> config{"File=" + path, std::string("CodePage=") + book.codePage};
        config.insert(config.end(), settings.begin(), settings.end());
        WriteConfig(config);
    }
};

// The screens, fonts and orientations of the tables below: the default screen at the smallest,
// the default and the largest fonts a reader picks, a maximised and a full-screen desktop window,
// and the three turns.
struct Screen {
    const char* size;
    int font;
    int orientation;
};
const Screen kScreens[] = {
    {"480x640", 12, 0}, {"480x640", 16, 0}, {"480x640", 21, 0}, {"480x640", 24, 0},
    {"480x640", 13, 1}, {"480x640", 21, 2}, {"480x640", 18, 3},
    {"1280x1024", 13, 0}, {"1280x1024", 21, 1}, {"1920x1080", 13, 0}, {"1920x1080", 16, 3},
};

std::vector<std::string> ScreenSettings(const Screen& screen) {
    return {std::string("WindowSize=") + screen.size,
            "Font=-" + std::to_string(screen.font) + ",0,0,0,0,DejaVu Sans",
            "TextOrientation=" + std::to_string(screen.orientation)};
}

void FullPageTest::ForEveryScreenAndBook(const std::function<void()>& check) {
    for (const Screen& screen : kScreens) {
        for (const BookCase& book : kBooks) {
            SCOPED_TRACE(std::string(book.name) + " at " + screen.size + ", font " + std::to_string(screen.font) +
                         ", orientation " + std::to_string(screen.orientation));
            OpenWith(book, ScreenSettings(screen));
            Run({check});
        }
    }
}

TEST_F(FullPageTest, EveryPageButTheLastIsFull) {
    ForEveryScreenAndBook([&] {
        // The long texts are paged through as far as their first 250 pages.
        const std::vector<PageSeen> pages = PageThrough(250);
        ASSERT_FALSE(pages.empty());
        if (pages.size() < 250) {
            EXPECT_TRUE(AtEnd()) << "paged only to " << pages.back().start;
        }
        for (std::size_t i = 0; i + 1 < pages.size(); ++i) {
            ASSERT_GT(pages[i].length, 0);
            EXPECT_EQ(pages[i].shownLines, pages[i].linesPerPage) << "the page at " << pages[i].start;
        }
    });
}

// Two pages forward and two back return to the page one started from, and every page turned back
// to is the one that was shown there going forward.
TEST_F(FullPageTest, ForwardAndBackwardPagingAreInverse) {
    ForEveryScreenAndBook([&] {
        const std::vector<PageSeen> pages = PageThrough(60);
        for (std::size_t i = pages.size(); i-- > 1;) {
            // The last page shown is pages.back(); turn back from the end of the list.
            Window().RunCommand(resources::kCmdPrevPage);
            const PageSeen back = Seen();
            EXPECT_EQ(back.start, pages[i - 1].start) << "back from " << pages[i].start;
            EXPECT_EQ(back.length, pages[i - 1].length) << "back from " << pages[i].start;
            if (back.start != pages[i - 1].start) return;
        }
    });
}

// Whether the line feed before offset (skipping blanks) joins two lines of one paragraph once the
// text around it is normalised: the page there used to be laid out as a paragraph of its own.
bool FollowsAJoinedLineFeed(const std::string& book, std::int32_t offset) {
    std::int32_t i = offset;
    while (i > 0 && (book[i - 1] == ' ' || book[i - 1] == '\t' || book[i - 1] == '\r')) --i;
    if (i == 0 || book[i - 1] != '\n') return false;
    const std::int32_t from = std::max(0, offset - 50);
    NarrowString around = book.substr(from, offset + 20 - from);
    NormalizeLineBreaks(around);
    return around[i - 1 - from] != '\n';
}

// With "Margins=0" the default screen and font show the very pages they always did: the same
// starts and lengths, and lines that break at the same offsets. The one exception is a page that
// begins right after a line feed joining two lines of a paragraph: it used to be laid out as the
// start of a paragraph (an indent, or an empty line, in mid-sentence), and now goes on with the
// paragraph; it still starts and ends where it did.
TEST_F(FullPageTest, NoMarginsAtTheDefaultScreenKeepTheSamePages) {
    std::map<std::string, std::vector<std::string>> expected;
    std::ifstream fixture(std::string(QUILLO_SOURCE_DIR) + "/tests/fixtures/app/pages-480x640-margins-0.tsv");
    ASSERT_TRUE(fixture) << "no fixture";
    for (std::string row; std::getline(fixture, row);) {
        const std::size_t tab = row.find('\t');
        if (tab != std::string::npos) expected[row.substr(0, tab)].push_back(row.substr(tab + 1));
    }
    int mended = 0;
    for (const BookCase& book : kBooks) {
        SCOPED_TRACE(book.name);
        const std::vector<std::string>& rows = expected[book.name];
        ASSERT_FALSE(rows.empty());
        const std::string bytes = book.bytes();
        OpenWith(book, {"Margins=0"});
        Run({[&] {
            const std::vector<PageSeen> pages = PageThrough(rows.size());
            ASSERT_EQ(pages.size(), rows.size());
            for (std::size_t i = 0; i < pages.size(); ++i) {
                char row[64];
                std::snprintf(row, sizeof row, "%d\t%d\t%08x", pages[i].start, pages[i].length, pages[i].hash);
                if (row == rows[i]) continue;
                std::snprintf(row, sizeof row, "%d\t%d\t", pages[i].start, pages[i].length);
                EXPECT_EQ(rows[i].substr(0, rows[i].rfind('\t') + 1), row) << "page " << i;
                EXPECT_TRUE(FollowsAJoinedLineFeed(bytes, pages[i].start)) << "page " << i << " at " << pages[i].start;
                ++mended;
            }
        }});
    }
    std::printf("pages as they were: all but %d, which followed a joined line feed\n", mended);
}

}  // namespace
}  // namespace quillo::testing
