// Books of every kind to cp1251 text by their content: EPUB 2 and 3 (spine order, metadata,
// chapter titles from the nav or the NCX, a missing document, DRM), FB2 zipped or not, HTML in
// each charset, UTF-8 and UTF-16 text; the refusals of what is no book; and hostile archives
// (sizes that lie, a gigabyte of zeros, a hundred thousand entries, names that climb out).
#include "convert/BookConverter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/convert/ConvertTestSupport.h"
#include "tests/convert/ZipWriter.h"
#include "text/CodePage.h"

namespace quillo {
namespace {

using testing::MakeZip;
using testing::ReadWholeFile;
using testing::Visible;
using testing::Wide;
using testing::WriteWholeFile;
using testing::ZipEntrySpec;

// cp1251 text of a UTF-8 literal, as the converters write it.
std::string Win(const std::string& utf8) {
    // Literals here are UTF-8, while WideToWorking takes wide text, so the string passes through
    // UTF-16. Expected texts can then be written readably instead of as cp1251 bytes.
    const std::u16string wide = DecodeUtf8(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size(), u' ');
    return WideToWorking(wide);
}

// cp1251 text in another 8-bit code page, byte for byte through the reader's own tables.
std::string Encode8Bit(const std::string& win, int codePage) {
    // There is no reverse table, so each character is decoded from cp1251 and all 256 bytes of the
    // target page are tried until one decodes to the same character. The search does not stop at a
    // match, so the highest matching byte wins.
    std::string out;
    for (const char c : win) {
        const char16_t u = DecodeByte(kWin, static_cast<std::uint8_t>(c));
        // A character the target page lacks keeps its cp1251 byte, so the output always has the
        // length of the input.
        int found = static_cast<unsigned char>(c);
        for (int b = 0; b < 256; ++b) {
            if (DecodeByte(codePage, static_cast<std::uint8_t>(b)) == u) found = b;
        }
        out += static_cast<char>(found);
    }
    return out;
}

// The byte order mark comes first, then each code unit as two bytes. "П" (U+041F) becomes 1F 04 in
// little-endian and 04 1F in big-endian order.
std::string Utf16(const std::string& utf8, bool little) {
    const std::u16string wide = DecodeUtf8(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size(), u' ');
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t u : wide) {
        const char lo = static_cast<char>(u & 0xFF);
        const char hi = static_cast<char>(u >> 8);
        // The braces build a string of exactly two bytes, which keeps the zero high byte of a
        // Latin letter; a C string would end at it.
        out += little ? std::string{lo, hi} : std::string{hi, lo};
    }
    return out;
}

// The package file sits in OEBPS/, so the hrefs in its manifest are relative to that folder:
// "c2.xhtml" means the entry "OEBPS/c2.xhtml".
const std::string kContainer =
    "<?xml version=\"1.0\"?>\n<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
    "<rootfiles><rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
    "</rootfiles></container>";

// The head carries a title, a stylesheet link and a style rule. None of them belongs in the text
// of an EPUB chapter, so any that leaks out breaks the comparison with kBookText.
std::string Xhtml(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
           "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Книга</title>"
           "<link rel=\"stylesheet\" href=\"s.css\"/><style>p { margin: 0 }</style></head>\n<body>\n" +
           body + "\n</body></html>\n";
}

// The title and the creator open the converted text; the identifier and the language do not appear
// in it. spineAttributes is appended straight after "<spine", so it must begin with a space, as in
// " toc=\"ncx\"".
std::string Opf(const std::string& manifest, const std::string& spine, const std::string& spineAttributes = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"id\">"
           "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:identifier id=\"id\">x</dc:identifier>"
           "<dc:title>Книга</dc:title><dc:creator>Автор Первый</dc:creator><dc:language>ru</dc:language></metadata>"
           "<manifest>" + manifest + "</manifest><spine" + spineAttributes + ">" + spine + "</spine></package>";
}

const std::string kChapterOne = Xhtml("<h1>Один</h1>\n<p>Первый текст.</p>");
// The bold word must stay within its line, and the image must leave nothing behind.
const std::string kChapterTwo = Xhtml("<section><h2>Два</h2><p>Второй <b>текст</b>.</p><img src=\"p.png\" alt=\"\"/></section>");

// An EPUB 3 book whose archive holds its documents in another order than its spine.
std::vector<ZipEntrySpec> Epub3() {
    // The landmarks list comes first and also points at c2.xhtml, so taking the first nav found
    // would give the title "Not a chapter". The toc titles test two more things: text inside a
    // nested span is joined in, and "#start" is ignored when a link is matched to its document.
    const std::string nav = Xhtml(
        "<nav epub:type=\"landmarks\"><ol><li><a href=\"c2.xhtml\">Not a chapter</a></li></ol></nav>"
        "<nav epub:type=\"toc\" id=\"toc\"><ol><li><a href=\"text/c1.xhtml\">Глава <span>первая</span></a></li>"
        "<li><a href=\"c2.xhtml#start\">Глава вторая</a></li></ol></nav>");
    // Other tests replace entries by position: 2 is OEBPS/c2.xhtml and 5 is OEBPS/text/c1.xhtml.
    // Adding or moving an entry means changing those indices too. The nav document is in the
    // manifest but not in the spine, so its list is not part of the text.
    return {
        {"mimetype", "application/epub+zip", false},
        {"META-INF/container.xml", kContainer},
        {"OEBPS/c2.xhtml", kChapterTwo},
        {"OEBPS/nav.xhtml", nav},
        {"OEBPS/content.opf",
         Opf("<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>"
             "<item id=\"b\" href=\"c2.xhtml\" media-type=\"application/xhtml+xml\"/>"
             "<item id=\"a\" href=\"text/c1.xhtml\" media-type=\"application/xhtml+xml\"/>"
             "<item id=\"css\" href=\"s.css\" media-type=\"text/css\"/>",
             "<itemref idref=\"a\"/><itemref idref=\"b\"/>")},
        {"OEBPS/text/c1.xhtml", kChapterOne},
        {"OEBPS/s.css", "p { color: red }"},
    };
}

// The metadata takes the first two lines. Each chapter then has its title from the table of
// contents, a blank line, and its own heading and paragraphs. The EPUB 2 and EPUB 3 tests share
// this text.
const std::string kBookText = Win(
    "Книга\nАвтор Первый\n\nГлава первая\n\nОдин\nПервый текст.\n\nГлава вторая\n\nДва\nВторой текст.\n");

class BookConverterTest : public testing::ScratchFolderTest {
protected:
    // The converter comes from the caller so that its Report, Skipped list or progress handler can
    // be used around the call. Every conversion writes the same out.txt, so Output must be read
    // before the next one.
    ConvertResult ConvertBytes(const std::string& name, const std::string& bytes, BookConverter& converter) {
        WriteWholeFile(Path(name), bytes);
        return converter.ConvertFile(Wide(Path(name)), Wide(Path("out.txt")));
    }
    std::string Output() const { return ReadWholeFile(Path("out.txt")); }
};

TEST_F(BookConverterTest, AnEpub3BookGivesItsMetadataThenItsSpineWithTheNavTitles) {
    BookConverter converter;
    const ConvertResult result = ConvertBytes("book.epub", MakeZip(Epub3()), converter);
    // Stops the test on failure, since there may then be no output worth comparing; the detail
    // says why.
    ASSERT_TRUE(result) << result.detail;
    EXPECT_EQ(Visible(Output()), Visible(kBookText));
    EXPECT_NE(converter.Report().find("EPUB"), std::string::npos) << converter.Report();
}

TEST_F(BookConverterTest, AnEpub2BookTakesItsTitlesFromTheNcxAndSkipsAMissingDocument) {
    // "c%32.xhtml" is "c2.xhtml" with its digit percent-encoded (0x32 is "2"), so the second title
    // is found only if the link is decoded before it is matched.
    const std::string ncx =
        "<?xml version=\"1.0\"?><ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\">"
        "<docTitle><text>Книга</text></docTitle><navMap>"
        "<navPoint id=\"p1\" playOrder=\"1\"><navLabel><text>Глава первая</text></navLabel>"
        "<content src=\"text/c1.xhtml\"/></navPoint>"
        "<navPoint id=\"p2\" playOrder=\"2\"><navLabel><text>Глава вторая</text></navLabel>"
        "<content src=\"c%32.xhtml\"/></navPoint></navMap></ncx>";
    // The spine names two documents that cannot be read, for different reasons: "gone" is in the
    // manifest but has no archive entry, and "unknown" is not in the manifest at all. Neither may
    // stop the book. The toc attribute leads to the NCX by its manifest id.
    const std::vector<ZipEntrySpec> book = {
        {"META-INF/container.xml", kContainer},
        {"OEBPS/c2.xhtml", kChapterTwo},
        {"OEBPS/toc.ncx", ncx},
        {"OEBPS/content.opf",
         Opf("<item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>"
             "<item id=\"a\" href=\"text/c1.xhtml\" media-type=\"application/xhtml+xml\"/>"
             "<item id=\"gone\" href=\"gone.xhtml\" media-type=\"application/xhtml+xml\"/>"
             "<item id=\"b\" href=\"c2.xhtml\" media-type=\"application/xhtml+xml\"/>",
             "<itemref idref=\"a\"/><itemref idref=\"gone\"/><itemref idref=\"b\"/><itemref idref=\"unknown\"/>",
             " toc=\"ncx\"")},
        {"OEBPS/text/c1.xhtml", kChapterOne},
    };
    BookConverter converter;
    const ConvertResult result = ConvertBytes("book.epub", MakeZip(book), converter);
    ASSERT_TRUE(result) << result.detail;
    EXPECT_EQ(Visible(Output()), Visible(kBookText));
    // Only the document with a known path is reported, under its full archive name; the idref
    // without a manifest item adds nothing.
    EXPECT_EQ(converter.Skipped(), std::vector<std::string>{"OEBPS/gone.xhtml"});
}

TEST_F(BookConverterTest, AnEpubDocumentKeepsTheCharactersItsEntitiesEscape) {
    // XHTML escapes "&", "<" and ">" in its text; numeric references name any character. The
    // table's own entities keep their stand-ins, and what XML does not know still vanishes.
    const struct {
        const char* body;
        const char* text;
    } cases[] = {
        {"<p>Tom &amp; Jerry, 1 &lt; 2 &gt; 0</p>", "Tom & Jerry, 1 < 2 > 0"},
        {"<p>&quot;Да&quot; &apos;нет&apos;</p>", "\"Да\" 'нет'"},
        {"<p>&#1046;&#x436; &#8230; &#8212; &nbsp;x</p>", "Жж … -  x"},
        {"<p>a&#9731;b &#1;c &copy;d &amp d</p>", "a b c d &amp d"},
    };
    // 1046 and 0x436 are "Ж" and "ж" in decimal and hex. The em dash 8212 comes out as a hyphen.
    // The snowman 9731 has no place in cp1251 and leaves one space, while &#1; and &copy; leave
    // nothing, which gives "a b c d". "&amp" without its semicolon is no entity and stays as
    // typed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const std::vector<ZipEntrySpec> book = {
            {"mimetype", "application/epub+zip", false},
            {"META-INF/container.xml", kContainer},
            {"OEBPS/content.opf",
             Opf("<item id=\"a\" href=\"a.xhtml\" media-type=\"application/xhtml+xml\"/>", "<itemref idref=\"a\"/>")},
            {"OEBPS/a.xhtml", Xhtml(c.body)},
        };
        BookConverter converter;
        const ConvertResult result = ConvertBytes("book.epub", MakeZip(book), converter);
        ASSERT_TRUE(result) << result.detail;
        // A search rather than a full comparison, because the title and author lines come before
        // the paragraph.
        EXPECT_NE(Output().find(Win(c.text)), std::string::npos) << Visible(Output());
    }
}

