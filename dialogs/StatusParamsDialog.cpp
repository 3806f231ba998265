#include "dialogs/StatusParamsDialog.h"

#include <array>

#include "dialogs/DialogSetUp.h"
#include "resources/ResourceIds.h"

namespace quillo {

namespace r = resources;

namespace {

// Each box, its name, the value that checks it and the value a checked box writes; an unchecked
// box writes "No".
struct StatusBox {
    int id;
    const char16_t* name;
    const char16_t* checkedValue;
};
constexpr std::array<StatusBox, 5> kStatusBoxes = {{
    {r::kStatusPane, parameter::kPane, parameter::kYes},
    {r::kStatusTime, parameter::kTime, parameter::kYes},
    {r::kStatusPages, parameter::kPages, parameter::kPagesDigits},
    {r::kStatusBattery, parameter::kBattery, parameter::kYes},
    {r::kStatusProgress, parameter::kProgress, parameter::kYes},
}};

}  // namespace

StatusParamsDialog::StatusParamsDialog(ParameterList parameters)
    : Dialog(r::kStatusParamsDialog), parameters_(std::move(parameters)) {}

std::optional<std::intptr_t> StatusParamsDialog::OnMessage(const platform::Message& message) {
    switch (message.id) {
        case platform::kMsgInitDialog:
            if (!SetUpSettingsDialog(*this, r::kParamsMenuBar)) return 0;
            for (const StatusBox& box : kStatusBoxes) SetChecked(box.id, parameters_[box.name] == box.checkedValue);
            FocusControl(r::kStatusPane);
            return 0;
        case platform::kMsgCommand:
            switch (platform::CommandOf(message)) {
                case platform::kIdOk:
                    for (const StatusBox& box : kStatusBoxes) {
                        parameters_[box.name] = IsChecked(box.id) ? box.checkedValue : parameter::kNo;
                    }
                    EndDialog(platform::kIdOk);
                    return 0;
                case platform::kIdCancel:
                    EndDialog(platform::kIdCancel);
                    return 0;
                default:
                    return std::nullopt;
            }
        default:
            return std::nullopt;
    }
}

}  // namespace quillo
