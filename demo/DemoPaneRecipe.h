#pragma once
// The demonstration's pane contents in one place, for the program, the style pictures and the
// benchmarks: eight items with their texts and pictures ("Contacts" disabled), the pane's
// fonts and image strips, and what the items' list views show.

#include "control/PelmoraTabCtrl.h"
#include "platform/gfx/GdiDefs.h"

class CListCtrl;

class DemoPaneRecipe {
public:
    struct ItemSpec {
        const char* text;
        int image;      // cell of the large strip, -1 for none
        int imageSmall; // cell of the small strip, -1 for none
        bool disabled;
    };
    static constexpr int ItemCount = 8;
    // In display order.
    static const ItemSpec Items[ItemCount];

    // The pane's face, 11 pixels high: bold for the caption and the stripes, normal for the
    // buttons.
    static LOGFONT Font(LONG weight);
    // The image strips from the program's resources and the three fonts.
    static void ApplyLooks(PelmoraTabCtrl& ctrl);
    // Item `index` of Items showing `wnd`, disabled when the recipe says so; null when the
    // index is out of range or the control cannot add it.
    static PelmoraTabCtrl::Item* AddItem(PelmoraTabCtrl& ctrl, int index, HWND wnd);
    // The report list view of item `index`: a column named after the item and, in the first,
    // three rows. False when the column cannot be added.
    static bool FillList(CListCtrl& list, int index);
};
