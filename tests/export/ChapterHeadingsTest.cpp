// Which lines begin a chapter when a book is exported by chapters.
#include <gtest/gtest.h>

#include <string>

#include "export/ChapterHeadings.h"

namespace quillo {
namespace {

struct HeadingCase {
    const char* line;  // cp1251
    bool blankBefore;
    bool blankAfter;
    bool heading;
};

TEST(ChapterHeadings, NumberedHeadingsAndTitleLines) {
    const HeadingCase cases[] = {
        {"\xC3\xEB\xE0\xE2\xE0 3", false, false, true},                 // Глава 3
        {"\xC3\xCB\xC0\xC2\xC0 12. \xC4\xEE\xF0\xEE\xE3\xE0", false, false, true},  // ГЛАВА 12. Дорога
        {"  \xD7\xE0\xF1\xF2\xFC II\r", false, false, true},           // Часть II, indented, CR
        {"Chapter 7", false, false, true},
        {"CHAPTER XIV: The Road", false, false, true},
        {"Part iv", false, false, true},
        {"Part one of the plan was simple", false, false, false},       // no number
        {"Partisan 5", false, false, false},                             // not the word
        {"Chapter7", false, false, false},                                // no blank after the word
        {"Chapter 7b", false, false, false},                              // a number running into a word
        {"Chapter XIVth", false, false, false},
        {"The Road Home", true, true, true},                              // a title between blank lines
        {"The Road Home", true, false, false},
        {"The Road Home", false, true, false},
        {"He came home.", true, true, false},                              // a sentence
        {"And then,", true, true, false},
        {"* * *", true, true, false},                                     // no letter
        {"", true, true, false},
        {"Chapter 1 and a line far too long to be any heading at all, since it goes on and on and on", false, false, false},
    };
    for (const HeadingCase& c : cases) {
        EXPECT_EQ(IsChapterHeading(c.line, c.blankBefore, c.blankAfter), c.heading)
            << c.line << " before=" << c.blankBefore << " after=" << c.blankAfter;
    }
}

TEST(ChapterHeadings, FindsTheFirstHeadingLineInARange) {
    const std::string text = "Some text here.\r\n\r\nChapter 2\r\nMore text.\r\n\r\nA Title\r\n\r\nEnd.\r\n";
    const std::size_t chapter = text.find("Chapter 2");
    const std::size_t title = text.find("A Title");
    EXPECT_EQ(FindHeadingStart(text, 0, text.size(), true), chapter);
    EXPECT_EQ(FindHeadingStart(text, chapter + 1, text.size(), true), title);
    // A range that ends before the line starts does not see it.
    EXPECT_EQ(FindHeadingStart(text, 0, chapter, true), std::string::npos);
    EXPECT_EQ(FindHeadingStart(text, title + 1, text.size(), true), std::string::npos);
    // The first line of the text is a line start only at the start of the book.
    const std::string opening = "Chapter 1\r\nText.\r\n";
    EXPECT_EQ(FindHeadingStart(opening, 0, 1, true), 0u);
    EXPECT_EQ(FindHeadingStart(opening, 0, 1, false), std::string::npos);
    // A line cut off by the end of the text is not judged.
    EXPECT_EQ(FindHeadingStart("Text.\r\nChapter 3", 0, 16, true), std::string::npos);
}

}  // namespace
}  // namespace quillo
