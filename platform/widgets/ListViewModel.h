#pragma once
// The rows, columns, selection, focus and scroll position of a report-mode list
// view, apart from any window: CListCtrl draws and drives it.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"

#include <string>
#include <vector>

class PELMORA_API ListViewModel {
public:
    enum class Selection { Multiple, Single };

    struct Column {
        std::string heading;
        int format = 0;
        int width = 0;
    };
    struct Row {
        std::string text;                  // column 0
        std::vector<std::string> subItems; // columns 1..n-1, as far as set
        int image = -1;                    // -1: no image
        LPARAM param = 0;
        bool selected = false;
        bool checked = false;
    };

    explicit ListViewModel(Selection selection = Selection::Multiple) : selection_(selection) {}

    void SetSelectionMode(Selection selection);
    Selection GetSelectionMode() const { return selection_; }

    // Columns: inserting at or past the end appends. Returns the new index, or -1.
    int InsertColumn(int index, Column column);
    bool DeleteColumn(int index);
    int GetColumnCount() const { return static_cast<int>(columns_.size()); }
    const Column* GetColumn(int index) const;
    Column* GetColumn(int index);

    // Rows: inserting at an index shifts the rows from there on; an index past the
    // end appends; a negative index fails (-1). The inserted row arrives unselected
    // when the list allows only one selection and another row is selected.
    int InsertRow(int index, Row row);
    bool DeleteRow(int index);
    void DeleteAllRows();
    int GetRowCount() const { return static_cast<int>(rows_.size()); }
    const Row* GetRow(int index) const;
    Row* GetRow(int index);

    // Selecting a row of a single-selection list deselects the others. Index -1 stands
    // for every row; selecting every row of a single-selection list selects none.
    bool SetSelected(int index, bool selected);
    // Select exactly this row (-1: none) and give it the focus.
    void SelectOnly(int index);
    // First selected row after `start` (-1: from the top), or -1.
    int GetNextSelected(int start) const;
    int GetSelectedCount() const;

    int GetFocused() const { return focused_; }
    void SetFocused(int index);

    // Scrolling in whole rows; `visibleRows` is how many rows fit the view.
    int GetTopIndex() const { return top_; }
    void ScrollTo(int top, int visibleRows);
    void EnsureVisible(int index, int visibleRows);
    int GetMaxTop(int visibleRows) const;

private:
    void ClampTop();

    Selection selection_;
    std::vector<Column> columns_;
    std::vector<Row> rows_;
    int focused_ = -1;
    int top_ = 0;
};
