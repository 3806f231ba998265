/*
 * Checks how TextFile opens, measures, reads and writes files, and what it refuses. The fixture
 * writes and reads raw bytes with the standard streams, so TextFile is compared with an
 * independent view of the disk instead of with itself. Paths come in two forms: Native for the
 * file system and Path for the wide names TextFile takes. The open mode decides how bytes pass:
 * text modes translate between CR LF and LF, binary modes leave them alone. Writers are closed,
 * mostly by leaving a scope, before their output is read back.
 */
#include "support/TextFile.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "platform/system/NativePath.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder of its own and removes it afterwards.
class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A parameterised test's name holds a '/', which would make the folder a nested one whose
        // parent stays behind; the folder is one level, named after the whole test.
        std::string name = info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        // The process id keeps test programs that run at the same time apart. With the slash
        // replaced, the first parameterised case ends in "ReadsLinesAsTheModeSays-0".
        dir_ = fs::temp_directory_path() / ("quillo-textfile-" + std::to_string(::getpid()) + "-" + name);
        // An earlier run that was broken off may have left a folder under a reused process id, so
        // it is cleared before the new one is made.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Native(const std::string& name) const { return dir_ / name; }
    WideString Path(const std::string& name) const { return platform::FromNativePath(Native(name).string()); }

    // Binary mode keeps CR, LF and NUL as given. The stream closes when the function returns, so
    // the bytes are in the file before a test opens it.
    void WriteRaw(const std::string& name, const std::string& bytes) const {
        std::ofstream out(Native(name), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string ReadRaw(const std::string& name) const {
        std::ifstream in(Native(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

TEST_F(TextFileTest, MissingFileDoesNotOpenAndClosedFileIsHarmless) {
    TextFile file;
    EXPECT_FALSE(file.Open(Path("missing.txt"), u"rb"));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Size(), 0);
    EXPECT_FALSE(file.AtEnd());
    EXPECT_FALSE(file.HasError());
    // The buffers start with old content on purpose: a failed read has to empty them, so that a
    // caller who ignores the result does not work on stale data.
    std::vector<std::uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(file.ReadBytes(bytes, 10), 0u);
    EXPECT_TRUE(bytes.empty());
    NarrowString line = "stale";
    EXPECT_FALSE(file.ReadLine(line));
    EXPECT_TRUE(line.empty());
    EXPECT_FALSE(file.WriteLine("x"));
    EXPECT_FALSE(file.WriteBytes("x", 1));
    EXPECT_FALSE(file.FlushToDisk());
    // These three return nothing to check; they only have to do no harm on a file that is not
    // open.
    file.Rewind();
    file.SeekTo(5);
    file.Close();
    EXPECT_EQ(TextFile::FileSizeOf(Path("missing.txt")), 0);
}

TEST_F(TextFileTest, SizeIsMeasuredAtOpenAndKeptWhileTheFileChanges) {
    WriteRaw("book.txt", "0123456789");
    TextFile file(Path("book.txt"), u"rb");
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Size(), 10);
    // This truncates the same file that the reader has open, so its handle sees the 4 bytes while
    // Size stays at 10. From offset 2 only "23" is left to read.
    WriteRaw("book.txt", "0123");  // truncated behind the reader's back
    EXPECT_EQ(file.Size(), 10);
    std::vector<std::uint8_t> bytes;
    file.SeekTo(2);
    EXPECT_EQ(file.ReadBytes(bytes, 100), 2u);  // a shrunk file gives a short read, no more
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "23");
    file.Close();
    EXPECT_EQ(file.Size(), 0);
}

// Opening with "wb" empties the file, so a size of 5 can only have been taken before that. A file
// that did not exist measures 0.
TEST_F(TextFileTest, WriteModeMeasuresTheOldFile) {
    WriteRaw("out.txt", "12345");
    TextFile file(Path("out.txt"), u"wb");
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Size(), 5);
    TextFile fresh(Path("fresh.txt"), u"wb");
    ASSERT_TRUE(fresh.IsOpen());
    EXPECT_EQ(fresh.Size(), 0);
}

TEST_F(TextFileTest, ReadStringStopsAtNulButCountsEveryByte) {
    WriteRaw("nul.bin", std::string("abc\0efghij", 10));
    TextFile file(Path("nul.bin"), u"rb");
    NarrowString text;
    // The count tells how far the stream moved, all 10 bytes, while the text ends before the NUL
    // after "abc". The text length is therefore no measure of the position.
    EXPECT_EQ(file.ReadString(text, 10), 10u);
    EXPECT_EQ(text, "abc");
}

// After "a" the line feed ended the read, so the end is not known yet. Reading "b" runs into the
// end of the file, so AtEnd is true although that line was delivered, and only the call after it
// fails.
TEST_F(TextFileTest, LinesWithoutFinalLineFeed) {
    WriteRaw("ab.txt", "a\nb");
    TextFile file(Path("ab.txt"), u"rt");
    NarrowString line;
    EXPECT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "a");
    EXPECT_FALSE(file.AtEnd());
    EXPECT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "b");
    EXPECT_TRUE(file.AtEnd());
    EXPECT_FALSE(file.ReadLine(line));
    EXPECT_EQ(line, "");
}

