// The XML/HTML converter: which tags end lines, what never reaches the text (style, script,
// comments, instructions, the doctype), how stray "<" fare, the entity table and the 19-byte
// search for ";", and markup cut in two by the 10,000-byte block boundary.
#include "convert/XmlHtmlConverter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/convert/ConvertTestSupport.h"

namespace quillo {
namespace {

using testing::Visible;

struct Case {
    const char* input;
    const char* expected;
};

class XmlHtmlConverterTest : public testing::ScratchFolderTest {
protected:
    std::string Run(const std::string& input) {
        XmlHtmlConverter converter;
        return Convert(converter, input);
    }
};

TEST_F(XmlHtmlConverterTest, TagsAreDroppedAndBlockElementsEndLines) {
    const Case cases[] = {
        {"a<br>b", "a\nb"},
        {"a</p>b", "a\nb"},
        {"a<BR>b", "a\nb"},
        {"a</P>b", "a\nb"},
        {"a<br/>b", "a\nb"},
        {"a<br />b", "a\nb"},
        {"a<br class=\"x\">b", "a\nb"},
        {"a<br><br>b", "a\n\nb"},          // every br is a line feed of its own
        {"<p>a", "a"},
        {"a<p>b", "a\nb"},                  // an opening p ends the line before it
        {"<p>one</p><p>two</p>", "one\ntwo\n"},
        {"<p>one</p>\n  <p>two</p>\n", "one\ntwo\n\n"},  // layout white space goes, the last is text
        {"<h1>\xEE\xE1\xE7\xEE\xF0</h1>\xD1\xEE\xE4\xE5\xF0\xE6\xE0\xED\xE8\xE5 1.1.",
         "\xEE\xE1\xE7\xEE\xF0\n\xD1\xEE\xE4\xE5\xF0\xE6\xE0\xED\xE8\xE5 1.1."},
        {"<H2 class=\"c\">Title</H2>Text", "Title\nText"},
        {"<ul><li>one</li><li>two</li></ul>after", "one\ntwo\nafter"},
        {"<div>a</div><div>b</div>", "a\nb\n"},
        {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a b\nc\n"},
        {"<b>bold</b> and <i>italic</i>", "bold and italic"},  // inline elements end nothing
        {"x <span>y</span>", "x y"},
        {"<html><body><h1>T</h1></body></html>", "T\n"},
        {"<a href=\"x&amp;y\">link</a>", "link"},
        {"<b<i>>", ">"},
        {"\xCF\xF0\xE8<br>\xE2\xE5\xF2", "\xCF\xF0\xE8\n\xE2\xE5\xF2"},
    };
    for (const Case& c : cases) EXPECT_EQ(Visible(Run(c.input)), Visible(c.expected)) << Visible(c.input);
}

// What is no text never reaches the text: style and script content, comments, the XML
// declaration and other processing instructions, the doctype.
TEST_F(XmlHtmlConverterTest, WhatIsNotTextNeverReachesTheText) {
    const Case cases[] = {
        {"x<script>var a = 1;</script>y", "xy"},
        {"x<SCRIPT type=\"t\">if (a < b && c) { go(); }</SCRIPT>y", "xy"},
        {"x<script>document.write('<p>no</p>')</script>y", "xy"},
        {"<style>p{color:red}</style>text", "text"},
        {"<style type=\"text/css\">\n<!-- p > b {} -->\n</style>text", "text"},
        {"x<script src=\"a.js\"/>y", "xy"},   // a self-closing script holds nothing
        {"x<!-- a > b -->y", "xy"},
        {"x<!-- <p>not a paragraph</p> -->y", "xy"},
        {"x<!---->y", "xy"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>text", "text"},
        {"a<?xml-stylesheet href=\"s.css\"?>b", "ab"},
        {"<!DOCTYPE html>text", "text"},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"x.dtd\">text", "text"},
        {"x<!-- never closed", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(Visible(Run(c.input)), Visible(c.expected)) << Visible(c.input);
}

TEST_F(XmlHtmlConverterTest, LessThanThatOpensNoTagIsText) {
    const Case cases[] = {
        {"a < b", "a < b"},
        {"1<2", "1<2"},
        {"x<", "x<"},
        {"a<b", "a<b"},            // unfinished tag at the end of the file
        {"t<p never closed", "t<p never closed"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.input), c.expected) << Visible(c.input);
}

// Comments, raw text and instructions are followed across the 10,000-byte block boundary, with
// their end marker cut in two by it at every possible place.
TEST_F(XmlHtmlConverterTest, DroppedConstructsStraddlingTheBlockBoundaryEndWhereTheyEnd) {
    struct Construct {
        std::string open;
        std::string close;
    };
    const Construct constructs[] = {
        {"<!--", "-->"}, {"<script>", "</script>"}, {"<style>", "</STYLE>"}, {"<?pi", "?>"},
    };
    for (const Construct& construct : constructs) {
        for (std::size_t shift = 0; shift <= construct.close.size() + 1; ++shift) {
            const std::size_t filler = Converter::kBlockSize - construct.open.size() - 3 - construct.close.size() + shift;
            const std::string input = "ab " + construct.open + std::string(filler, 'z') + construct.close + "cd";
            EXPECT_EQ(Run(input), "ab cd") << construct.open << " shift " << shift;
        }
    }
}

TEST_F(XmlHtmlConverterTest, EveryEntityOfTheTableGivesItsByte) {
    const Case cases[] = {
        {"&nbsp;", " "},   {"&laquo;", "\""}, {"&raquo;", "\""}, {"&#710;", "^"},
        {"&#8216;", "'"},  {"&#8217;", "'"},  {"&#8220;", "\""}, {"&#8221;", "\""},
        {"&#8249;", "{"},  {"&#8250;", "}"},  {"&#8211;", "-"},  {"&#8212;", "-"},
        {"&#732;", "~"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(std::string("[") + c.input + "]"), std::string("[") + c.expected + "]") << c.input;
    }
}

TEST_F(XmlHtmlConverterTest, OtherEntitiesVanishWithTheirNames) {
    const Case cases[] = {
        {"a&amp;b", "ab"},
        {"&lt;b&gt;", "b"},
        {"x&#1040;y", "xy"},        // a Cyrillic letter by number
        {"&NBSP;", ""},              // the comparison is exact
        {"&nbsp ;", ""},
        {"AT&T; ok", "AT ok"},
        {"&;", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.input), c.expected) << Visible(c.input);
}

TEST_F(XmlHtmlConverterTest, AmpersandWithoutSemicolonAmongTheNext19BytesIsText) {
    const std::string nineteen = "abcdefghijklmnopqrs";
    const Case cases[] = {
        {"a &nbsp b", "a &nbsp b"},
        {"x&", "x&"},
        {"x&abc", "x&abc"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.input), c.expected) << Visible(c.input);
    // ";" as the 20th byte after "&" is too far; as the 19th it still closes an entity.
    EXPECT_EQ(Run("&" + nineteen + ";z"), "&" + nineteen + ";z");
    EXPECT_EQ(Run("&" + nineteen.substr(0, 18) + ";z"), "z");
}

TEST_F(XmlHtmlConverterTest, OrdinaryTextIsCopiedByteForByte) {
    const std::string text = "line one\r\n\tline  two\n\n   three\x01\xFF";
    EXPECT_EQ(Run(text), text);
    EXPECT_EQ(Run(""), "");
}

// Markup placed so that the block boundary at 10,000 falls at every point inside it converts as
// if the file were one block.
TEST_F(XmlHtmlConverterTest, MarkupStraddlingTheBlockBoundaryIsHandledWhole) {
    const Case markups[] = {
        {"<br>", "\n"},
        {"</p>", "\n"},
        {"<span class=\"c\">", ""},
        {"&nbsp;", " "},
        {"&#8212;", "-"},
        {"&amp;", ""},
        {"<", "<"},
        {"&", "&"},
    };
    for (const Case& markup : markups) {
        for (std::size_t pad = 9980; pad <= 10001; ++pad) {
            for (const std::string& tail : std::vector<std::string>{"z", "z" + std::string(300, 'b')}) {
                const std::string padding(pad, 'a');
                const std::string got = Run(padding + markup.input + tail);
                EXPECT_EQ(got, padding + markup.expected + tail)
                    << Visible(markup.input) << " at " << pad << ", tail " << tail.size();
            }
        }
    }
}

TEST_F(XmlHtmlConverterTest, TagLongerThanABlockIsCopiedAsText) {
    const std::string longTag = "<" + std::string(12000, 'x') + ">";
    for (const std::size_t pad : {5000u, 10000u}) {
        const std::string input = std::string(pad, 'a') + longTag + "z<br>";
        EXPECT_EQ(Run(input), std::string(pad, 'a') + longTag + "z\n") << pad;
    }
}

TEST_F(XmlHtmlConverterTest, EntityByteComparesTheWholeEntityExactly) {
    EXPECT_EQ(XmlHtmlConverter::EntityByte("&nbsp;"), std::optional<std::uint8_t>(' '));
    EXPECT_EQ(XmlHtmlConverter::EntityByte("&nbsp"), std::nullopt);
    EXPECT_EQ(XmlHtmlConverter::EntityByte("nbsp;"), std::nullopt);
    EXPECT_EQ(XmlHtmlConverter::EntityByte("&Nbsp;"), std::nullopt);
}


// A small page with the usual furniture (doctype, head, style, script, comments, classes,
// entities), in windows-1251, checked whole.
TEST_F(XmlHtmlConverterTest, RealisticPageConvertsWhole) {
    const std::filesystem::path fixtures = std::filesystem::path(QUILLO_FIXTURES_DIR) / "convert";
    XmlHtmlConverter converter;
    ASSERT_TRUE(converter.ConvertFile(testing::Wide(fixtures / "page-cp1251.html"), testing::Wide(Path("page.txt"))));
    EXPECT_EQ(Visible(testing::ReadWholeFile(Path("page.txt"))),
              Visible(testing::ReadWholeFile(fixtures / "page-cp1251.html.txt")));
}

}  // namespace
}  // namespace quillo
