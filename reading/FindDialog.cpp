/*
 * Copies the text and the two options into the controls on opening and back into the members on
 * OK, so without an OK the getters return the starting values.
 */
#include "reading/FindDialog.h"

#include <utility>

#include "resources/ResourceIds.h"

namespace quillo {

namespace r = resources;

FindDialog::FindDialog(WideString text, bool caseSensitive, bool reverse)
    : Dialog({r::kFindDialog, r::kFindMenuBar, r::kFindText}),
      text_(std::move(text)),
      caseSensitive_(caseSensitive),
      reverse_(reverse) {}

bool FindDialog::OnOpen() {
    SetCellText(r::kFindText, text_);
    SetChecked(r::kFindCaseSensitive, caseSensitive_);
    SetChecked(r::kFindReverse, reverse_);
    return true;
}

void FindDialog::OnOk() {
    // The members are filled before the dialog ends, since the caller reads them afterwards.
    text_ = ControlText(r::kFindText);
    caseSensitive_ = IsChecked(r::kFindCaseSensitive);
    reverse_ = IsChecked(r::kFindReverse);
    EndDialog(platform::kIdOk);
}

}  // namespace quillo
