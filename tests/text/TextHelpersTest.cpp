/*
 * Checks the text helpers by comparing their results with literals written out in each case.
 * Trimming, splitting and replacing work on strings in memory, the first two in a narrow and a
 * wide form that must follow the same rules. The file checks and the line reader go through a
 * TempDir, whose Write returns the path to hand to the helper. The line reader's expected results
 * combine the other rules: lines come back trimmed, and those left empty are dropped.
 */
#include "text/TextHelpers.h"

#include <gtest/gtest.h>

#include "tests/text/TempDir.h"

namespace quillo {
namespace {

TEST(TextHelpers, Trim) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  a b \t\n", "a b"}, {"\n\t x", "x"}, {"x\r", "x\r"}, {"\rx ", "\rx"}, {" \n\t ", ""}, {"", ""}, {"a", "a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trim(c.in), c.out) << ::testing::PrintToString(std::string(c.in));
        // The cases are plain ASCII, so widening them char by char gives the same text in UTF-16.
        EXPECT_EQ(TrimWide(WideString(c.in, c.in + std::char_traits<char>::length(c.in))),
                  WideString(c.out, c.out + std::char_traits<char>::length(c.out)));
    }
    EXPECT_EQ(TrimWide(u"\u00A0 \u0410\u3000 "), u"\u00A0 \u0410\u3000");  // only the three characters
}

TEST(TextHelpers, Split) {
    // Pieces are trimmed before the empty ones are dropped: " a ", " " and " b " become "a" and
    // "b".
    EXPECT_EQ(Split(" a ; ; b ", ';'), (std::vector<NarrowString>{"a", "b"}));
    EXPECT_TRUE(Split("", ';').empty());
    EXPECT_TRUE(Split(";;;", ';').empty());
    EXPECT_EQ(Split("Key = value = more", '='), (std::vector<NarrowString>{"Key", "value", "more"}));
    EXPECT_EQ(Split("12;34;", ';'), (std::vector<NarrowString>{"12", "34"}));
    EXPECT_EQ(Split("single", ';'), (std::vector<NarrowString>{"single"}));
    EXPECT_EQ(SplitWide(u"\\My Documents\\\u041A\u043D\u0438\u0433\u0430.txt", u'\\'),
              (std::vector<WideString>{u"My Documents", u"\u041A\u043D\u0438\u0433\u0430.txt"}));
    EXPECT_TRUE(SplitWide(u"", u'/').empty());
    EXPECT_EQ(SplitWide(u"/a/ /b/", u'/'), (std::vector<WideString>{u"a", u"b"}));
}

TEST(TextHelpers, ReplaceAll) {
    EXPECT_EQ(ReplaceAll("a\nb\n", "\n", "\r\n"), "a\r\nb\r\n");
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");  // the replacement is not scanned again
    // Matches are taken from the left without overlap, at 0 and 2 here, so four letters give two
    // replacements and not three.
    EXPECT_EQ(ReplaceAll("aaaa", "aa", "b"), "bb");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceAll("", "a", "b"), "");
    EXPECT_EQ(ReplaceAll("abcabc", "bc", ""), "aa");
    EXPECT_EQ(ReplaceAll("abc", "abcd", "x"), "abc");
}

TEST(TextHelpers, FileExists) {
    testing::TempDir dir;
    EXPECT_TRUE(FileExists(dir.Write("f.txt", "")));
    EXPECT_FALSE(FileExists(dir.Path("missing.txt")));
    EXPECT_FALSE(FileExists(dir.Path("")));  // a folder
    EXPECT_FALSE(FileExists(u""));
}

TEST(TextHelpers, ReadLines) {
    testing::TempDir dir;
    // Of the six lines here, the two comments, the blank line and the one holding only a tab drop
    // out. The indented comment shows that leading blanks do not hide the marker, and "Last=1"
    // that a final line without a line end still counts.
    const WideString path =
        dir.Write("quillo.cfg", "# comment\r\n  BackColor = 123 \r\n\r\n\t\r\n #indented comment\r\nLast=1");
    EXPECT_EQ(ReadLines(path, '#'), (std::vector<NarrowString>{"BackColor = 123", "Last=1"}));
    // A missing file gives the same empty list as an empty file, so a caller cannot tell the two
    // apart by the result.
    EXPECT_TRUE(ReadLines(dir.Path("missing.cfg"), '#').empty());
    EXPECT_TRUE(ReadLines(dir.Write("empty.cfg", ""), '#').empty());
    // A LF-only file reads the same.
    EXPECT_EQ(ReadLines(dir.Write("lf.cfg", "a\nb\n"), '#'), (std::vector<NarrowString>{"a", "b"}));
}

}  // namespace
}  // namespace quillo
