// The text of the page a reader shows while no book is open: what the reader is, the three ways to
// open a book and the keys of the page, in the reader's own language.
#pragma once

#include <string_view>

namespace quillo::resources {

// The welcome, one paragraph a line.
std::u16string_view WelcomeText();
// The paragraph that follows it when a sample book is installed with the program.
std::u16string_view WelcomeSampleText();

}  // namespace quillo::resources
