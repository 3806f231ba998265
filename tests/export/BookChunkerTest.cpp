// The chunks an export speaks: the reader's chunks, read from the file one after another, with
// extra cuts before chapter headings when chapters are asked for.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "export/BookChunker.h"
#include "platform/system/NativePath.h"
#include "speech/SpeechCommands.h"
#include "tests/app/TestFiles.h"
#include "text/Book.h"

namespace quillo {
namespace {

using testing::TempFolder;

// Writes bytes to a temporary file, opens it as a Book and collects chunks until Next returns
// false. The folder is declared first, so it is destroyed last and outlives the book reading from
// it.
std::vector<ExportChunk> AllChunks(const std::string& bytes, std::int64_t from, std::int64_t to, bool chapters) {
    TempFolder folder;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the book opens it. Binary mode keeps every byte, so offsets in the file equal indexes
    // into bytes.
    std::ofstream(folder.Native("book.txt"), std::ios::binary) << bytes;
    Book book;
    book.bookPath = folder.Path("book.txt");
    EXPECT_TRUE(book.file.Open(book.bookPath, u"rb"));
    BookChunker chunker(book, from, to, chapters);
    std::vector<ExportChunk> chunks;
    ExportChunk chunk;
    while (chunker.Next(chunk)) chunks.push_back(chunk);
    return chunks;
}

// Each sentence is 27 characters for a one-digit number and 28 for a two-digit one, so 100
// sentences make 10 * 27 + 90 * 28 = 2790.
std::string Sentences(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "Sentence number " + std::to_string(i) + " is here. ";
    return text;
}

TEST(BookChunker, GivesTheReadersChunksInOrder) {
    std::string book = Sentences(120);
    book[5] = '\0';  // spoken as a space
    const std::vector<ExportChunk> chunks = AllChunks(book, 0, static_cast<std::int64_t>(book.size()), false);
    // 120 sentences are 3370 characters, which at up to 1000 a chunk takes at least four. The
    // assertion also stops the test before front() could be called on an empty list.
    ASSERT_GT(chunks.size(), 3u);
    std::int64_t at = 0;
    for (const ExportChunk& chunk : chunks) {
        EXPECT_EQ(chunk.offset, at);
        // The reader's rule, applied to the same window of the book.
        std::string window = book.substr(static_cast<std::size_t>(at), kSpeechChunkSize);
        // One byte replaces one byte, so lengths and offsets still agree with the book after the
        // change.
        std::replace(window.begin(), window.end(), '\0', ' ');
        EXPECT_EQ(chunk.text, window.substr(0, SentenceCutLength(window)));
        EXPECT_TRUE(chunk.endsSentence);
        EXPECT_FALSE(chunk.startsChapter);
        at += static_cast<std::int64_t>(chunk.text.size());
    }
    EXPECT_EQ(at, static_cast<std::int64_t>(book.size()));
    EXPECT_EQ(chunks.front().text[5], ' ');
}

TEST(BookChunker, TextWithoutSentenceEndsGoesInWholeChunksThatEndNoSentence) {
    const std::string book(2500, 'a');
    const std::vector<ExportChunk> chunks = AllChunks(book, 0, 2500, false);
    // 2500 characters split as 1000, 1000 and 500.
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].text.size(), 1000u);
    EXPECT_FALSE(chunks[0].endsSentence);
    EXPECT_FALSE(chunks[1].endsSentence);
    EXPECT_TRUE(chunks[2].endsSentence) << "the end of the range ends the last one";
}

TEST(BookChunker, SpeaksExactlyTheRange) {
    const std::string book = Sentences(100);
    // Both ends fall inside a sentence: 123 is 15 characters into sentence 4, and 2345 is 3
    // characters into sentence 84.
    const std::int64_t from = 123, to = 2345;
    const std::vector<ExportChunk> chunks = AllChunks(book, from, to, false);
    std::string spoken;
    for (const ExportChunk& chunk : chunks) spoken += chunk.text;
    EXPECT_EQ(spoken, book.substr(from, to - from));
    EXPECT_EQ(chunks.front().offset, from);
}

TEST(BookChunker, ChaptersEndAChunkBeforeEachHeading) {
    // The 80 sentences after the first heading are 2230 characters, so that chapter needs several
    // chunks, of which just the first may carry the heading. The last heading has no number and
    // counts as a title through the blank lines around it.
    const std::string book = "Preface text. " + Sentences(10) + "\r\n\r\nChapter 1\r\n\r\n" + Sentences(80) +
                             "\r\nChapter II\r\n" + Sentences(3) + "\r\n\r\nThe Last Part\r\n\r\nThe end.\r\n";
    const std::vector<ExportChunk> chunks = AllChunks(book, 0, static_cast<std::int64_t>(book.size()), true);
    std::string joined;
    std::vector<std::string> headings;
    for (const ExportChunk& chunk : chunks) {
        joined += chunk.text;
        if (chunk.startsChapter) {
            headings.push_back(chunk.heading);
            // With position 0, rfind tests only the very start of the text.
            EXPECT_EQ(chunk.text.rfind(chunk.heading, 0), 0u) << "a chapter's chunk starts with its heading";
        }
        EXPECT_TRUE(chunk.endsSentence);
        EXPECT_LE(chunk.text.size(), static_cast<std::size_t>(kSpeechChunkSize));
    }
    // The cuts drop nothing: line ends and blank lines stay in the chunks.
    EXPECT_EQ(joined, book);
    EXPECT_EQ(headings, (std::vector<std::string>{"Chapter 1", "Chapter II", "The Last Part"}));
    // From a heading on, the first chunk begins the chapter.
    const std::int64_t second = static_cast<std::int64_t>(book.find("Chapter II"));
    const std::vector<ExportChunk> fromHeading = AllChunks(book, second, static_cast<std::int64_t>(book.size()), true);
    ASSERT_FALSE(fromHeading.empty());
    EXPECT_TRUE(fromHeading.front().startsChapter);
    EXPECT_EQ(fromHeading.front().heading, "Chapter II");
}

}  // namespace
}  // namespace quillo
