#include "dialogs/StatusParamsDialog.h"

#include <array>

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
    : Dialog({r::kStatusParamsDialog, r::kParamsMenuBar, r::kStatusPane}), parameters_(std::move(parameters)) {}

bool StatusParamsDialog::OnOpen() {
    for (const StatusBox& box : kStatusBoxes) SetChecked(box.id, parameters_[box.name] == box.checkedValue);
    return true;
}

void StatusParamsDialog::OnOk() {
    for (const StatusBox& box : kStatusBoxes) parameters_[box.name] = IsChecked(box.id) ? box.checkedValue : parameter::kNo;
    EndDialog(platform::kIdOk);
}

}  // namespace quillo
