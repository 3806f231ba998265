// Helpers of the layout tests: cp1251 text from UTF-8 literals, and books written to temporary
// files.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "layout/LayoutResult.h"
#include "text/Book.h"
#include "text/CodePage.h"

namespace quillo::test {

// The cp1251 bytes of a UTF-8 literal, so that Russian test text can be written readably.
inline NarrowString Cp(std::string_view utf8) {
    return WideToWorking(DecodeUtf8(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size(), u' '));
}

inline std::vector<NarrowString> Texts(const LayoutResult& result) {
    std::vector<NarrowString> texts;
    for (const LayoutLine& line : result.lines) texts.push_back(line.text);
    return texts;
}

inline std::vector<NarrowString> Cps(std::initializer_list<std::string_view> utf8) {
    std::vector<NarrowString> texts;
    for (std::string_view t : utf8) texts.push_back(Cp(t));
    return texts;
}

// A book whose file holds the given bytes, open as the reader opens one.
class TempBook {
public:
    explicit TempBook(const NarrowString& bytes) {
        static int counter = 0;
        path_ = testing::TempDir() + "quillo-layout-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".txt";
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        const WideString wide(path_.begin(), path_.end());
        book.bookPath = wide;
        book.file.Open(wide, u"rb");
    }
    ~TempBook() {
        book.file.Close();
        std::remove(path_.c_str());
    }
    TempBook(const TempBook&) = delete;
    TempBook& operator=(const TempBook&) = delete;

    Book book;

private:
    std::string path_;
};

}  // namespace quillo::test
