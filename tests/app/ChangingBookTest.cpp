// A book that changes under the open reader: cut short, grown, or deleted while it is shown. The
// reader keeps the size it measured at opening; it must page on without a crash or a hang, keep
// every page inside the book as measured, and still end through its exit sequence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "resources/ResourceIds.h"
#include "tests/app/ReaderTestSupport.h"

namespace quillo::testing {
namespace {

namespace r = resources;

std::string Words(std::size_t size) {
    std::string text;
    for (int i = 0; text.size() < size; ++i) text += "word" + std::to_string(i) + (i % 11 == 10 ? "\n" : " ");
    text.resize(size);
    return text;
}

struct ChangeCase {
    const char* name;
    std::function<void(const std::string& book)> change;
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class ChangingBook : public ReaderTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangingBook, PagesOnAndEndsThroughTheExitSequence) {
    const std::string book = WriteBook("book.txt", Words(20000));
    WriteConfig({"File=" + book});
    std::int32_t sizeAtOpening = 0;
    std::int32_t lastPage = -1;
    std::vector<Step> steps = {
        [&] { sizeAtOpening = Window().View().bookState.book.Size(); },
        Command(r::kCmdNextPage), Command(r::kCmdNextPage), Command(r::kCmdNextPage),
        [&] { GetParam().change(book); },
    };
    // Forward past where the book now ends, then all the way back.
    for (int i = 0; i < 40; ++i) steps.push_back(Command(r::kCmdNextPage));
    steps.push_back([&] {
        const std::int32_t start = Window().View().page.pageStart;
        EXPECT_GE(start, 0);
        EXPECT_LE(start, sizeAtOpening);
    });
    for (int i = 0; i < 80; ++i) steps.push_back(Command(r::kCmdPrevPage));
    steps.push_back([&] { lastPage = Window().View().page.pageStart; });
    steps.push_back(Menu({u"Exit"}));

    EXPECT_EQ(Run(steps), platform::kIdOk);
    EXPECT_EQ(sizeAtOpening, 20000);
    EXPECT_GE(lastPage, 0);
    EXPECT_LE(lastPage, sizeAtOpening);
    // The exit sequence ran: the state file holds the page the reader ended on.
    EXPECT_NE(ReadBytes(book + ".trc").find("Page=" + std::to_string(lastPage) + "\r\n"), std::string::npos);
    EXPECT_NE(ConfigText().find("File="), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangingBook,
    ::testing::Values(
        ChangeCase{"Shrinks", [](const std::string& book) { std::filesystem::resize_file(book, 3000); }},
        ChangeCase{"ShrinksToNothing", [](const std::string& book) { std::filesystem::resize_file(book, 0); }},
        ChangeCase{"Grows",
                   [](const std::string& book) {
                       std::ofstream(book, std::ios::binary | std::ios::app) << Words(500000);
                   }},
        ChangeCase{"IsReplacedByAShorterOne",
                   [](const std::string& book) {
                       std::filesystem::remove(book);
                       WriteBytes(book, "short");
                   }},
        ChangeCase{"Disappears", [](const std::string& book) { std::filesystem::remove(book); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillo::testing
