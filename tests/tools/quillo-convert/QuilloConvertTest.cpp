// quillo-convert run as a separate process: each kind, the default output name, the refusal to
// write over the input, and the exit status and one-line message of every failure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/convert/ConvertTestSupport.h"
#include "tests/testing/RunProgram.h"

namespace quillo {
namespace {

using testing::ProcessResult;
using testing::ReadWholeFile;
using testing::WriteWholeFile;

// Runs the built tool with folder_ as its working directory and empty standard input, then judges
// it only by its status, its output streams and the files it leaves. Most tests pass full paths;
// the one about dashes relies on the working directory.
class QuilloConvertTest : public testing::ScratchFolderTest {
protected:
    ProcessResult Tool(const std::vector<std::string>& args) {
        return testing::RunProgram(folder_, "", QUILLO_CONVERT_TOOL, args);
    }
    // The first line feed must also be the last character: "a\nb\n" fails, since find gives 1 and
    // size() - 1 is 3. The empty check has to come first because back() on an empty string is
    // undefined.
    static bool IsOneLine(const std::string& text) {
        return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
    }
};

TEST_F(QuilloConvertTest, EachKindConvertsIntoInputNamePlusTxt) {
    struct Case {
        const char* kind;
        const char* file;
        std::string input;
        std::string expected;
    };
    // In the HTML case the end of the paragraph and the <br> give one line feed each. In the utf8
    // case three letters of two bytes each become three cp1251 bytes.
    const Case cases[] = {
        {"html", "page.htm", "<p>Hello&nbsp;world</p><br>", "Hello world\n\n"},
        {"fb2", "book.fb2", "<?xml version=\"1.0\"?><body><p>Text</p></body>", "\n\nText\n\n"},
        {"utf8", "book.txt", "Жук", "\xC6\xF3\xEA"},
    };
    for (const Case& c : cases) {
        WriteWholeFile(Path(c.file), c.input);
        const ProcessResult run = Tool({c.kind, Path(c.file).string()});
        EXPECT_EQ(run.status, 0) << c.kind << ": " << run.err;
        EXPECT_EQ(run.err, "") << c.kind;
        // The suffix is added to the whole name and does not replace the extension, so book.txt
        // gives book.txt.txt and the default output cannot fall on the input.
        EXPECT_EQ(ReadWholeFile(Path(std::string(c.file) + ".txt")), c.expected) << c.kind;
        EXPECT_EQ(ReadWholeFile(Path(c.file)), c.input) << c.kind;
    }
}

TEST_F(QuilloConvertTest, ExplicitOutputIsUsed) {
    WriteWholeFile(Path("in.html"), "a<br>b");
    const ProcessResult run = Tool({"html", Path("in.html").string(), Path("result").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(Path("result")), "a\nb");
    // An explicit output takes the place of the default one; it is not written in addition.
    EXPECT_FALSE(std::filesystem::exists(Path("in.html.txt")));
}

TEST_F(QuilloConvertTest, OutputThatIsTheInputIsRefusedAndTheInputKept) {
    const std::string book = "<p>My only copy</p>";
    WriteWholeFile(Path("book.fb2"), book);
    // A hard link is a second name for the same file, so comparing path strings would catch the
    // first output below but miss this one.
    std::filesystem::create_hard_link(Path("book.fb2"), Path("same.fb2"));
    for (const std::string& output : {Path("book.fb2").string(), Path("same.fb2").string()}) {
        const ProcessResult run = Tool({"fb2", Path("book.fb2").string(), output});
        EXPECT_EQ(run.status, 1) << output;
        EXPECT_TRUE(IsOneLine(run.err)) << run.err;
        EXPECT_NE(run.err.find("same file"), std::string::npos) << run.err;
        // Opening a file for writing usually truncates it, so the refusal has to come before the
        // output is opened. Reading book.fb2 covers both rounds, as the two names share their
        // contents.
        EXPECT_EQ(ReadWholeFile(Path("book.fb2")), book) << output;
    }
}

TEST_F(QuilloConvertTest, NamesThatAreNotUtf8AreReadAndWrittenByTheirOwnBytes) {
    // The byte 0xFF never occurs in valid UTF-8, so any conversion of this name through Unicode
    // would change it or fail.
    WriteWholeFile(Path("in\xFF.html"), "a<br>b");
    const ProcessResult given = Tool({"html", Path("in\xFF.html").string(), Path("out\xFE").string()});
    EXPECT_EQ(given.status, 0) << given.err;
    EXPECT_TRUE(std::filesystem::exists(Path("out\xFE")));
    const ProcessResult byDefault = Tool({"html", Path("in\xFF.html").string()});
    EXPECT_EQ(byDefault.status, 0) << byDefault.err;
    EXPECT_TRUE(std::filesystem::exists(Path("in\xFF.html.txt")));
    // No name read with a replacement character: that would be a file the caller never named.
    EXPECT_FALSE(std::filesystem::exists(Path("out\xEF\xBF\xBD")));
    EXPECT_FALSE(std::filesystem::exists(Path("in\xEF\xBF\xBD.html.txt")));
}

TEST_F(QuilloConvertTest, FailuresGiveOneLineAndStatusOne) {
    WriteWholeFile(Path("in"), "x");
    // One failure on each side: an input that does not exist, and an output whose folder does not
    // exist. The number of arguments, 2 or 3, tells them apart in a failed check.
    const std::vector<std::vector<std::string>> failing = {
        {"utf8", Path("missing").string()},
        {"utf8", Path("in").string(), Path("no-folder/out").string()},
    };
    for (const auto& args : failing) {
        const ProcessResult run = Tool(args);
        EXPECT_EQ(run.status, 1) << args.size();
        EXPECT_TRUE(IsOneLine(run.err)) << run.err;
        // With start position 0, rfind can match only at the very beginning, so a result of 0
        // means that the message starts with the program's name.
        EXPECT_EQ(run.err.rfind("quillo-convert: ", 0), 0u) << run.err;
    }
}

TEST_F(QuilloConvertTest, ANonRegularInputIsRefusedInsteadOfConvertedToNothing) {
    // A plain open for reading would block until a writer appears, so a tool that opened the pipe
    // before checking its type would hang here.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);  // no writer ever comes
    std::filesystem::create_directory(Path("folder"));
    for (const char* input : {"pipe", "folder"}) {
        const ProcessResult run = Tool({"html", Path(input).string(), Path("out.txt").string()});
        EXPECT_EQ(run.status, 1) << input;
        EXPECT_TRUE(IsOneLine(run.err)) << run.err;
        EXPECT_EQ(run.err, "quillo-convert: not a regular file: " + Path(input).string() + "\n");
        // The input is refused before the output is created, so not even an empty file is left
        // behind.
        EXPECT_FALSE(std::filesystem::exists(Path("out.txt"))) << input;
    }
}

TEST_F(QuilloConvertTest, AnInputBeginningWithADashFollowsTheEndOfOptions) {
    WriteWholeFile(Path("-in.html"), "a<br>b");
    // The names are relative on purpose: a full path starts with a slash and would never look like
    // an option. Everything after "--" is taken as KIND, INPUT and OUTPUT.
    const ProcessResult run = Tool({"--", "html", "-in.html", "out.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(Path("out.txt")), "a\nb");
}

TEST_F(QuilloConvertTest, AutoPicksByContentSaysWhatItReadAndRefusesWhatIsNoBook) {
    // "Жук" in KOI8-R, declared by the page.
    WriteWholeFile(Path("page.htm"), "<html><head><meta charset=\"koi8-r\"></head><body><p>\xF6\xD5\xCB</p></body></html>");
    const ProcessResult run = Tool({"--verbose", "auto", Path("page.htm").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // The KOI8-R bytes F6 D5 CB come out as C6 F3 EA, the same word in cp1251, and the paragraph's
    // end adds the line feed.
    EXPECT_EQ(ReadWholeFile(Path("page.htm.txt")), "\xC6\xF3\xEA\n");
    EXPECT_NE(run.err.find("page.htm: HTML (KOI8-R, declared)"), std::string::npos) << run.err;

    // Without --verbose the same conversion leaves standard error empty.
    const std::string quiet = Tool({"auto", Path("page.htm").string(), Path("quiet.txt").string()}).err;
    EXPECT_EQ(quiet, "");

    // The name claims an EPUB, but the content begins with a PDF signature, and auto goes by the
    // content.
    WriteWholeFile(Path("paper.epub"), "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
    const ProcessResult refused = Tool({"auto", Path("paper.epub").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "quillo-convert: " + Path("paper.epub").string() + ": a PDF document\n");
    EXPECT_FALSE(std::filesystem::exists(Path("paper.epub.txt")));
}

TEST_F(QuilloConvertTest, AnOutputThatIsNoRegularFileIsRefusedAtOnce) {
    WriteWholeFile(Path("in.html"), "a<br>b");
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);  // no reader ever comes
    // A pipe, a device and a folder. Opening the pipe for writing would wait for a reader, while
    // /dev/null would take the text without an error and lose it.
    for (const std::string& output : {Path("pipe").string(), std::string("/dev/null"), folder_.string()}) {
        const ProcessResult run = Tool({"html", Path("in.html").string(), output});
        EXPECT_EQ(run.status, 1) << output;
        EXPECT_TRUE(IsOneLine(run.err)) << run.err;
        EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
    }
}

// In a folder others can write, a link named like the default output must not make the tool
// overwrite the file it points to; a link given as OUTPUT must lead to a file of the user's.
TEST_F(QuilloConvertTest, ALinkUnderTheDefaultNameIsReplacedAndAGivenLinkMustLeadToOwnFile) {
    WriteWholeFile(Path("page.html"), "<p>new</p>");
    WriteWholeFile(Path("victim"), "precious");
    std::filesystem::create_symlink(Path("victim"), Path("page.html.txt"));
    ProcessResult run = Tool({"html", Path("page.html").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(Path("victim")), "precious");
    // is_symlink looks at the name itself, whereas exists and reading follow the link. Together
    // with the untouched victim this shows that the link was replaced by a regular file, not
    // written through.
    EXPECT_FALSE(std::filesystem::is_symlink(Path("page.html.txt")));
    EXPECT_EQ(ReadWholeFile(Path("page.html.txt")), "new\n");

    // Writing through a dangling link would create its target, so the last check looks for
    // "missing" and not for the link.
    std::filesystem::create_symlink(Path("missing"), Path("dangling"));
    run = Tool({"html", Path("page.html").string(), Path("dangling").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("link"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(Path("missing")));
}

TEST_F(QuilloConvertTest, HelpDescribesTheUsageAndSucceeds) {
    const ProcessResult run = Tool({"--help"});
    EXPECT_EQ(run.status, 0);
    // Requested help goes to standard output and must begin with this usage line; standard error
    // stays empty.
    EXPECT_EQ(run.out.rfind("Usage: quillo-convert [--verbose] KIND INPUT [OUTPUT]\n", 0), 0u);
    for (const char* kind : {"html", "fb2", "utf8", "epub", "auto"}) EXPECT_NE(run.out.find(kind), std::string::npos);
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace quillo
