// The block loop shared by the converters: block sizes and carry-over, output batches, the early
// stop, and every way a conversion can fail, above all the output naming the input itself.
#include "convert/Converter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/convert/ConvertTestSupport.h"
#include "support/TextFile.h"
#include "support/WriteFaults.h"

namespace quillo {
namespace {

using testing::ReadWholeFile;
using testing::Wide;
using testing::WriteWholeFile;

struct SeenBlock {
    std::string bytes;
    bool last;
};

// Copies each block to the output, less what it carries over, and records what the loop showed
// it and what it wrote.
class RecordingConverter : public Converter {
public:
    std::function<BlockOutcome(std::size_t n, bool last)> decide = [](std::size_t, bool) {
        return BlockOutcome{};
    };
    std::vector<SeenBlock> blocks;
    std::vector<std::size_t> batches;

protected:
    BlockOutcome ProcessBlock(const std::uint8_t* block, std::size_t n, bool lastBlock,
                              std::vector<std::uint8_t>& output) override {
        blocks.push_back({std::string(reinterpret_cast<const char*>(block), n), lastBlock});
        const BlockOutcome outcome = decide(n, lastBlock);
        const std::size_t kept = outcome.carry < n ? n - outcome.carry : n;
        output.insert(output.end(), block, block + kept);
        return outcome;
    }
    void PrepareForWrite(std::vector<std::uint8_t>& output) override { batches.push_back(output.size()); }
};

// Bytes that differ from position to position, so a block read from the wrong offset shows.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('!' + (i * 7 + i / 93) % 90);
    return bytes;
}

class ConverterTest : public testing::ScratchFolderTest {
protected:
    // The names in the scratch folder, sorted.
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ConverterTest, CarriedBytesAreReadAgainAtTheStartOfTheNextBlock) {
    const std::string input = Pattern(25000);
    RecordingConverter converter;
    converter.decide = [](std::size_t, bool last) { return BlockOutcome{last ? 0u : 3u, false}; };
    EXPECT_EQ(Convert(converter, input), input);

    ASSERT_EQ(converter.blocks.size(), 3u);
    const std::size_t starts[] = {0, 9997, 19994};
    for (std::size_t b = 0; b < 3; ++b) {
        const std::size_t n = b < 2 ? 10000 : 25000 - starts[b];
        EXPECT_EQ(converter.blocks[b].bytes, input.substr(starts[b], n)) << "block " << b;
        EXPECT_EQ(converter.blocks[b].last, b == 2) << "block " << b;
    }
}

TEST_F(ConverterTest, OutputIsWrittenInBatchesOfMoreThanFortyThousandBytes) {
    struct Case {
        std::size_t size;
        std::vector<std::size_t> batches;
    };
    const Case cases[] = {
        {95000, {50000, 45000}},
        {100000, {50000, 50000}},
        {40000, {40000}},
        {40001, {40001}},
        {1, {1}},
    };
    for (const Case& c : cases) {
        const std::string input = Pattern(c.size);
        RecordingConverter converter;
        EXPECT_EQ(Convert(converter, input), input) << c.size;
        EXPECT_EQ(converter.batches, c.batches) << c.size;
    }
}

TEST_F(ConverterTest, StopEndsTheConversionSuccessfullyWithWhatIsBuffered) {
    const std::string input = Pattern(35000);
    RecordingConverter converter;
    converter.decide = [&converter](std::size_t, bool) {
        return BlockOutcome{0, converter.blocks.size() == 2};
    };
    EXPECT_EQ(Convert(converter, input), input.substr(0, 20000));
    EXPECT_EQ(converter.blocks.size(), 2u);
}

TEST_F(ConverterTest, EmptyInputGivesAnEmptyOutputAndSucceeds) {
    WriteWholeFile(Path("in"), "");
    RecordingConverter converter;
    EXPECT_TRUE(converter.ConvertFile(Wide(Path("in")), Wide(Path("out"))));
    EXPECT_TRUE(std::filesystem::exists(Path("out")));
    EXPECT_EQ(ReadWholeFile(Path("out")), "");
    EXPECT_TRUE(converter.blocks.empty());
}

TEST_F(ConverterTest, AnOutputThatAlreadyExistsIsReplaced) {
    WriteWholeFile(Path("out"), std::string(70000, 'x'));
    RecordingConverter converter;
    EXPECT_EQ(Convert(converter, "short"), "short");
}

TEST_F(ConverterTest, MissingInputFailsAndCreatesNoOutput) {
    RecordingConverter converter;
    bool notified = false;
    converter.SetErrorHandler([&notified] { notified = true; });
    const ConvertResult result = converter.ConvertFile(Wide(Path("missing")), Wide(Path("out")));
    EXPECT_EQ(result.status, ConvertStatus::kInputNotOpened);
    EXPECT_FALSE(result);
    EXPECT_FALSE(std::filesystem::exists(Path("out")));
    EXPECT_FALSE(notified);
}

TEST_F(ConverterTest, OutputThatCannotBeOpenedFails) {
    WriteWholeFile(Path("in"), "text");
    RecordingConverter converter;
    const ConvertResult result = converter.ConvertFile(Wide(Path("in")), Wide(Path("no-folder/out")));
    EXPECT_EQ(result.status, ConvertStatus::kOutputNotOpened);
    EXPECT_EQ(ReadWholeFile(Path("in")), "text");
}

TEST_F(ConverterTest, OutputNamingTheInputIsRefusedAndTheInputStaysWhole) {
    const std::string book = Pattern(30000);
    WriteWholeFile(Path("book.txt"), book);
    std::filesystem::create_hard_link(Path("book.txt"), Path("hard-link"));
    std::filesystem::create_symlink(Path("book.txt"), Path("soft-link"));
    std::filesystem::create_directories(Path("sub"));

    struct Case {
        const char* what;
        std::filesystem::path input;
        std::filesystem::path output;
    };
    const Case cases[] = {
        {"the same name", Path("book.txt"), Path("book.txt")},
        {"another spelling", Path("book.txt"), folder_ / "sub" / ".." / "." / "book.txt"},
        {"a hard link", Path("book.txt"), Path("hard-link")},
        {"a symbolic link as output", Path("book.txt"), Path("soft-link")},
        {"a symbolic link as input", Path("soft-link"), Path("book.txt")},
    };
    for (const Case& c : cases) {
        RecordingConverter converter;
        bool notified = false;
        converter.SetErrorHandler([&notified] { notified = true; });
        const ConvertResult result = converter.ConvertFile(Wide(c.input), Wide(c.output));
        EXPECT_EQ(result.status, ConvertStatus::kSameFile) << c.what;
        EXPECT_EQ(ReadWholeFile(Path("book.txt")), book) << c.what;
        EXPECT_TRUE(converter.blocks.empty()) << c.what;
        EXPECT_FALSE(notified) << c.what;
    }
}

TEST_F(ConverterTest, ShortReadFailsNotifiesAndKeepsWhatWasWritten) {
    const std::string input = Pattern(120000);
    WriteWholeFile(Path("in"), input);
    TextFile in(Wide(Path("in")), u"rb");
    TextFile out(Wide(Path("out")), u"wb");
    ASSERT_TRUE(in.IsOpen());
    ASSERT_TRUE(out.IsOpen());
    // The file loses half of itself after its size was measured, as when another program
    // rewrites it during the conversion.
    std::filesystem::resize_file(Path("in"), 60000);

    RecordingConverter converter;
    int notices = 0;
    converter.SetErrorHandler([&notices] { ++notices; });
    const ConvertResult result = converter.ConvertOpened(in, out);

    EXPECT_EQ(result.status, ConvertStatus::kShortRead);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(converter.blocks.size(), 6u);
    EXPECT_EQ(ReadWholeFile(Path("out")), input.substr(0, 50000));
}

TEST_F(ConverterTest, RefusedWriteIsAFailureAndLeavesTheOldOutputWhole) {
    // A full batch fails as it is written; a small output fails only when it leaves the stream
    // at the end, which must be noticed too.
    for (const std::size_t size : {60000u, 5u}) {
        WriteWholeFile(Path("in"), Pattern(size));
        WriteWholeFile(Path("out"), "the old output");
        RecordingConverter converter;
        int notices = 0;
        converter.SetErrorHandler([&notices] { ++notices; });
        FailWriteStep(1);
        const ConvertResult result = converter.ConvertFile(Wide(Path("in")), Wide(Path("out")));
        FailWriteStep(0);
        EXPECT_EQ(result.status, ConvertStatus::kWriteFailed) << size;
        EXPECT_EQ(notices, 1) << size;
        EXPECT_EQ(ReadWholeFile(Path("out")), "the old output") << size;
        EXPECT_EQ(FolderNames(), (std::vector<std::string>{"in", "out"})) << "no temporary file stays";
    }
}

// Opening a FIFO for writing waits for a reader that never comes, and a device or a folder is no
// book: each is refused before anything is opened, and the conversion returns at once.
TEST_F(ConverterTest, OutputsThatAreNotRegularFilesAreRefusedAtOnce) {
    WriteWholeFile(Path("in"), "text");
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(Path("folder"));
    for (const std::string& output : {Path("pipe").string(), Path("folder").string(), std::string("/dev/null")}) {
        for (const OutputName name : {OutputName::kProposed, OutputName::kGiven}) {
            RecordingConverter converter;
            const ConvertResult result = converter.ConvertFile(Wide(Path("in")), Wide(output), name);
            EXPECT_EQ(result.status, ConvertStatus::kOutputNotRegular) << output;
            EXPECT_TRUE(converter.blocks.empty()) << output;
        }
    }
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"folder", "in", "pipe"}));
}

