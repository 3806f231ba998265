#include "text/Book.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/text/TempDir.h"
#include "tests/text/TestFiles.h"

namespace quillo {
namespace {

using testing::ReadFixture;

// Opens a book the way the reader does: path stored, file opened "rb".
bool OpenBook(Book& book, const WideString& path) {
    book.bookPath = path;
    return book.file.Open(path, u"rb");
}

TEST(Book, NoBookMeansNoText) {
    Book book;
    EXPECT_FALSE(HasOpenBook(book));
    EXPECT_EQ(book.Size(), 0);
    EXPECT_EQ(ReadTextWindow(book, 0, 1000), "");
    EXPECT_EQ(ReadSnippet(book, 0, 450), "No text");
    const DetectionDecision d = DetectBookCodePage(book);
    EXPECT_EQ(d.use, kWin);
    EXPECT_EQ(d.message, DetectionMessage::kNone);

    testing::TempDir dir;
    const WideString path = dir.Write("b.txt", "alpha beta gamma");
    book.file.Open(path, u"rb");  // open file, but no path: still no book
    EXPECT_FALSE(HasOpenBook(book));
    EXPECT_EQ(ReadSnippet(book, 0, 100), "No text");
    book.file.Close();
    book.bookPath = path;  // path, but no open file
    EXPECT_FALSE(HasOpenBook(book));
    EXPECT_EQ(ReadTextWindow(book, 0, 10), "");
}

TEST(Book, WindowsAreConvertedAndCutAtTheMeasuredEnd) {
    testing::TempDir dir;
    const std::string koi = ReadFixture("russian.koi8r.txt");
    const std::string win = ReadFixture("russian.cp1251.txt");
    Book book;
    ASSERT_TRUE(OpenBook(book, dir.Write("koi.txt", koi)));
    EXPECT_TRUE(HasOpenBook(book));
    EXPECT_EQ(book.Size(), std::int32_t(koi.size()));
    SetSourceCodePage(book, kKoi8r);
    EXPECT_EQ(ReadTextWindow(book, 0, 1000), win.substr(0, 1000));
    EXPECT_EQ(ReadTextWindow(book, 1000, 1000), win.substr(1000));  // short at the end
    EXPECT_EQ(ReadTextWindow(book, 500, 50), win.substr(500, 50));
    EXPECT_EQ(ReadTextWindow(book, book.Size(), 10), "");
    EXPECT_EQ(ReadTextWindow(book, book.Size() + 100, 10), "");
    EXPECT_EQ(ReadTextWindow(book, -5, 10), "");
    EXPECT_EQ(ReadTextWindow(book, 0, -1), "");
    EXPECT_EQ(ReadTextWindow(book, 0, 0), "");
    EXPECT_EQ(ReadTextWindow(book, 10, INT64_MAX), win.substr(10));
}

TEST(Book, GrowingAndShrinkingFiles) {
    testing::TempDir dir;
    Book book;
    ASSERT_TRUE(OpenBook(book, dir.Write("g.txt", "0123456789")));
    // Grown after opening: read with the old size as its end.
    dir.Write("g.txt", "0123456789abcdef");
    EXPECT_EQ(ReadTextWindow(book, 5, 1000), "56789");
    // Shrunk: a short read, nothing worse.
    std::filesystem::resize_file(dir.Native("g.txt"), 3);
    EXPECT_EQ(ReadTextWindow(book, 0, 1000), "012");
    EXPECT_EQ(ReadTextWindow(book, 5, 1000), "");
    EXPECT_EQ(ReadSnippet(book, 0, 1000), "012");
    // Vanished: the open file stays readable on Linux until it is closed.
    std::filesystem::remove(dir.Native("g.txt"));
    EXPECT_EQ(ReadTextWindow(book, 0, 2), "01");
}

TEST(Book, NulBytesStayInWindows) {
    testing::TempDir dir;
    Book book;
    ASSERT_TRUE(OpenBook(book, dir.Write("nul.txt", std::string("ab\0cd", 5))));
    EXPECT_EQ(ReadTextWindow(book, 0, 5), std::string("ab\0cd", 5));
}

struct NormalizeCase {
    std::string in;
    std::string out;
};

TEST(Book, NormalizeLineBreaks) {
    const NormalizeCase cases[] = {
        {"one two\nthree", "one two three"},
        {"end.\nNext", "end.\nNext"},
        {"end!\nNext", "end!\nNext"},
        {"end?\nNext", "end?\nNext"},
        {"end;\nNext", "end;\nNext"},
        {"end. \t\nNext", "end. \t\nNext"},  // a sentence end with blanks before the break
        {"end,\nNext", "end, Next"},
        {"one\n  two", "one\n  two"},        // indented next line
        {"one\n\ttwo", "one\n\ttwo"},
        {"one\n\ntwo", "one\n\ntwo"},        // empty line
        {"\none", "\none"},                   // first byte
        {"one\n", "one\n"},                   // last byte
        {"  \nx", "  \nx"},                   // nothing but blanks before
        {"word \r\nnext", "word   next"},
        {"line.\r\nNext", "line. \nNext"},
        {"a\x1E" "b", "a-b"},
        {"\x1E\nb", "- b"},                  // '-' is no sentence end
        {"", ""},
        {std::string("a\0\nb", 4), std::string("a\0 b", 4)},  // NUL is not blank
        {"\r\r\n", "  \n"},
        {"one\n \t\ntwo", "one\n \t\ntwo"},  // a blank line is an empty line
        {"one \n\n  \nTwo", "one \n\n  \nTwo"},
    };
    for (const NormalizeCase& c : cases) {
        std::string text = c.in;
        NormalizeLineBreaks(text);
        EXPECT_EQ(text, c.out) << "input: " << ::testing::PrintToString(c.in);
    }
}

// The rule byte by byte, as it reads: what the fast pass that skips between the bytes it may
// change must agree with.
std::string NormalizedByTheRule(std::string text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto sentenceEnd = [](char c) { return c == '.' || c == '!' || c == '?' || c == ';'; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            text[i] = ' ';
        } else if (text[i] == '\x1E') {
            text[i] = '-';
        } else if (text[i] == '\n' && i + 1 < text.size() && !blank(text[i + 1])) {
            // The nearest non-blank byte before, on this line.
            std::size_t j = i;
            while (j > 0 && blank(text[j - 1]) && text[j - 1] != '\n') --j;
            if (j > 0 && text[j - 1] != '\n' && !sentenceEnd(text[j - 1])) text[i] = ' ';
        }
    }
    return text;
}

TEST(Book, NormalizeLineBreaksAgreesWithTheRuleOnMixedText) {
    // Texts made of the bytes that matter, in runs long and short, so that the skipping meets
    // every neighbourhood of a line break: joined lines, sentence ends before blanks, empty
    // lines, CR LF pairs, 0x1E at the start and end.
    const char alphabet[] = {'a', 'b', ' ', ' ', '\t', '\r', '\n', '\n', '.', ',', '!', '\x1E', '?', ';'};
    std::uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 20000; ++round) {
        std::string text(next() % 40, 'a');
        for (char& c : text) c = alphabet[next() % sizeof alphabet];
        std::string fast = text;
        NormalizeLineBreaks(fast);
        ASSERT_EQ(fast, NormalizedByTheRule(text)) << ::testing::PrintToString(text);
    }
}

