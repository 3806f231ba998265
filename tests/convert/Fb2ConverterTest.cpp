// The FB2 converter: labels of the description, line and paragraph breaks that never pile up,
// tags with attributes, links, the stop at the first binary object, markup across the block
// boundary, and one realistic book converted whole, in UTF-8 and in windows-1251.
#include "convert/Fb2Converter.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/Utf8Converter.h"
#include "tests/convert/ConvertTestSupport.h"

namespace quillo {
namespace {

using testing::ReadWholeFile;
using testing::Visible;
using testing::Wide;

struct Case {
    const char* input;
    const char* expected;
};

class Fb2ConverterTest : public testing::ScratchFolderTest {
protected:
    std::string Run(const std::string& input) {
        Fb2Converter converter;
        return Convert(converter, input);
    }
    void ExpectAll(std::initializer_list<Case> cases) {
        for (const Case& c : cases) EXPECT_EQ(Visible(Run(c.input)), Visible(c.expected)) << Visible(c.input);
    }
};

TEST_F(Fb2ConverterTest, DescriptionTagsGiveTheirLabels) {
    ExpectAll({
        {"<genre>sf</genre>", "Genre: sf\n"},
        {"<author><first-name>Ivan</first-name><last-name>Petrov</last-name></author>",
         "Author:\nFirst name: Ivan\nLast name: Petrov\n"},
        {"<middle-name>I</middle-name>", "Middle Name: I\n"},
        {"<nickname>n</nickname><home-page>h</home-page><email>e</email>",
         "Nickname: n\nHome page: h\nE-mail: e\n"},
        {"<book-title>T</book-title>", "Book name: T\n"},
        {"<annotation>A</annotation>", "Annatation: A\n"},
        {"<keywords>k</keywords><lang>ru</lang><src-lang>en</src-lang>",
         "Keywords: k\nLanguage: ru\nSource language: en\n"},
        {"<translator>x</translator>", "Translator\nx\n"},
        {"<document-info><program-used>p</program-used><src-url>u</src-url><src-ocr>o</src-ocr>"
         "<id>1</id><version>2</version></document-info>",
         "About this document\nProgram used: p\nSource URL: u\nSource OCR: o\nID: 1\nVersion: 2\n"},
        {"<history>h</history>", "History\nh\n"},
        {"<publish-info><book-name>b</book-name><publisher>p</publisher><city>c</city>"
         "<year>1</year><isbn>i</isbn></publish-info>",
         "Publish info\nBook name: b\nPublisher: p\nCity: c\nYear: 1\nISBN: i\n"},
        {"<description>d</description>", "Description:\nd\n\n"},
        {"<date value=\"2001\">2001</date>", "Date: 2001\n"},
        {"<date/>x", "x"},
        {"<custom-info info-type=\"a\">c</custom-info>", "Custom info\nc\n"},
        {"<title-info>t</title-info>", "t\n"},
    });
}

TEST_F(Fb2ConverterTest, BodyStructureGivesLinesAndBlankLines) {
    ExpectAll({
        {"<p>one</p><p>two</p>", "\none\ntwo\n"},
        {"<p>a</p><empty-line/><p>b</p>", "\na\n\nb\n"},
        {"<body><p>a</p></body>", "\n\na\n\n"},
        {"<section><title><p>Chapter</p></title><p>Text</p></section>", "\nChapter\n\nText\n\n"},
        {"<epigraph><p>Q</p><text-author>A</text-author></epigraph>", "Epigraph\nQ\nText author: A\n"},
        {"<poem><stanza><v>one</v><v>two</v></stanza></poem>", "Poem\none\ntwo\n"},
        {"<cite><p>C</p></cite>", "Cite\nC\n"},
        {"<p>x <emphasis>y</emphasis> <strong>z</strong></p>", "\nx y z\n"},
    });
}

TEST_F(Fb2ConverterTest, BreaksRemoveTrailingWhiteSpaceAndNeverPileUp) {
    ExpectAll({
        {"<p>a  \t\r\n</p>", "\na\n"},
        {"<p>a</p>\r\n  <p>b</p>", "\na\nb\n"},
        {"<section>\n  <p>a</p>\n  <p>b</p>\n</section>", "\na\nb\n\n"},
        {"x</section></section><p></p>", "x\n\n"},     // paragraph, paragraph, line: one blank line
        {"x</p></p></p>", "x\n"},                      // line breaks in a row leave one
        {"x</p></section>", "x\n\n"},                  // a paragraph break replaces the line break
        {"<p>a</p>\n  <strong>b</strong>", "\na\n\n  b"},  // white space no break follows stays
    });
}

TEST_F(Fb2ConverterTest, TagWithAttributesMatchesNoExactRow) {
    ExpectAll({
        {"x<p id=\"1\">a</p>", "xa\n"},
        {"<body name=\"notes\">n</body>", "n\n\n"},
        {"<section id=\"s\"><title><p>T</p></title></section>", "\nT\n\n"},
        {"<P>a</P>", "a"},  // case counts
    });
}

TEST_F(Fb2ConverterTest, LinkTextFollowsLinkLabelAndTargetIsDropped) {
    ExpectAll({
        {"<p>See <a xlink:href=\"#n1\" type=\"note\">note 1</a> here</p>", "\nSee link: note 1 here\n"},
        {"<p>See <a l:href=\"#n1\">1</a></p>", "\nSee 1\n"},
    });
}

TEST_F(Fb2ConverterTest, DeclarationsCommentsAndUnknownTagsAreDropped) {
    ExpectAll({
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><FictionBook xmlns=\"x\">t", "t"},
        {"a<!-- c -->b", "ab"},
        {"<image l:href=\"#i\"/>pic", "pic"},
        {"<p>1 < 2 &amp; 3</p>", "\n1 < 2 &amp; 3\n"},  // entities stay as they are
        {"x<", "x<"},
        {"a<p never closed", "a<p never closed"},
    });
}

TEST_F(Fb2ConverterTest, NothingAfterTheFirstBinaryIsConverted) {
    ExpectAll({
        {"<p>a</p><binary id=\"i\" content-type=\"image/png\">AAAA</binary><p>b</p>", "\na\n"},
        {"text <binary>x</binary> more", "text "},
        {"<binaryfoo>x", ""},
        {"<p>a</p></binary><p>b</p>", "\na\nb\n"},  // a closing tag starts with "/", not "binary"
    });
}

TEST_F(Fb2ConverterTest, MarkerByteBecomesLineFeedInEveryBatch) {
    // Enough paragraphs for several written batches; none may keep a marker byte.
    std::string input;
    for (int i = 0; i < 20000; ++i) input += "<p>para</p><empty-line/>";
    const std::string got = Run(input);
    EXPECT_EQ(got.find('\x01'), std::string::npos);
    EXPECT_EQ(got.find("\n\n\n\n"), std::string::npos);
    std::string text = got;
    std::erase(text, '\n');
    EXPECT_EQ(text.size(), 4u * 20000u);
    EXPECT_EQ(got.substr(0, 13), "\npara\n\npara\n\n");
}

// The break rules see only what is still in the buffer: right after a batch was written, a
// break cannot tell that the file already ends in one.
TEST_F(Fb2ConverterTest, BreakRulesLookOnlyAtTheBuffer) {
    // "</section>" ends exactly at the end of the fifth block, so the first batch (50,000 bytes)
    // ends with its paragraph break and the next block begins with an empty buffer.
    const std::string text(49990, 'a');
    EXPECT_EQ(Run(text + "</section><p>x</p>"), text + "\n\n\nx\n");
    EXPECT_EQ(Run("z" + text + "</section><p>x</p>"), "z" + text + "\n\nx\n");
}

TEST_F(Fb2ConverterTest, MarkupStraddlingTheBlockBoundaryIsHandledWhole) {
    const Case markups[] = {
        {"</p>", "\n"},
        {"<empty-line/>", "\n\n"},
        {"<genre>", "Genre: "},
        {"<?xml version=\"1.0\"?>", ""},
        {"<binary id=\"b\">", ""},
    };
    for (const Case& markup : markups) {
        const bool stops = std::string(markup.input).starts_with("<binary");
        for (std::size_t pad = 9975; pad <= 10001; ++pad) {
            const std::string padding(pad, 'a');
            const std::string tail = "z" + std::string(200, 'b');
            const std::string got = Run(padding + markup.input + tail);
            const std::string expected = padding + markup.expected + (stops ? "" : tail);
            EXPECT_EQ(got, expected) << markup.input << " at " << pad;
        }
    }
}

class RealisticFb2Test : public testing::ScratchFolderTest {
protected:
    static std::filesystem::path Fixture(const char* name) {
        return std::filesystem::path(QUILLO_FIXTURES_DIR) / "convert" / name;
    }
};

TEST_F(RealisticFb2Test, Utf8BookConvertsWhole) {
    Fb2Converter converter;
    ASSERT_TRUE(converter.ConvertFile(Wide(Fixture("realistic.fb2")), Wide(Path("book.txt"))));
    EXPECT_EQ(ReadWholeFile(Path("book.txt")), ReadWholeFile(Fixture("realistic.fb2.txt")));
}

TEST_F(RealisticFb2Test, Windows1251BookConvertsWholeAndKeepsItsEncoding) {
    Fb2Converter converter;
    ASSERT_TRUE(converter.ConvertFile(Wide(Fixture("realistic-cp1251.fb2")), Wide(Path("book.txt"))));
    EXPECT_EQ(ReadWholeFile(Path("book.txt")), ReadWholeFile(Fixture("realistic-cp1251.fb2.txt")));
}

TEST_F(RealisticFb2Test, Utf8OutputThroughTheUtf8ConverterEqualsTheWindows1251Conversion) {
    Fb2Converter fb2;
    Utf8Converter utf8;
    ASSERT_TRUE(fb2.ConvertFile(Wide(Fixture("realistic.fb2")), Wide(Path("book.txt"))));
    ASSERT_TRUE(utf8.ConvertFile(Wide(Path("book.txt")), Wide(Path("book.txt.txt"))));
    EXPECT_EQ(ReadWholeFile(Path("book.txt.txt")), ReadWholeFile(Fixture("realistic-cp1251.fb2.txt")));
}

}  // namespace
}  // namespace quillo
