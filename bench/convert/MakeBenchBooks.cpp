// Writes the books the EPUB comparison converts: a 10 MB EPUB 3 book of a long generated Russian
// text split into 100 chapters (each an XHTML document with its heading, paragraphs and the usual
// furniture: XML declaration, doctype, head with a stylesheet link and a style element), with a
// navigation document; and the hostile archives whose cost must stay bounded: an entry declaring
// 4 GB, a gigabyte of zeros, 100,000 entries, a name that climbs out of the archive.
//
//   quillo_make_bench_books FOLDER
//
// Prints the largest XHTML document's size, which the memory figure is measured against.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/convert/ZipWriter.h"

namespace {

using quillo::testing::MakeZip;
using quillo::testing::ZipEntrySpec;

constexpr const char* kWords[] = {
    "и", "в", "не", "он", "на", "что", "с", "как", "она", "было", "его", "но", "они", "к", "у",
    "же", "всё", "так", "сказал", "только", "ещё", "когда", "глаза", "дорога", "почтальон",
    "станции", "ночью", "молчал", "студент", "лошади", "колокольчик", "звёзды", "тишина",
    "Москва", "Пётр", "Иванович", "рассвело", "холодно", "говорил", "подумал", "вдруг",
    "совсем", "теперь", "никогда", "жизнь", "время", "сердце", "человек", "письмо", "город",
    "снег", "поле", "лес", "река", "мост", "окно", "дверь", "лампа", "книга", "голос", "рука",
    "утро", "вечер", "зима", "весна", "лето", "осень", "ветер", "дождь", "солнце", "луна",
};

// Shared by everything that draws text, and reset by main before each attempt at the book. It must
// never be zero, since the steps below would then give zero for good.
std::uint32_t state = 2463534242u;
// A 32-bit xorshift step; the order of the calls decides the text, so a new draw changes all that
// follows it.
std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Makes 3 to 7 sentences of 6 to 15 words. No word needs escaping in XML, and one added to the
// list must not need it either.
std::string Paragraph() {
    std::string p = "<p>";
    const std::uint32_t sentences = 3 + Next() % 5;
    for (std::uint32_t s = 0; s < sentences; ++s) {
        const std::uint32_t words = 6 + Next() % 10;
        for (std::uint32_t w = 0; w < words; ++w) {
            p += kWords[Next() % (sizeof kWords / sizeof *kWords)];
            // The last word takes the full stop without a draw; after the others one gap in nine
            // gets a comma.
            p += w + 1 == words ? ". " : (Next() % 9 == 0 ? ", " : " ");
        }
        // A number now and then, as prose has dates and pages: less repetitive text.
        if (Next() % 4 == 0) p += std::to_string(Next() % 100000) + " ";
    }
    return p + "</p>\n";
}

// The markup around the paragraphs is of nearly fixed size, so a chapter's length grows almost in
// proportion to the paragraph count. The search in main relies on this.
std::string Chapter(int number, std::size_t paragraphs) {
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
                    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\">\n"
                    "<head><title>Глава " + std::to_string(number) + "</title>"
                    "<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"/>"
                    "<style>p { text-indent: 1em }</style></head>\n<body>\n<section epub:type=\"chapter\">\n"
                    "<h1>Глава " + std::to_string(number) + "</h1>\n";
    for (std::size_t i = 0; i < paragraphs; ++i) x += Paragraph();
    return x + "</section>\n</body>\n</html>\n";
}

// Creates no folder: if the path can't be opened, the stream is already in a failed state, the
// write does nothing and the result is false.
bool Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Points at OEBPS/content.opf, so the books that carry a package document must store it under
// exactly this name.
const char kContainer[] =
    "<?xml version=\"1.0\"?>\n<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
    "<rootfiles><rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
    "</rootfiles></container>";

// Builds the manifest, spine and navigation list in the same pass as the chapters, so their ids
// and names agree. Sets largest to the size in bytes of the longest chapter before compression.
std::vector<ZipEntrySpec> Book(std::size_t paragraphsPerChapter, std::size_t& largest) {
    // EPUB wants the mimetype entry first in the archive and stored without compression.
    std::vector<ZipEntrySpec> entries = {{"mimetype", "application/epub+zip", false},
                                         {"META-INF/container.xml", kContainer}};
    std::string manifest = "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>"
                           "<item id=\"css\" href=\"style.css\" media-type=\"text/css\"/>";
    std::string spine;
    std::string nav = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
                      "xmlns:epub=\"http://www.idpf.org/2007/ops\"><head><title>Содержание</title></head><body>"
                      "<nav epub:type=\"toc\"><ol>";
    // Main calls this several times with the same variable, so a maximum left from an earlier
    // attempt must not survive.
    largest = 0;
    for (int c = 1; c <= 100; ++c) {
        const std::string id = "c" + std::to_string(c);
        const std::string name = "chapter" + std::to_string(c) + ".xhtml";
        // Paths here are relative to the package document's folder: text/chapter1.xhtml stands for
        // the entry OEBPS/text/chapter1.xhtml.
        manifest += "<item id=\"" + id + "\" href=\"text/" + name + "\" media-type=\"application/xhtml+xml\"/>";
        spine += "<itemref idref=\"" + id + "\"/>";
        nav += "<li><a href=\"text/" + name + "\">Глава " + std::to_string(c) + "</a></li>";
        std::string chapter = Chapter(c, paragraphsPerChapter);
        // Has to come before the move below, after which the string's size can't be relied on.
        largest = std::max(largest, chapter.size());
        entries.push_back({"OEBPS/text/" + name, std::move(chapter)});
    }
    nav += "</ol></nav></body></html>";
    entries.push_back({"OEBPS/nav.xhtml", nav});
    entries.push_back({"OEBPS/style.css", "p { margin: 0 }"});
    // Added after the loop, because only then are the manifest and the spine complete.
    entries.push_back({"OEBPS/content.opf",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<package xmlns=\"http://www.idpf.org/2007/opf\" "
                       "version=\"3.0\" unique-identifier=\"id\"><metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                       "<dc:identifier id=\"id\">bench</dc:identifier><dc:title>Длинная книга</dc:title>"
                       "<dc:creator>Автор</dc:creator><dc:language>ru</dc:language></metadata><manifest>" +
                           manifest + "</manifest><spine>" + spine + "</spine></package>"});
    return entries;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: quillo_make_bench_books FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // Chapters grow until the book is 10 MB (10^7 bytes) as a file.
    constexpr std::size_t kTarget = 10'000'000;
    // A first guess of paragraphs per chapter; the loop corrects it from the size the archive
    // really has.
    std::size_t paragraphs = 100;
    std::size_t largest = 0;
    std::string book;
    for (;;) {
        // Starting from the same seed makes the book depend on the paragraph count alone, not on
        // how many attempts came before.
        state = 2463534242u;
        book = MakeZip(Book(paragraphs, largest));
        if (book.size() >= kTarget) break;
        // Scales by how far the archive fell short: 100 paragraphs giving 4,000,000 bytes lead to
        // 100 * 10,000,000 / 4,000,000 + 1 = 251. As the book is under the target here, the
        // quotient is at least the old count, and the added one makes every attempt larger, so the
        // loop ends.
        paragraphs = paragraphs * kTarget / book.size() + 1;
    }
    if (!Write(folder + "/long.epub", book)) return 1;

    // Wraps one chapter in the smallest book that leads to it, from container to package to spine.
    // The chapter is taken by value, so setting its name leaves the caller's entry as it was.
    const auto epubWith = [](ZipEntrySpec chapter) {
        chapter.name = "OEBPS/c.xhtml";
        return MakeZip({{"META-INF/container.xml", kContainer},
                        {"OEBPS/content.opf", "<package><manifest><item id=\"c\" href=\"c.xhtml\" "
                                              "media-type=\"application/xhtml+xml\"/></manifest><spine>"
                                              "<itemref idref=\"c\"/></spine></package>"},
                        chapter});
    };
    ZipEntrySpec declares4Gb("", "<p>small</p>");
    // One below 0xFFFFFFFF, the value with which ZIP says that the real size is in a ZIP64 field,
    // so this is read as a plain size.
    declares4Gb.declaredSize = 0xFFFFFFFE;
    ZipEntrySpec zeros;
    zeros.raw = quillo::testing::DeflatedZeros(1024);
    ZipEntrySpec lies;
    lies.raw = quillo::testing::DeflatedZeros(1024);
    // The same data as in zeros, but declared as 1000 bytes: the true length shows only while
    // inflating, not in the headers.
    lies.declaredSize = 1000;
    std::vector<ZipEntrySpec> many;
    // The container is added after these empty entries, so a reader going through the list in
    // order passes 100,000 names before finding it. The total is also beyond the 65,535 that ZIP's
    // 16-bit entry count can hold.
    for (int i = 0; i < 100000; ++i) many.push_back({"f" + std::to_string(i), "", false});
    many.push_back({"META-INF/container.xml", kContainer});
    // Each archive is built only when its turn comes, and the first failed write skips the rest.
    const bool written = Write(folder + "/declares-4gb.epub", epubWith(declares4Gb)) &&
                         Write(folder + "/zeros-1gb.epub", epubWith(zeros)) &&
                         Write(folder + "/lying-1gb.epub", epubWith(lies)) &&
                         Write(folder + "/entries-100000.epub", MakeZip(many)) &&
                         Write(folder + "/dotdot.epub", MakeZip({{"META-INF/container.xml", kContainer},
                                                                  {"../../etc/evil.xhtml", "<p>x</p>"}}));
    if (!written) return 1;
    // First the archive's size in bytes, then the largest chapter's before compression. Both
    // belong to the last attempt, the one that was written.
    std::printf("%zu %zu\n", book.size(), largest);
    return 0;
}