struct SnippetCase {
    std::string file;
    std::int64_t offset;
    std::int64_t length;
    std::string snippet;
};

TEST(Book, ReadSnippet) {
    const SnippetCase cases[] = {
        {"abc def ghi jkl", 0, 100, "def ghi"},
        {"abc def", 0, 100, "def"},
        {"abcdef", 0, 100, "abcdef"},
        {"abc ", 0, 100, "No text"},
        {"x y\r\nz w", 0, 100, "y\r\nz"},
        {"x y\nz w", 0, 100, "y\r\nz"},
        {"one two three four", 4, 9, "three"},       // region inside the file
        {std::string("ab cd\0ef gh", 11), 0, 11, "cd"},  // text ends at the first NUL
        {"", 0, 10, "No text"},
        {"abc def", 50, 10, "No text"},
        {"a b c", 0, -1, "No text"},
    };
    for (const SnippetCase& c : cases) {
        testing::TempDir dir;
        Book book;
        ASSERT_TRUE(OpenBook(book, dir.Write("s.txt", c.file)));
        EXPECT_EQ(ReadSnippet(book, c.offset, c.length), c.snippet) << ::testing::PrintToString(c.file);
    }
}

TEST(Book, SnippetIsConverted) {
    testing::TempDir dir;
    Book book;
    // "x мир y" in cp866: м = 0xAC, и = 0xA8, р = 0xE0
    ASSERT_TRUE(OpenBook(book, dir.Write("dos.txt", "x \xAC\xA8\xE0 y")));
    SetSourceCodePage(book, kDos);
    EXPECT_EQ(ReadSnippet(book, 0, 100), "\xEC\xE8\xF0");
}

