// The share of full pages: every page but a book's last should end at the bottom line, at any
// screen size, font and orientation. Pages through each book from its start, with the real fonts
// and the default margins, and counts the pages that show as many lines as fit: on the default
// 480×640 screen at fonts of 12 to 24 pixels in all four orientations, in a maximised window on a
// 1280×1024 desktop and full-screen on 1920×1080, at the same fonts, upright and turned. Books:
// the samples in their own code pages, the Russian and English samples repeated to 1 MB as they
// are (hard-wrapped) and with one line a paragraph, as converted books are.
//
// Prints one line per screen and font and the total; exits with 1 when a page falls short.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "layout/PageGeometry.h"
#include "layout/PageNavigation.h"
#include "render/FontSet.h"
#include "render/StatusBitmaps.h"
#include "settings/Settings.h"
#include "text/Book.h"

namespace quillo {
namespace {

std::string ReadFile(const std::string& path) {
    std::string bytes;
    if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
        std::fclose(in);
    }
    return bytes;
}

// The text with each paragraph on one line: a line break followed by text joins the lines.
std::string OneLineAParagraph(const std::string& text) {
    std::string joined;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 2 < text.size() && text[i + 1] == '\n' && text[i + 2] != '\r' && text[i + 2] != ' ') {
            joined += ' ';
            ++i;
            continue;
        }
        joined += text[i];
    }
    return joined;
}

struct BookCase {
    std::string name;
    std::string bytes;
    CodePage codePage;
};

std::vector<BookCase> Books() {
    const std::string samples = QUILLO_SOURCE_DIR "/samples/";
    std::vector<BookCase> books = {
        {"english", ReadFile(samples + "english.txt"), kWin},
        {"russian-cp1251", ReadFile(samples + "russian-cp1251.txt"), kWin},
        {"russian-cp866", ReadFile(samples + "russian-cp866.txt"), kDos},
        {"russian-koi8r", ReadFile(samples + "russian-koi8r.txt"), kKoi8r},
        {"russian-iso8859-5", ReadFile(samples + "russian-iso8859-5.txt"), kIso},
    };
    const std::string stories = books[1].bytes + "\r\n" + books[0].bytes + "\r\n";
    std::string long1;
    while (!stories.empty() && long1.size() < (1u << 20)) long1 += stories;
    books.push_back({"1 MB wrapped", long1, kWin});
    books.push_back({"1 MB a line a paragraph", OneLineAParagraph(long1), kWin});
    return books;
}

struct Screen {
    const char* name;
    int width;
    int height;
    bool bars;  // the task bar and the soft keys take 52 pixels; not full-screen
    std::vector<int> orientations;
};

struct Count {
    long pages = 0;
    long full = 0;
};

Count PageThrough(const BookCase& bookCase, const std::string& path, const Screen& screen, int font, int orientation,
                  const StatusBitmaps& bitmaps, const StatusFont& status) {
    Book book;
    book.bookPath = WideString(path.begin(), path.end());
    Count count;
    if (!book.file.Open(book.bookPath, u"rb")) return count;
    SetSourceCodePage(book, bookCase.codePage);
    platform::LogFont description = platform::StockSystemFont();
    description.height = -font;
    const RotatedFonts fonts = RotateFonts(description, status.font.Description(), orientation);
    const int clientHeight = screen.height - (screen.bars ? 52 : 0);
    const PageGeometry geometry = ComputePageGeometry({{0, 0, screen.width, clientHeight}, orientation, true,
                                                       bitmaps.StripThickness(), font,
                                                       MarginsOnScreen(kAutomaticMargins, screen.width, clientHeight)});
    Page page;
    const PageContext context{book, page, {fonts.widths, geometry.lineWidth, {true, true, true}},
                              geometry.linesPerPage, nullptr};
    AdvanceAndLayOut(context);
    while (page.pageLength > 0 && !IsAtEnd(book, page)) {
        ++count.pages;
        if (static_cast<std::int32_t>(page.layout.lines.size()) >= geometry.linesPerPage) {
            ++count.full;
        } else {
            std::printf("  short page: %s at %s, font %d, turn %d, offset %d: %zu of %d lines\n", bookCase.name.c_str(),
                        screen.name, font, orientation, page.pageStart, page.layout.lines.size(),
                        geometry.linesPerPage);
        }
        AdvanceAndLayOut(context);
    }
    return count;
}

}  // namespace
}  // namespace quillo

int main() {
    using namespace quillo;
    setenv("FONTCONFIG_FILE", QUILLO_FIXTURES_DIR "/fonts.conf", 0);
    const bench::BenchFolder folder("full-page-share");
    const std::vector<BookCase> books = Books();
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < books.size(); ++i) {
        paths.push_back(folder.File("book" + std::to_string(i) + ".txt"));
        if (std::FILE* out = std::fopen(paths.back().c_str(), "wb")) {
            std::fwrite(books[i].bytes.data(), 1, books[i].bytes.size(), out);
            std::fclose(out);
        }
    }
    const Screen screens[] = {
        {"480x640", 480, 640, true, {0, 1, 2, 3}},
        {"1280x1024 maximised", 1280, 1024, true, {0, 1}},
        {"1920x1080 full-screen", 1920, 1080, false, {0, 1}},
    };
    const StatusBitmaps bitmaps = LoadStatusBitmaps();
    const StatusFont status = CreateStatusFont(96);
    Count total;
    for (const Screen& screen : screens) {
        for (int font = 12; font <= 24; ++font) {
            Count row;
            for (const int orientation : screen.orientations) {
                for (std::size_t i = 0; i < books.size(); ++i) {
                    const Count c = PageThrough(books[i], paths[i], screen, font, orientation, bitmaps, status);
                    row.pages += c.pages;
                    row.full += c.full;
                }
            }
            std::printf("%-22s font %2d: %6ld of %6ld pages full (%.2f %%)\n", screen.name, font, row.full, row.pages,
                        row.pages > 0 ? 100.0 * static_cast<double>(row.full) / static_cast<double>(row.pages) : 0.0);
            total.pages += row.pages;
            total.full += row.full;
        }
    }
    std::printf("all: %ld of %ld pages but the last full (%.2f %%)\n", total.full, total.pages,
                total.pages > 0 ? 100.0 * static_cast<double>(total.full) / static_cast<double>(total.pages) : 0.0);
    return total.full == total.pages ? 0 : 1;
}
