#pragma once
// Paints a report-mode list view: header, rows with check boxes, images and texts,
// selection, focus cue, grid lines and the scroll bars.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"
#include "platform/gfx/ImageListFunctions.h"
#include "platform/widgets/ListViewLayout.h"
#include "platform/widgets/ListViewModel.h"
#include "platform/widgets/ScrollBarGeometry.h"

class CDC;
class CFont;

class PELMORA_API ListViewPainter {
public:
    enum class Focus { Without, With };

    struct Visual {
        DWORD style = 0;    // LVS_* (LVS_SHOWSELALWAYS is read)
        DWORD exStyle = 0;  // LVS_EX_GRIDLINES, LVS_EX_CHECKBOXES, LVS_EX_FULLROWSELECT
        HIMAGELIST smallImages = nullptr;
        Focus focus = Focus::Without;
        bool enabled = true;
        ScrollBarGeometry::Part scrollHover = ScrollBarGeometry::Part::None;
        ScrollBarGeometry::Part scrollPressed = ScrollBarGeometry::Part::None;
        ScrollBarGeometry::Part hScrollHover = ScrollBarGeometry::Part::None;  // of the horizontal bar
        ScrollBarGeometry::Part hScrollPressed = ScrollBarGeometry::Part::None;
    };

    static void Paint(CDC& dc, const RECT& client, const ListViewModel& model, const ListViewLayout& layout,
                      const Visual& visual, CFont* font);
    // The geometry of the layout's horizontal bar for the model's columns.
    static ScrollBarGeometry HorizontalBar(const ListViewLayout& layout, const ListViewModel& model);
    // Every column's width together.
    static int ContentWidth(const ListViewModel& model);
    static void PaintScrollBar(CDC& dc, const ScrollBarGeometry& bar, const RECT& rect,
                               ScrollBarGeometry::Part hover, ScrollBarGeometry::Part pressed, bool enabled);
};
