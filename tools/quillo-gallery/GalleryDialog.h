// The gallery: one dialog with every control the window system offers, a soft-key bar with a menu
// that nests, message boxes, a nested dialog and the wait cursor — a place to see and try the
// device's look and feel, on the desktop or driven headless by the tests.
#pragma once

#include <string>

#include "platform/ui/Dialog.h"
#include "platform/ui/Resources.h"

namespace quillo::gallery {

// The gallery's resources: its two dialogs, their menus and bars, and the program icon.
const platform::ResourceCatalog& GalleryResources();

enum : int {
    kGalleryDialog = 900,
    kNestedDialog = 920,

    kNameEdit = 902,
    kPagesEdit = 904,
    kPagesSpin = 905,
    kCodePageList = 907,
    kCodePageSpin = 908,
    kHyphenateCheck = 909,
    kDisabledCheck = 910,
    kNotesEdit = 912,
    kFilesList = 913,
    kSwatch = 914,
    kStatusLabel = 915,
    kNestedEdit = 921,

    kCmdMessageBox = 9001,
    kCmdErrorBox = 9002,
    kCmdNestedDialog = 9003,
    kCmdWait = 9004,
    kCmdChecked = 9005,
    kCmdGreyed = 9006,
    kCmdLeaf = 9007,
};

class GalleryDialog final : public platform::Dialog {
public:
    GalleryDialog() : Dialog(kGalleryDialog) {}

    // What the gallery last heard, as its status line shows it.
    const std::u16string& LastEvent() const { return lastEvent_; }

protected:
    std::optional<std::intptr_t> OnMessage(const platform::Message& message) override;

private:
    void Initialise();
    void OnCommand(int id, int code);
    void Report(std::u16string text);
    bool DrawSwatch(const platform::Message& message);

    std::u16string lastEvent_;
    bool checkedItem_ = true;
};

}  // namespace quillo::gallery