// Progress goes up from nothing to the whole, whatever the kind of book.
TEST_F(BookConverterTest, ProgressRisesToTheWholeInput) {
    const std::string page = "<html><body><p>" + std::string(50000, 'x') + "</p></body></html>";
    // An EPUB, a bare HTML page and a zipped FB2. All are saved under the name "book" without an
    // extension, so the kind can come only from the content.
    for (const std::string& bytes : {MakeZip(Epub3()), page, MakeZip({{"book.fb2", "<FictionBook><p>" + page + "</p></FictionBook>"}})}) {
        BookConverter converter;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
        converter.SetProgressHandler([&](std::uint64_t done, std::uint64_t total) { calls.emplace_back(done, total); });
        ASSERT_TRUE(ConvertBytes("book", bytes, converter));
        // The checks below read calls[0] and calls.back(), which need at least one call.
        ASSERT_FALSE(calls.empty());
        for (std::size_t i = 1; i < calls.size(); ++i) {
            // The amount done may repeat but not fall, and the total is fixed by the first call.
            EXPECT_GE(calls[i].first, calls[i - 1].first);
            EXPECT_EQ(calls[i].second, calls[0].second);
        }
        // Without this, a single call of 0 out of 0 would pass the final check.
        EXPECT_GT(calls[0].second, 0u);
        EXPECT_EQ(calls.back().first, calls.back().second);
    }
}

