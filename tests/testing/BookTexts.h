// Book texts of predictable shape that the tests of several folders read.
#pragma once

#include <cstddef>
#include <string>

namespace quillo::testing {

// Words of four characters and a space, "w000 w001 ... w999 w000 ...": every offset that is a
// multiple of 5 starts a word, so every page number's first byte (a multiple of 1000) does too.
inline std::string NumberedWords(std::size_t size) {
    std::string text;
    for (int i = 0; text.size() < size; ++i) {
        const std::string number = std::to_string(i % 1000);
        text += "w" + std::string(3 - number.size(), '0') + number + " ";
    }
    text.resize(size);
    return text;
}

// Sentences of about 60 bytes, numbered, so that every chunk and page boundary is somewhere new.
inline std::string Sentences(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "Sentence number " + std::to_string(i) + " tells a little more of the story. ";
    }
    return text;
}

}  // namespace quillo::testing
