// CheckBox: a box with a tick and its label. Action and a tap toggle it and tell the dialog
// (kNotifyClicked); SetChecked changes it quietly.
#pragma once

#include "platform/ui/Control.h"

namespace quillo::platform {

class CheckBox final : public Control {
public:
    explicit CheckBox(std::uint32_t style = 0) : Control(ControlKind::kCheckBox, style) {}

    bool IsChecked() const { return checked_; }
    void SetChecked(bool checked);

    bool WantsKey(int key) const override;
    void Describe(ControlModel& model) const override;

protected:
    bool TakesFocus() const override { return true; }
    void OnKey(int key) override;
    void OnTap(int x, int y) override;
    void Paint(Canvas& canvas) override;

private:
    void Toggle();

    bool checked_ = false;
};

}  // namespace quillo::platform
