// ListBox: a one-line list that shows its selected entry, stepped by Left and Right while it has
// the focus, or by the up-down beside it; typing the start of an entry's name selects it (see
// TypeAhead.h). A step by the user tells the dialog (kNotifySelectionChanged); selecting from the
// program does not.
//
// The searches follow the usual list-box rules: the search begins after the entry `start` (-1:
// from the top), runs to the end and on from the top, and ignores capitals.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/TypeAhead.h"

namespace quillo::platform {

class ListBox final : public Control {
public:
    explicit ListBox(std::uint32_t style = 0) : Control(ControlKind::kListBox, style) {}

    int Add(std::u16string_view text);
    // Inserts before the index; -1 or past the end appends. Gives the new entry's index.
    int Insert(int index, std::u16string_view text);
    bool Remove(int index);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    std::u16string ControlText(int index) const;

    int Selection() const { return selection_; }
    // -1 clears the selection. False for an index outside the list.
    bool SetSelection(int index);
    std::u16string SelectedText() const { return ControlText(selection_); }

    int FindPrefix(int start, std::u16string_view prefix) const;
    int FindExact(int start, std::u16string_view text) const;
    // Selects the first entry that begins with the prefix; the selection stays when none does.
    int SelectPrefix(int start, std::u16string_view prefix);

    // Steps the selection by the user; wraps round when asked. Tells the dialog when it moved.
    void Step(int delta, bool wrap);

    bool WantsKey(int key) const override;
    void Describe(ControlModel& model) const override;

protected:
    bool TakesFocus() const override { return true; }
    void OnKey(int key) override;
    void OnChar(char16_t ch) override;
    void Paint(Canvas& canvas) override;

private:
    // Selects the entry by the user's hand, telling the dialog when the selection moved.
    void SelectByUser(int index);

    template <class Match>
    int Search(int start, Match match) const;

    std::vector<std::u16string> items_;
    int selection_ = -1;
    TypeAhead typeAhead_;
};

}  // namespace quillo::platform