TEST_F(TextFileTest, LineBeginningWithNulReadsEmptyAndTheNextLineFollows) {
    // The explicit length of 10 keeps the leading NUL in the string. The line reads as empty, but
    // its "xyz" is consumed up to the line feed, so the next read starts at "next".
    WriteRaw("nul.txt", std::string("\0xyz\nnext\n", 10));
    TextFile file(Path("nul.txt"), u"rb");
    NarrowString line;
    EXPECT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "");
    EXPECT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "next");
}

// One row: the open mode, the raw content and the lines expected from it. The mode is plain text
// here and is widened in the test.
struct LineModeCase {
    const char* mode;
    const char* content;
    std::vector<std::string> lines;
};

// Joins the fixture with its file helpers to a parameter, which TestWithParam alone would not
// allow.
class TextFileLineModes : public TextFileTest, public ::testing::WithParamInterface<LineModeCase> {};

TEST_P(TextFileLineModes, ReadsLinesAsTheModeSays) {
    const LineModeCase& c = GetParam();
    WriteRaw("lines.txt", c.content);
    TextFile file(Path("lines.txt"), platform::FromNativePath(c.mode));
    ASSERT_TRUE(file.IsOpen());
    std::vector<std::string> lines;
    NarrowString line;
    while (!file.AtEnd() && !file.HasError()) {
        // AtEnd turns true only once a read has met the end. After a final line feed the loop
        // therefore makes one more attempt, and checking the result keeps that attempt from adding
        // an empty line.
        if (file.ReadLine(line)) lines.push_back(line);
    }
    EXPECT_EQ(lines, c.lines);
}

// Text mode drops a CR only directly before a LF: "lone\rcr\r\n" keeps its inner CR, and "end\r"
// keeps its last one because no LF follows. A plain "r" behaves like "rt", while "rb" leaves the
// CR in the line.
INSTANTIATE_TEST_SUITE_P(
    Modes, TextFileLineModes,
    ::testing::Values(LineModeCase{"rt", "one\r\ntwo\r\n", {"one", "two"}},
                      LineModeCase{"rb", "one\r\ntwo\r\n", {"one\r", "two\r"}},
                      LineModeCase{"rt", "lone\rcr\r\n", {"lone\rcr"}},
                      LineModeCase{"rt", "end\r", {"end\r"}},
                      LineModeCase{"r", "plain\r\n", {"plain"}},
                      LineModeCase{"rt", "", {}}));

TEST_F(TextFileTest, TextWriteUsesCrLfAndReadsBackIdentically) {
    const NarrowString lines[] = {"first", "", "with\rcr", "tail\r", "inner\nlf"};
    {
        // The inner scope closes the writer, so buffered bytes reach the file before it is read.
        TextFile out(Path("state.trc"), u"wt");
        ASSERT_TRUE(out.IsOpen());
        for (const auto& l : lines) EXPECT_TRUE(out.WriteLine(l));
    }
    // Each LF gets a CR put before it, whatever stands there already: "tail\r" becomes
    // "tail\r\r\n", and reading takes one CR away again. The LF inside "inner\nlf" is translated
    // like a line end, so that string comes back as two lines.
    EXPECT_EQ(ReadRaw("state.trc"), "first\r\n\r\nwith\rcr\r\ntail\r\r\ninner\r\nlf\r\n");
    TextFile in(Path("state.trc"), u"rt");
    std::vector<std::uint8_t> bytes;
    in.ReadBytes(bytes, 1000);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "first\n\nwith\rcr\ntail\r\ninner\nlf\n");
}

