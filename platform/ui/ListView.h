// ListView: rows of cells in columns (the report view), one row selected at a time. A column of
// width 0 is hidden. Each cell may show an icon from the image list before its text. Up and Down
// move the selection, Home and End go to the first and the last row, Page Up and Page Down (and
// so the mouse wheel) move it by a page of rows, typing the start of a row's name selects it (see
// TypeAhead.h), and a tap selects a row; each tells the dialog (kNotifyItemChanged). A second tap
// on the same row soon after tells it kNotifyItemActivated too, as a double click does. Selecting
// from the program is quiet. The selection stays visible when the list loses the focus.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/TypeAhead.h"

namespace quillo::platform {

class ImageList;

class ListView final : public Control {
public:
    enum : std::uint32_t {
        kStateSelected = 1u << 0,
        kStateFocused = 1u << 1,
    };

    explicit ListView(std::uint32_t style = 0) : Control(ControlKind::kListView, style) {}

    // Inserts a column before the index (past the end appends); gives its index.
    int InsertColumn(int index, std::u16string_view text, int width);
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);

    // Inserts a row before the index (past the end appends) with the text of column 0; gives its
    // index.
    int InsertRow(int row, std::u16string_view text, int image = -1);
    bool SetCellText(int row, int column, std::u16string_view text);
    bool SetCellImage(int row, int column, int image);
    std::u16string CellText(int row, int column) const;
    int CellImage(int row, int column) const;
    bool DeleteRow(int row);
    void Clear();
    int RowCount() const { return static_cast<int>(rows_.size()); }

    // The selected row, -1 for none; the row with the keyboard focus, -1 for none.
    int Selection() const;
    int FocusedRow() const;
    std::uint32_t RowState(int row) const;
    // Sets the bits of `mask` to those of `state` (row -1: every row). Selecting or focusing a row
    // takes the state away from every other row.
    bool SetRowState(int row, std::uint32_t state, std::uint32_t mask);
    // Scrolls so that the row is shown.
    bool ScrollIntoView(int row);
    int TopRow() const { return topRow_; }
    int VisibleRows() const;
    int RowHeight() const;
    // The row at a point in the list's pixels, -1 for none.
    int RowAt(int y) const;

    void SetImageList(const ImageList* images);
    const ImageList* GetImageList() const { return images_; }

    bool WantsKey(int key) const override;
    void Describe(ControlModel& model) const override;

protected:
    bool TakesFocus() const override { return true; }
    void OnKey(int key) override;
    void OnTap(int x, int y) override;
    void OnChar(char16_t ch) override;
    void Paint(Canvas& canvas) override;

private:
    struct Cell {
        std::u16string text;
        int image = -1;
    };
    struct Row {
        std::vector<Cell> cells;
        std::uint32_t state = 0;
    };

    Rect Inner() const;
    void SelectByUser(int row, bool scroll = true);
    // The text a user sees in the row: its first column that is shown.
    std::u16string_view ShownText(int row) const;

    struct Column {
        std::u16string text;
        int width = 0;
    };
    std::vector<Column> columns_;
    std::vector<Row> rows_;
    const ImageList* images_ = nullptr;
    int topRow_ = 0;
    TypeAhead typeAhead_;
    // The last tap, for telling a double tap.
    std::uint64_t lastTapMs_ = 0;
    int lastTapRow_ = -1;
};

}  // namespace quillo::platform
