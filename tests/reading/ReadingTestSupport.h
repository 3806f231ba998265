// The reader under test with the reading aids in view: books of predictable text, a book opened
// at start-up with a state file of the test's choice, and what the tests read of the dialogs the
// commands open (the bookmark list, its text box, the message box on top).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "resources/ResourceIds.h"
#include "tests/app/ReaderTestSupport.h"
#include "tests/testing/BookTexts.h"

namespace quillo::testing {

class ReadingTest : public ReaderTest {
protected:
    // Writes the book and, when given, its state file, and names the book in the configuration
    // (with any further configuration lines) so that the reader opens it at start-up.
    std::string OpenAtStart(const std::string& bytes, const std::string& state = {},
                            const std::vector<std::string>& config = {}) {
        book_ = WriteBook("book.txt", bytes);
        std::remove((book_ + ".trc").c_str());
        if (!state.empty()) WriteBytes(book_ + ".trc", state);
        std::vector<std::string> lines{"File=" + book_};
        lines.insert(lines.end(), config.begin(), config.end());
        WriteConfig(lines);
        return book_;
    }
    std::string StateText() const { return ReadBytes(book_ + ".trc"); }

    platform::Dialog* ActiveDialog() { return dynamic_cast<platform::Dialog*>(System().Input().ActiveWindow()); }
    int ActiveDialogId() {
        platform::Dialog* dialog = ActiveDialog();
        return dialog ? dialog->TemplateId() : 0;
    }
    platform::MessageBoxWindow* ActiveMessageBox() {
        return dynamic_cast<platform::MessageBoxWindow*>(System().Input().ActiveWindow());
    }
    std::u16string MessageText() {
        platform::MessageBoxWindow* box = ActiveMessageBox();
        return box ? box->Body() : u"(no message box)";
    }

    // The bookmarks dialog's list and text box.
    platform::ListBox* BookmarkList() {
        platform::Dialog* dialog = ActiveDialog();
        return dialog ? dialog->ControlAs<platform::ListBox>(resources::kBookmarksList) : nullptr;
    }
    std::vector<std::u16string> ListItems() {
        std::vector<std::u16string> items;
        if (platform::ListBox* list = BookmarkList()) {
            for (int i = 0; i < list->Count(); ++i) items.push_back(list->ControlText(i));
        }
        return items;
    }
    int ListSelection() {
        platform::ListBox* list = BookmarkList();
        return list ? list->Selection() : -2;
    }
    std::u16string BoxText() {
        platform::Dialog* dialog = ActiveDialog();
        return dialog ? dialog->ControlText(resources::kBookmarksText) : u"(no dialog)";
    }
    bool BoxEnabled() {
        platform::Dialog* dialog = ActiveDialog();
        platform::Control* box = dialog ? dialog->ControlById(resources::kBookmarksText) : nullptr;
        return box && box->IsEnabled();
    }

    std::vector<std::int32_t> BookmarkOffsets() {
        std::vector<std::int32_t> offsets;
        for (const auto& entry : Window().View().bookState.bookmarks) offsets.push_back(entry.first);
        return offsets;
    }

    Step Type(std::u16string text) {
        return [this, text] { device_.PushText(text); };
    }
    Step Close() {
        return [this] { device_.PushClose(); };
    }
    // Presses the key n times, one step each.
    void PressTimes(std::vector<Step>& steps, int key, int n) {
        for (int i = 0; i < n; ++i) steps.push_back(Press(key));
    }

    std::string book_;
};

}  // namespace quillo::testing