TEST_F(BookConverterTest, AChapterOpeningWithItsOwnTitleShowsItOnce) {
    std::vector<ZipEntrySpec> book = Epub3();
    // Entry 5 is the first chapter. Its heading now equals its title in the nav, so the two merge
    // into one line. The second chapter's heading "Два" differs from "Глава вторая", so both of
    // those remain.
    book[5].data = Xhtml("<h1>Глава первая</h1><p>Первый текст.</p>");
    BookConverter converter;
    ASSERT_TRUE(ConvertBytes("book.epub", MakeZip(book), converter));
    EXPECT_EQ(Visible(Output()), Visible(Win("Книга\nАвтор Первый\n\nГлава первая\n\nПервый текст.\n\n"
                                             "Глава вторая\n\nДва\nВторой текст.\n")));
}

TEST_F(BookConverterTest, AnEncryptedBookIsRefusedButObfuscatedFontsAreNoObstacle) {
    // Builds an encryption.xml that names one algorithm and the one archive entry it applies to.
    const auto encryption = [](const std::string& algorithm, const std::string& uri) {
        return "<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
               "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\"><enc:EncryptedData>"
               "<enc:EncryptionMethod Algorithm=\"" + algorithm + "\"/><enc:CipherData>"
               "<enc:CipherReference URI=\"" + uri + "\"/></enc:CipherData></enc:EncryptedData></encryption>";
    };
    struct Case {
        const char* what;
        std::vector<ZipEntrySpec> extra;
        bool flagChapter;
        bool refused;
    };
    // Three signs each suffice for a refusal: a content cipher in encryption.xml, the mere
    // presence of rights.xml, and the encrypted flag on a ZIP entry with nothing in META-INF. The
    // font algorithm is the exception, as it leaves the text readable.
    const Case cases[] = {
        {"AES text", {{"META-INF/encryption.xml", encryption("http://www.w3.org/2001/04/xmlenc#aes128-cbc", "OEBPS/c2.xhtml")}}, false, true},
        {"Adobe rights", {{"META-INF/rights.xml", "<rights/>"}}, false, true},
        {"encrypted entry", {}, true, true},
        {"obfuscated font", {{"META-INF/encryption.xml", encryption("http://www.idpf.org/2008/embedding", "OEBPS/f.otf")}}, false, false},
    };
    for (const Case& c : cases) {
        std::vector<ZipEntrySpec> book = Epub3();
        for (const ZipEntrySpec& extra : c.extra) book.push_back(extra);
        // Entry 2 is OEBPS/c2.xhtml, a spine document the book cannot do without.
        if (c.flagChapter) book[2].encryptedFlag = true;
        BookConverter converter;
        const ConvertResult result = ConvertBytes("book.epub", MakeZip(book), converter);
        if (c.refused) {
            // The status differs from the kNotConvertible given to files of the wrong kind: this
            // is a book, but one that cannot be read.
            EXPECT_EQ(result.status, ConvertStatus::kInputRefused) << c.what;
            EXPECT_NE(result.detail.find("encrypted"), std::string::npos) << c.what << ": " << result.detail;
        } else {
            EXPECT_TRUE(result) << c.what << ": " << result.detail;
            EXPECT_EQ(Visible(Output()), Visible(kBookText)) << c.what;
        }
    }
}

