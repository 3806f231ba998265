// How a file name is kept in a settings file: in the working encoding when that carries it whole
// (what older files hold, and read the same), as a file URI of its bytes otherwise.
#include "store/StoredPath.h"

#include <gtest/gtest.h>

#include "platform/system/NativePath.h"

namespace quillo {
namespace {

TEST(StoredPath, TheWorkingEncodingWhenItCarriesTheNameAFileUriOfTheBytesOtherwise) {
    struct Case {
        std::u16string path;
        NarrowString stored;
    };
    const Case cases[] = {
        {u"/home/user/war.txt", "/home/user/war.txt"},
        {u"/Книги/Война и мир.txt", "/\xCA\xED\xE8\xE3\xE8/\xC2\xEE\xE9\xED\xE0 \xE8 \xEC\xE8\xF0.txt"},
        {u"/100% #1?.txt", "/100% #1?.txt"},
        // Bytes that are not UTF-8, as the file system gave them.
        {platform::FromNativePath("/old/\xCA\xED\xE8\xE3\xE8.txt"), "file:///old/%CA%ED%E8%E3%E8.txt"},
        // Letters beyond cp1251, in UTF-8.
        {u"/café.txt", "file:///caf%C3%A9.txt"},
        {u"/\U0001F4D6.txt", "file:///%F0%9F%93%96.txt"},
        // What the store or the recent list would cut or trim, and what a URI must escape.
        {u"/a;b 100% #1?.txt", "file:///a%3Bb%20100%25%20%231%3F.txt"},
        {u"/tail ", "file:///tail%20"},
        {u"/line\nfeed\tand\x7F", "file:///line%0Afeed%09and%7F"},
        // A name that looks like the other form is written in it, so it cannot be mistaken.
        {u"file:///x", "file://file:///x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatStoredPath(c.path), c.stored);
        EXPECT_EQ(ParseStoredPath(c.stored), c.path) << c.stored;
    }
}

TEST(StoredPath, ValuesOfOlderFilesAndHandWrittenUrisRead) {
    struct Case {
        NarrowString stored;
        std::u16string path;
    };
    const Case cases[] = {
        {"/\xEA\xED\xE8\xE3\xE0.txt", u"/книга.txt"},  // cp1251, as older files hold it
        {"/a%20b.txt", u"/a%20b.txt"},                 // not a URI: taken as it is
        {"file:///a%20b.txt", u"/a b.txt"},
        {"file:///a%2fb%2F", u"/a/b/"},                 // small hexadecimal digits too
        {"file:///%ZZ%4", u"/%ZZ%4"},                   // a '%' without two digits is itself
        {"file:///%", u"/%"},
        {"file://", u""},
        {"file:///n%FF", platform::FromNativePath("/n\xFF")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseStoredPath(c.stored), c.path) << c.stored;
    }
}

}  // namespace
}  // namespace quillo
