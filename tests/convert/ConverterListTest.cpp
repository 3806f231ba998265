// The converters as the dialog and the command-line tool find them.
#include "convert/ConverterList.h"

#include <gtest/gtest.h>

#include "convert/BookConverter.h"
#include "convert/Fb2Converter.h"
#include "convert/Utf8Converter.h"
#include "convert/XmlHtmlConverter.h"

namespace quillo {
namespace {

TEST(ConverterListTest, EntriesComeInDialogOrderAndMakeTheirConverter) {
    const auto entries = ConverterEntries();
    // Stops the test on a wrong count, since the lines below index up to entries[4].
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].listText, "From XML/HTML to TXT");
    EXPECT_EQ(entries[1].listText, "From FB2 to TXT");
    EXPECT_EQ(entries[2].listText, "From UTF8 to WIN");
    EXPECT_EQ(entries[3].listText, "From EPUB to TXT");
    EXPECT_EQ(entries[4].listText, "Any book to TXT");
    EXPECT_NE(dynamic_cast<XmlHtmlConverter*>(entries[0].make().get()), nullptr);
    EXPECT_NE(dynamic_cast<Fb2Converter*>(entries[1].make().get()), nullptr);
    EXPECT_NE(dynamic_cast<Utf8Converter*>(entries[2].make().get()), nullptr);
    // The EPUB and "Any book" entries make the same class, so the type cannot tell them apart; the
    // look-ups by kind below do.
    EXPECT_NE(dynamic_cast<BookConverter*>(entries[3].make().get()), nullptr);
    EXPECT_NE(dynamic_cast<BookConverter*>(entries[4].make().get()), nullptr);
    // Compares addresses, so ConverterEntries() has to refer to one lasting table rather than hand
    // out copies.
    EXPECT_EQ(FindConverterByKind("epub"), &entries[3]);
    EXPECT_EQ(FindConverterByKind("auto"), &entries[4]);
}

// No case folding and no trimming: "HTML" and a trailing space both give null, which callers must
// expect.
TEST(ConverterListTest, LookUpByListTextOrKindIsExact) {
    EXPECT_EQ(FindConverterByListText("From FB2 to TXT"), &ConverterEntries()[1]);
    EXPECT_EQ(FindConverterByKind("utf8"), &ConverterEntries()[2]);
    EXPECT_EQ(FindConverterByKind("html"), &ConverterEntries()[0]);
    EXPECT_EQ(FindConverterByKind("HTML"), nullptr);
    EXPECT_EQ(FindConverterByListText("From FB2 to TXT "), nullptr);
}

TEST(ConverterListTest, DefaultOutputAddsTxtToTheWholeName) {
    // Keeping the old extension gives book.htm and book.fb2 in one folder different outputs.
    EXPECT_EQ(DefaultOutputPath(u"/books/book.htm"), u"/books/book.htm.txt");
    EXPECT_EQ(DefaultOutputPath(u"book"), u"book.txt");
}

}  // namespace
}  // namespace quillo
