#pragma once
// Where the parts of a report-mode list view lie inside its client area: the
// header, the rows, the vertical scroll bar, the horizontal one when the columns
// are wider than the rows, and within a row its check box, image and text. Pure
// geometry; the list view supplies the measures.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"

#include <span>

class PELMORA_API ListViewLayout {
public:
    enum class Header { Shown, Hidden };
    enum class CheckBoxes { Off, On };

    struct Measures {
        int textHeight = 13;   // of the list's font
        int imageWidth = 0;    // of the small image list; 0 without one
        int imageHeight = 0;
        Header header = Header::Shown;
        CheckBoxes checkBoxes = CheckBoxes::Off;
        int contentWidth = 0;  // every column's width together
        int scrollX = 0;       // how far the columns are scrolled from their start
    };

    // Lays out `client` for `rowCount` rows; the vertical scroll bar appears when they
    // do not all fit, the horizontal one when the columns do not (each taking room
    // the other may then need).
    ListViewLayout(const RECT& client, const Measures& measures, int rowCount);

    int RowHeight() const { return rowHeight_; }
    int HeaderHeight() const { return headerHeight_; }
    RECT HeaderRect() const;
    // The area rows are drawn in (below the header, left of the scroll bar, above the
    // horizontal one).
    RECT RowsRect() const { return rows_; }
    bool HasScrollBar() const { return scrollBar_; }
    RECT ScrollBarRect() const;
    bool HasHorizontalScrollBar() const { return hScrollBar_; }
    RECT HorizontalScrollBarRect() const;
    // The measures' scrollX kept within what the columns allow, and its greatest value.
    int ScrollX() const { return scrollX_; }
    int MaxScrollX() const;
    // Rows that fit the rows area, counting only whole ones (at least 1).
    int VisibleRows() const;

    // Row `index`'s rectangle when the first shown row is `top` (may lie outside); it
    // starts where the columns do, scrolled by ScrollX().
    RECT RowRect(int index, int top) const;
    RECT CheckBoxRect(const RECT& row) const;  // empty without check boxes
    RECT ImageRect(const RECT& row) const;     // empty without images
    RECT TextRect(const RECT& row, int columnRight) const;

    enum class Part { None, CheckBox, Row };
    struct Hit {
        int row = -1;
        Part part = Part::None;
    };
    // Which row (and whether its check box) lies under `p`, given `top`.
    Hit HitTest(POINT p, int top, int rowCount) const;
    // The column whose divider in the header (its right edge, `edges` holding every
    // column's) lies within kDividerGrab of `p`, the last of those that do; -1 for none.
    int DividerAt(POINT p, std::span<const int> edges) const;

    static constexpr int kTextPadding = 4;
    static constexpr int kHeaderPadding = 8;
    static constexpr int kDividerGrab = 4;

private:
    RECT client_;
    Measures measures_;
    int rowHeight_ = 0;
    int headerHeight_ = 0;
    RECT rows_{};
    bool scrollBar_ = false;
    bool hScrollBar_ = false;
    int scrollX_ = 0;
};