TEST_F(TextFileTest, BinaryWritePassesBytesUnchanged) {
    // The length is given because the bytes include a NUL, which would otherwise end the string
    // after 5 of them.
    const std::string bytes("a\nb\r\n\0\xFF", 7);
    {
        TextFile out(Path("out.bin"), u"wb");
        EXPECT_TRUE(out.WriteBytes(bytes.data(), bytes.size()));
        EXPECT_TRUE(out.FlushToDisk());
    }
    EXPECT_EQ(ReadRaw("out.bin"), bytes);
}

TEST_F(TextFileTest, LongLinesComeBackInPartsOf9999) {
    // The line has 20,003 characters, so it comes back as 9,999, 9,999 and 5. The parts carry no
    // mark of belonging together; a caller who needs the whole line passes a limit, as in
    // WholeLinesComeBackWholeUpToTheLimit.
    const std::string longLine(9999 * 2 + 5, 'x');
    WriteRaw("long.txt", longLine + "\nshort\n");
    TextFile file(Path("long.txt"), u"rt");
    NarrowString line;
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line.size(), 9999u);
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line.size(), 9999u);
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "xxxxx");
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "short");
}

TEST_F(TextFileTest, SeekAndRewindClearTheEnd) {
    WriteRaw("seek.txt", "abcdef");
    TextFile file(Path("seek.txt"), u"rb");
    std::vector<std::uint8_t> bytes;
    file.ReadBytes(bytes, 100);
    EXPECT_TRUE(file.AtEnd());
    // Offset 4 of 6 leaves "ef". The end mark has to go too, or a loop that tests AtEnd would stop
    // before reading it.
    file.SeekTo(4);
    EXPECT_FALSE(file.AtEnd());
    file.ReadBytes(bytes, 100);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "ef");
    file.SeekTo(-3);  // a negative offset leaves the file at its start
    file.ReadBytes(bytes, 2);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "ab");
    file.Rewind();
    file.ReadBytes(bytes, 1);
    EXPECT_EQ(bytes.front(), 'a');
}

TEST_F(TextFileTest, ReadAtGivesTheStoredBytesAndLeavesTheStreamWhereItWas) {
    WriteRaw("at.txt", "ab\r\ncdef");
    for (const char16_t* mode : {u"rb", u"rt"}) {
        TextFile file(Path("at.txt"), mode);
        // Puts the stream on the 'b', so the single byte read after all the ReadAt calls shows
        // whether one of them moved it.
        file.SeekTo(1);
        char bytes[16] = {};
        // As stored, CR LF too, whatever the mode; short at the end, nothing past it or before 0.
        EXPECT_EQ(file.ReadAt(1, bytes, 4), 4u);
        EXPECT_EQ(std::string(bytes, 4), "b\r\nc");
        // The file has 8 bytes, so from offset 6 only "ef" is there although 16 were asked for.
        // Offset 8 is the end itself and gives 0.
        EXPECT_EQ(file.ReadAt(6, bytes, 16), 2u);
        EXPECT_EQ(std::string(bytes, 2), "ef");
        EXPECT_EQ(file.ReadAt(8, bytes, 4), 0u);
        EXPECT_EQ(file.ReadAt(-1, bytes, 4), 0u);
        std::vector<std::uint8_t> next;
        file.ReadBytes(next, 1);
        EXPECT_EQ(next, std::vector<std::uint8_t>{'b'});
    }
    TextFile closed;
    char byte = 0;
    EXPECT_EQ(closed.ReadAt(0, &byte, 1), 0u);
}