// In a folder others can write, a link planted under the name the program proposes must not
// lead the output onto another file: the link itself is replaced. A name the user typed may be a
// link to a regular file of the user's, which is then written, the link kept; any other link typed
// is refused.
TEST_F(ConverterTest, AnOutputLinkIsReplacedOrFollowedOnlyToTheUsersOwnFile) {
    WriteWholeFile(Path("in"), "new text");
    WriteWholeFile(Path("victim"), "precious");
    std::filesystem::create_symlink(Path("victim"), Path("planted"));
    RecordingConverter converter;
    ASSERT_TRUE(converter.ConvertFile(Wide(Path("in")), Wide(Path("planted")), OutputName::kProposed));
    EXPECT_EQ(ReadWholeFile(Path("victim")), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(Path("planted")));
    EXPECT_EQ(ReadWholeFile(Path("planted")), "new text");

    std::filesystem::create_symlink(Path("victim"), Path("typed"));
    ASSERT_TRUE(converter.ConvertFile(Wide(Path("in")), Wide(Path("typed")), OutputName::kGiven));
    EXPECT_TRUE(std::filesystem::is_symlink(Path("typed")));
    EXPECT_EQ(ReadWholeFile(Path("victim")), "new text");

    std::filesystem::create_symlink(Path("nowhere"), Path("dangling"));
    std::filesystem::create_directory(Path("folder"));
    std::filesystem::create_symlink(Path("folder"), Path("to-folder"));
    for (const char* link : {"dangling", "to-folder"}) {
        const ConvertResult result = converter.ConvertFile(Wide(Path("in")), Wide(Path(link)), OutputName::kGiven);
        EXPECT_EQ(result.status, ConvertStatus::kOutputIsLink) << link;
        EXPECT_TRUE(std::filesystem::is_symlink(Path(link))) << link;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("nowhere")));

    // A file of another user's (only root can make one here).
    if (::geteuid() == 0) {
        WriteWholeFile(Path("theirs"), "not yours");
        ASSERT_EQ(::chown(Path("theirs").c_str(), 65534, 65534), 0);
        std::filesystem::create_symlink(Path("theirs"), Path("to-theirs"));
        const ConvertResult result = converter.ConvertFile(Wide(Path("in")), Wide(Path("to-theirs")), OutputName::kGiven);
        EXPECT_EQ(result.status, ConvertStatus::kOutputIsLink);
        EXPECT_EQ(ReadWholeFile(Path("theirs")), "not yours");
    }
}

// The output is written beside its name and renamed over it: the replaced file keeps its
// permission bits, and a short read keeps what was converted before it as the output.
TEST_F(ConverterTest, AReplacedOutputKeepsItsPermissionsAndNoTemporaryFileStays) {
    WriteWholeFile(Path("in"), Pattern(25000));
    WriteWholeFile(Path("out"), "old");
    std::filesystem::permissions(Path("out"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    RecordingConverter converter;
    ASSERT_TRUE(converter.ConvertFile(Wide(Path("in")), Wide(Path("out"))));
    EXPECT_EQ(ReadWholeFile(Path("out")), Pattern(25000));
    EXPECT_EQ(std::filesystem::status(Path("out")).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"in", "out"}));
}

TEST_F(ConverterTest, AConverterAskingToRereadAWholeBlockStillFinishes) {
    const std::string input = Pattern(30000);
    RecordingConverter converter;
    converter.decide = [](std::size_t n, bool last) { return BlockOutcome{last ? 0 : n, false}; };
    EXPECT_EQ(Convert(converter, input), input);
    EXPECT_EQ(converter.blocks.size(), 3u);
}

}  // namespace
}  // namespace quillo
