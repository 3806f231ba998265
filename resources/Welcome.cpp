/*
 * Supplies the fixed texts of the page shown without a book, as views of literals that stay valid
 * for the whole run.
 */
#include "resources/Welcome.h"

namespace quillo::resources {

std::u16string_view WelcomeText() {
    // The no-break space before BOOK keeps the command and its argument on one line.
    return u"Welcome to Quillo\n"
           u"\n"
           u"No book is open. To open one:\n"
           u"\u2022 choose File > Open... in the menu (F2) and pick a text file;\n"
           u"\u2022 drop a file on this window;\n"
           u"\u2022 or start the reader with the book: quillo\u00A0BOOK\n"
           u"\n"
           u"Keys on the page: Page Down, Space or F1 turn to the next page, Page Up or Backspace to "
           u"the previous one; F2 opens the menu; F11 gives the page the whole screen and Escape gives "
           u"it back; Ctrl+Q ends the reader. Quillo remembers the page of every book it has opened.\n";
}

std::u16string_view WelcomeSampleText() {
    // The leading newline leaves a blank line after the welcome, which already ends its own last
    // line.
    return u"\n"
           u"Press Enter to open the sample book, \"The Night Train to Halvern\".\n";
}

}  // namespace quillo::resources
