/*
 * Maps a template line's kind to the matching control class and passes on its style; position, id,
 * text and state are left to the dialog that asks.
 */
#include "platform/ui/ControlFactory.h"

#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Preview.h"
#include "platform/ui/UpDown.h"

namespace quillo::platform {

std::unique_ptr<Control> MakeControl(const ControlTemplate& t, const ResourceCatalog& resources) {
    switch (t.kind) {
        case ControlKind::kLabel: return std::make_unique<Label>(t.style);
        case ControlKind::kCheckBox: return std::make_unique<CheckBox>(t.style);
        case ControlKind::kEdit: return std::make_unique<Edit>(t.style);
        case ControlKind::kListBox: return std::make_unique<ListBox>(t.style);
        case ControlKind::kUpDown: return std::make_unique<UpDown>(t.style);
        case ControlKind::kListView: return std::make_unique<ListView>(t.style);
        case ControlKind::kPreview: return std::make_unique<Preview>(t.style);
        case ControlKind::kIcon: {
            auto icon = std::make_unique<Icon>(t.style);
            // An icon whose image is not in the catalog is still made, just without a picture, so
            // the dialog keeps its control.
            if (const ImageResource* image = resources.FindImage(t.imageId)) {
                auto [picture, mask] = DecodeImage(*image);
                icon->SetImage(std::move(picture), std::move(mask));
            }
            return icon;
        }
    }
    // Reached only for a kind outside the cases above; Dialog::CreateControls skips such a line.
    return nullptr;
}

}  // namespace quillo::platform