TEST_F(TextFileTest, HugeRequestDoesNotAllocateBeyondTheFile) {
    WriteRaw("small.txt", "abc");
    TextFile file(Path("small.txt"), u"rb");
    std::vector<std::uint8_t> bytes;
    // The largest possible count must not be used as a buffer size, since allocating that much
    // would fail; the buffer ends up as large as the 3 bytes read.
    EXPECT_EQ(file.ReadBytes(bytes, std::numeric_limits<std::size_t>::max()), 3u);
    EXPECT_EQ(bytes.size(), 3u);
}

TEST_F(TextFileTest, UnsafeOrUnusualPathsAndModes) {
    WriteRaw("a", "secret");
    // A NUL inside the name would otherwise cut it to "a" and open that file.
    WideString withNul = Path("a");
    withNul += u'\0';
    withNul += u"b";
    TextFile file;
    EXPECT_FALSE(file.Open(withNul, u"rb"));
    EXPECT_EQ(TextFile::FileSizeOf(withNul), 0);
    EXPECT_FALSE(file.Open(u"", u"rb"));
    // An unpaired surrogate cannot reach the file system and must not match any file.
    WideString lone = Path("");
    lone += u'\xD800';
    EXPECT_FALSE(file.Open(lone, u"rb"));
    // The same name fails for reading but succeeds for writing: the surrogate turns into U+FFFD,
    // whose UTF-8 form is the three bytes looked for below.
    EXPECT_TRUE(file.Open(lone, u"wb"));  // created under the replacement character, harmlessly
    file.Close();
    EXPECT_TRUE(fs::exists(Native("\xEF\xBF\xBD")));
    // Folders are not files.
    EXPECT_FALSE(file.Open(Path(""), u"rb"));
    EXPECT_EQ(TextFile::FileSizeOf(Path("")), 0);
    // In turn: no mode, an unknown first letter, 'b' and 't' together, an unknown second letter
    // and a repeated 'b'. The file exists, so only the mode can be the reason for the refusal.
    for (const char16_t* mode : {u"", u"x", u"rbt", u"rq", u"rbb"}) EXPECT_FALSE(file.Open(Path("a"), mode));
    EXPECT_TRUE(file.Open(Path("a"), u"r+b"));
}

TEST_F(TextFileTest, FilesOf2GiBAndMoreMeasureAsTheLargestSize) {
    const struct {
        std::uintmax_t bytes;
        std::int32_t size;
    } cases[] = {
        {2147483647u, 2147483647},
        {2147483648u, 2147483647},           // one past the largest: clamped, not negative
        {4294967296u + 5, 2147483647},       // would wrap to 5 if cut to 32 bits
    };
    for (const auto& c : cases) {
        // Sparse files: nothing is written, the size is only recorded.
        {
            std::ofstream create(Native("big.bin"));
        }
        std::error_code error;
        fs::resize_file(Native("big.bin"), c.bytes, error);
        // Some file systems refuse files of this size, which says nothing about TextFile, so the
        // test is skipped there.
        if (error) GTEST_SKIP() << "cannot make a sparse file here: " << error.message();
        EXPECT_EQ(TextFile::FileSizeOf(Path("big.bin")), c.size) << c.bytes;
        TextFile file(Path("big.bin"), u"rb");
        EXPECT_EQ(file.Size(), c.size) << c.bytes;
        // Offsets beyond 2 GiB are still reachable for reading.
        file.SeekTo(static_cast<std::int64_t>(c.bytes) - 1);
        std::vector<std::uint8_t> bytes;
        EXPECT_EQ(file.ReadBytes(bytes, 10), 1u);
    }
}

TEST_F(TextFileTest, CyrillicFileNamesRoundTrip) {
    const std::string native = "\xD0\x9A\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0.txt";  // "Книга.txt" in UTF-8
    WriteRaw(native, "text");
    const WideString path = Path(native);
    EXPECT_EQ(TextFile::FileSizeOf(path), 4);
    TextFile file(path, u"rb");
    EXPECT_TRUE(file.IsOpen());
}