TEST_F(BookConverterTest, AZippedFb2GoesThroughTheFb2RulesInCp1251) {
    const std::string fb2 =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><FictionBook><body><title><p>Заголовок</p></title>"
        "<section><p>Текст книги.</p></section></body><binary id=\"i\">AAAA</binary></FictionBook>";
    // The content of the binary element is absent, and the title stands between blank lines.
    const std::string expected = Win("\n\nЗаголовок\n\nТекст книги.\n\n");
    // The entry inside the archive may have its extension in either case, or be plain .xml.
    for (const char* inner : {"book.fb2", "Book.FB2", "book.xml"}) {
        BookConverter converter;
        const ConvertResult result = ConvertBytes("book.fb2.zip", MakeZip({{inner, fb2}}), converter);
        ASSERT_TRUE(result) << inner << ": " << result.detail;
        EXPECT_EQ(Visible(Output()), Visible(expected)) << inner;
    }
    // The same FB2 without the archive must give the same text.
    BookConverter plain;
    ASSERT_TRUE(ConvertBytes("book.fb2", fb2, plain));
    EXPECT_EQ(Visible(Output()), Visible(expected));
}

TEST_F(BookConverterTest, HtmlInEachCharsetComesOutInCp1251) {
    // Long enough for detection to judge an undeclared 8-bit page by its letters.
    const std::string text = "Привет, мир! Это проверка кодировки текста на странице.";
    const std::string win = Win(text);
    // The title "t" is ASCII, so its bytes are the same in every 8-bit charset here and in UTF-8.
    // It comes out as the first line, ahead of the paragraph.
    const auto page = [](const std::string& head, const std::string& body) {
        return "<html><head>" + head + "<title>t</title></head><body><p>" + body + "</p></body></html>";
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The declarations vary in case and in quoting: double, single or none. The pages with a mark
    // declare no charset, so the mark alone tells the two UTF-16 orders apart. The last three have
    // neither and rest on detection from the bytes.
    const Case cases[] = {
        {"meta charset utf-8", page("<meta charset=\"utf-8\">", text)},
        {"meta charset windows-1251", page("<meta charset=\"windows-1251\">", win)},
        {"http-equiv koi8-r",
         page("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=KOI8-R\">", Encode8Bit(win, kKoi8r))},
        {"meta charset ibm866", page("<META CHARSET=ibm866>", Encode8Bit(win, kDos))},
        {"meta charset iso-8859-5", page("<meta charset='iso-8859-5'>", Encode8Bit(win, kIso))},
        {"xml declaration koi8-r",
         "<?xml version=\"1.0\" encoding=\"koi8-r\"?>" + page("", Encode8Bit(win, kKoi8r))},
        {"UTF-8 mark", "\xEF\xBB\xBF" + page("", text)},
        {"UTF-16LE mark", Utf16(page("", text), true)},
        {"UTF-16BE mark", Utf16(page("", text), false)},
        {"undeclared UTF-8", page("", text)},
        {"undeclared KOI8-R", page("", Encode8Bit(win, kKoi8r))},
        {"undeclared windows-1251", page("", win)},
    };
    for (const Case& c : cases) {
        BookConverter converter;
        const ConvertResult result = ConvertBytes("page.html", c.bytes, converter);
        ASSERT_TRUE(result) << c.what << ": " << result.detail;
        // Every case carries the same sentence, so one expected text serves them all; the report
        // in the message shows what the converter made of the page.
        EXPECT_EQ(Visible(Output()), Visible("t\n" + win + "\n")) << c.what << " (" << converter.Report() << ")";
    }
}

TEST_F(BookConverterTest, Utf8AndUtf16TextLoseTheirMarkAndComeOutInCp1251) {
    const std::string text = "Строка один\nLine two — ☃\r\n";
    // The snowman becomes a single space, written outside Win so that the expectation does not
    // depend on WideToWorking for it. Both line endings, "\n" and "\r\n", pass through unchanged.
    const std::string expected = Win("Строка один\nLine two — ") + " \r\n";
    // The second input has no mark and must be known as UTF-8 by its bytes.
    for (const std::string& bytes : {"\xEF\xBB\xBF" + text, text, Utf16(text, true), Utf16(text, false)}) {
        BookConverter converter;
        const ConvertResult result = ConvertBytes("book.txt", bytes, converter);
        ASSERT_TRUE(result) << result.detail;
        EXPECT_EQ(Visible(Output()), Visible(expected)) << converter.Report();
    }
}

// The kind is told by content, whatever the name says; what is no book is refused with a few
// words on what it is, and nothing is written.
TEST_F(BookConverterTest, TheKindIsToldByContentAndWhatIsNoBookIsRefused) {
    struct Case {
        const char* name;
        std::string bytes;
        BookKind kind;
        const char* refusal;  // nullptr: converts
    };
    // Most names contradict the bytes on purpose. Plain 8-bit text, pure ASCII included, is
    // recognised but refused, as there is nothing to convert. The binary case passes its length of
    // 5, because the literal would otherwise end at its zero byte.
    const Case cases[] = {
        {"a.bin", MakeZip(Epub3()), BookKind::kEpub, nullptr},
        {"a.zip", MakeZip({{"x/book.fb2", "<FictionBook><body><p>x</p></body></FictionBook>"}}), BookKind::kZippedFb2, nullptr},
        {"a.txt", "<?xml version=\"1.0\"?>\n<!-- c --><FictionBook xmlns=\"x\"/>", BookKind::kFb2, nullptr},
        {"a.fb2", "<!DOCTYPE html><p>x</p>", BookKind::kHtml, nullptr},
        {"a", "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><body/></html>", BookKind::kHtml, nullptr},
        {"a.html", "\xD0\x96\xD1\x83\xD0\xBA", BookKind::kUtf8Text, nullptr},
        {"a.txt", Utf16("Жук", true), BookKind::kUtf16Text, nullptr},
        {"a.txt", Win("Жук и пчела"), BookKind::kPlainText, "already 8-bit text"},
        {"a.txt", "plain ASCII", BookKind::kPlainText, "already 8-bit text"},
        {"a.epub", "%PDF-1.4\n...", BookKind::kOther, "a PDF document"},
        {"a.fb2", "\x89PNG\r\n\x1A\n....", BookKind::kOther, "a PNG image"},
        {"a.epub", MakeZip({{"a.txt", "x"}, {"b.txt", "y"}}), BookKind::kOther, "neither an EPUB book nor one FB2 file"},
        {"a.zip", MakeZip({{"notes.txt", "plain"}}), BookKind::kOther, "neither an EPUB book nor one FB2 file"},
        {"a.txt", std::string("ab\0cd", 5), BookKind::kOther, "binary data"},
    };
    for (const Case& c : cases) {
        // Earlier cases that convert leave an out.txt, which would fail the check that a refusal
        // writes nothing. Removing a file that does not exist is no error.
        std::filesystem::remove(Path("out.txt"));
        WriteWholeFile(Path(c.name), c.bytes);
        // Detection is checked separately from conversion, so a wrong kind shows even where the
        // conversion result happens to agree.
        EXPECT_EQ(DetectBookKind(Wide(Path(c.name))).kind, c.kind) << Visible(c.bytes.substr(0, 40));
        BookConverter converter;
        const ConvertResult result = converter.ConvertFile(Wide(Path(c.name)), Wide(Path("out.txt")));
        if (c.refusal) {
            EXPECT_EQ(result.status, ConvertStatus::kNotConvertible) << c.name;
            EXPECT_NE(result.detail.find(c.refusal), std::string::npos) << result.detail;
            EXPECT_FALSE(std::filesystem::exists(Path("out.txt"))) << c.name;
        } else {
            EXPECT_TRUE(result) << Visible(c.bytes.substr(0, 40)) << ": " << result.detail;
        }
    }
    // The EPUB entry reads EPUB books only, and says what it got instead.
    BookConverter epubOnly(BookKind::kEpub);
    WriteWholeFile(Path("book.fb2"), "<FictionBook/>");
    const ConvertResult result = epubOnly.ConvertFile(Wide(Path("book.fb2")), Wide(Path("out.txt")));
    // An FB2 file is a book, yet a converter limited to EPUB gives it the same status as a file
    // that is no book; the detail tells them apart.
    EXPECT_EQ(result.status, ConvertStatus::kNotConvertible);
    EXPECT_EQ(result.detail, "not an EPUB book but an FB2 book");
}

// Hostile archives are refused before they cost more than a bounded amount of memory and time,
// each with a message that says why.
TEST_F(BookConverterTest, HostileArchivesAreRefusedWithAClearMessage) {
    // Puts a doctored entry in place of the second chapter. The name is set here because the
    // manifest looks for exactly that path, so the entries below can leave theirs empty.
    const auto epubWith = [](ZipEntrySpec chapter) {
        std::vector<ZipEntrySpec> book = Epub3();
        chapter.name = "OEBPS/c2.xhtml";
        book[2] = chapter;
        return MakeZip(book);
    };
    ZipEntrySpec declaresFourGigabytes{"", kChapterTwo};
    // Only the declared size is false; the data is an ordinary short chapter. The book must be
    // refused on the declaration, as "too large".
    declaresFourGigabytes.declaredSize = 0xFFFFFFFE;
    ZipEntrySpec gigabyteOfZeros;
    gigabyteOfZeros.raw = testing::DeflatedZeros(1024);
    ZipEntrySpec lyingSize;
    // The opposite lie: 64 megabytes of zeros behind a declared 1000 bytes. The answer is
    // "damaged", not "too large", since the data contradicts its own header.
    lyingSize.raw = testing::DeflatedZeros(64);
    lyingSize.declaredSize = 1000;

    std::vector<ZipEntrySpec> many;
    // The container is added last, making 100,001 entries, so the archive still has the mark of an
    // EPUB and is refused for its count alone.
    for (int i = 0; i < 100000; ++i) many.push_back({"f" + std::to_string(i), "", false});
    many.push_back({"META-INF/container.xml", kContainer});

    struct Case {
        const char* what;
        std::string archive;
        const char* message;
    };
    const Case cases[] = {
        {"an entry declaring 4 GB", epubWith(declaresFourGigabytes), "too large"},
        {"a gigabyte of zeros", epubWith(gigabyteOfZeros), "too large"},
        {"a size that lies", epubWith(lyingSize), "damaged"},
        {"100,000 entries", MakeZip(many), "too many entries"},
        {"a name that climbs out", MakeZip({{"META-INF/container.xml", kContainer}, {"../../evil.xhtml", "x"}}),
         "unsafe name: ../../evil.xhtml"},
        {"an absolute name", MakeZip({{"/etc/evil.fb2", "<FictionBook/>"}}), "unsafe name: /etc/evil.fb2"},
        {"a zipped FB2 whose size lies", MakeZip({[&] {
             // A copy of the lying entry under an .fb2 name, so that the same false size is met on
             // the way a zipped FB2 takes rather than in an EPUB chapter.
             ZipEntrySpec fb2 = lyingSize;
             fb2.name = "book.fb2";
             return fb2;
         }()}),
         "damaged"},
    };
    for (const Case& c : cases) {
        BookConverter converter;
        const ConvertResult result = ConvertBytes("book.epub", c.archive, converter);
        EXPECT_FALSE(result) << c.what;
        // The message must give the reason, and for an unsafe name also the name itself.
        EXPECT_NE(result.detail.find(c.message), std::string::npos) << c.what << ": " << result.detail;
        // A false size may come to light only while data is being unpacked, so this also catches a
        // partial output left behind. No case here succeeds, so no earlier out.txt needs removing.
        EXPECT_FALSE(std::filesystem::exists(Path("out.txt"))) << c.what;
    }
}

}  // namespace
}  // namespace quillo