TEST(Book, DetectBookCodePage) {
    testing::TempDir dir;
    const struct {
        const char* file;
        CodePage use;
        DetectionMessage message;
    } cases[] = {
        {"russian.koi8r.txt", kKoi8r, DetectionMessage::kNone},
        {"russian.cp866.txt", kDos, DetectionMessage::kNone},
        {"russian.iso88595.txt", kIso, DetectionMessage::kNone},
        {"russian.utf8.txt", kWin, DetectionMessage::kUtf8},
        {"russian.cp1251.txt", kWin, DetectionMessage::kNone},
    };
    for (const auto& c : cases) {
        Book book;
        ASSERT_TRUE(OpenBook(book, dir.Write(c.file, ReadFixture(c.file))));
        SetSourceCodePage(book, kIso);  // a previous book's conversion must not survive
        std::vector<std::uint8_t> bytes;
        book.file.ReadBytes(bytes, 10);
        const DetectionDecision d = DetectBookCodePage(book);
        EXPECT_EQ(d.use, c.use) << c.file;
        EXPECT_EQ(d.message, c.message) << c.file;
        EXPECT_EQ(SourceCodePage(book), c.use) << c.file;
        book.file.ReadBytes(bytes, 3);  // rewound afterwards
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), ReadFixture(c.file).substr(0, 3));
    }
    Book ambiguous;
    ASSERT_TRUE(OpenBook(ambiguous, dir.Write("amb.txt", "\xA8")));
    SetSourceCodePage(ambiguous, kDos);
    const DetectionDecision d = DetectBookCodePage(ambiguous);
    EXPECT_EQ(d.message, DetectionMessage::kUnknown);
    EXPECT_EQ(SourceCodePage(ambiguous), kWin);
    Book empty;
    ASSERT_TRUE(OpenBook(empty, dir.Write("empty.txt", "")));
    SetSourceCodePage(empty, kDos);
    EXPECT_EQ(DetectBookCodePage(empty).message, DetectionMessage::kNone);
    EXPECT_EQ(SourceCodePage(empty), kWin);
}

TEST(Book, DetectionLooksOnlyAtTheFirst1000Bytes) {
    testing::TempDir dir;
    Book book;
    // ASCII first, Russian KOI8-R text only after byte 1000.
    ASSERT_TRUE(OpenBook(book, dir.Write("late.txt", std::string(1000, 'a') + ReadFixture("russian.koi8r.txt"))));
    EXPECT_EQ(DetectBookCodePage(book).use, kWin);
}

}  // namespace
}  // namespace quillo