TEST_F(TextFileTest, MovingHandsTheStreamOver) {
    WriteRaw("m.txt", "xyz");
    TextFile a(Path("m.txt"), u"rb");
    // The moved-from object has to behave like a closed file, with size 0 and no stream, or both
    // objects would close the same one. Construction and assignment are checked separately.
    TextFile b(std::move(a));
    EXPECT_FALSE(a.IsOpen());
    EXPECT_EQ(a.Size(), 0);
    ASSERT_TRUE(b.IsOpen());
    EXPECT_EQ(b.Size(), 3);
    TextFile c;
    c = std::move(b);
    EXPECT_FALSE(b.IsOpen());
    EXPECT_EQ(c.Size(), 3);
}

TEST_F(TextFileTest, NonRegularFilesAreRefusedForReadingWithoutWaiting) {
    // Nobody ever writes to this FIFO: a read open that waited for a writer would hang here.
    ASSERT_EQ(::mkfifo(Native("fifo").c_str(), 0600), 0);
    TextFile file;
    // Reading and updating modes are all refused, because the file is not a regular one. The same
    // object is used again below, so a refusal must leave it closed but still usable.
    for (const char16_t* mode : {u"rb", u"rt", u"r+b"}) EXPECT_FALSE(file.Open(Path("fifo"), mode)) << "fifo";
    EXPECT_EQ(TextFile::FileSizeOf(Path("fifo")), 0);
    EXPECT_FALSE(file.Open(u"/dev/null", u"rb"));  // a device
    fs::create_directory(Native("folder"));
    EXPECT_FALSE(file.Open(Path("folder"), u"rb"));
    EXPECT_FALSE(file.IsOpen());
    // A link to a regular file is still a regular file.
    WriteRaw("book.txt", "abc");
    fs::create_symlink(Native("book.txt"), Native("link.txt"));
    ASSERT_TRUE(file.Open(Path("link.txt"), u"rb"));
    EXPECT_EQ(file.Size(), 3);
}

TEST_F(TextFileTest, WholeLinesComeBackWholeUpToTheLimit) {
    WriteRaw("long.txt", std::string(20000, 'a') + "\n" + std::string(11, 'b') + "\nc");
    TextFile file;
    ASSERT_TRUE(file.Open(Path("long.txt"), u"rt"));
    NarrowString line;
    // With a limit given, the split at 9,999 does not apply and the 20,000 characters come back in
    // one piece.
    ASSERT_TRUE(file.ReadLine(line, 100000));
    EXPECT_EQ(line, std::string(20000, 'a'));
    // A line over the limit is consumed whole and comes back one byte longer than the limit.
    ASSERT_TRUE(file.ReadLine(line, 10));
    EXPECT_EQ(line, std::string(11, 'b'));
    // The extra byte is how a caller recognises a line that was too long: 11 bytes back for a
    // limit of 10. Reading "c" next shows that nothing of the long line was left in the stream.
    ASSERT_TRUE(file.ReadLine(line, 10));
    EXPECT_EQ(line, "c");
    EXPECT_FALSE(file.ReadLine(line, 10));
}

TEST_F(TextFileTest, CreateNewNeverFollowsOrReplacesAName) {
    WriteRaw("victim", "keep");
    fs::create_symlink(Native("victim"), Native("link"));
    TextFile file;
    EXPECT_FALSE(file.CreateNew(Path("link"), u"wb"));
    EXPECT_FALSE(file.CreateNew(Path("victim"), u"wb"));
    // The refusal must not leave an empty file behind either, since the creation of "new" further
    // down succeeds only if the name is still free.
    EXPECT_FALSE(file.CreateNew(Path("new"), u"rb"));  // a read mode is no creation
    EXPECT_EQ(ReadRaw("victim"), "keep");
    // A mask of 077 would cut 0640 down to 0600, so the bits checked below show that the mask does
    // not decide. It applies to the whole process and is restored before the assertion can leave
    // the test.
    const mode_t oldMask = ::umask(077);
    const bool created = file.CreateNew(Path("new"), u"wt", 0640);
    ::umask(oldMask);
    ASSERT_TRUE(created);
    // The bits are the ones asked for from the creation on, before anything is written.
    EXPECT_EQ(fs::status(Native("new")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(file.WriteLine("x"));
    file.Close();
    EXPECT_EQ(ReadRaw("new"), "x\r\n");
}

}  // namespace
}  // namespace quillo
