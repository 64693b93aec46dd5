#pragma once
// An optional extension of a pane's Draw object: the parts of the collapse button and of
// the collapsed bar.

#include "platform/base/Export.h"
#include "control/PelmoraTabCtrl.h"

#include <string>
#include <string_view>

class CDC;

// Not one of the pane's five interfaces: when the object set with SetDraw also derives
// from this class, it paints the collapse button and the collapsed bar; otherwise the pane
// paints plain ones in the system colours. Every call is clipped to its rectangle; the pane
// selects the caption font for the band and the button font for the bar's buttons.
class PELMORA_API PelmoraTabCtrlCollapseDraw {
public:
    // The bar behind everything else while collapsed; `rect` is the client area inside the
    // border.
    virtual void DrawCollapsedBar(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) = 0;
    // The chevron, in the caption, in the button bar or on the collapsed bar; it points
    // toward the kept edge while expanded and away from it while collapsed (IsCollapsed,
    // GetCollapseEdge, GetShowCaption tell which).
    virtual void DrawCollapseButton(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) = 0;
    // The band with the selected item's text written top to bottom (empty without a
    // selection).
    virtual void DrawBand(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) = 0;
    // One item's button on the collapsed bar, within item->rect: its small picture, or its
    // first letter when it has none; never its text.
    virtual void DrawBarButton(PelmoraTabCtrl* ctrl, CDC* dc, PelmoraTabCtrl::Item* item) = 0;

    // Helpers for implementations and the control's plain bar alike.

    // The first character of `text` (its first byte sequence in UTF-8, upper case when it is
    // an ASCII letter), the "&" of a mnemonic and spaces passed over; empty for no text.
    static std::string FirstLetter(std::string_view text);
    // Writes `text` one character under the other from the top of `rect` in the DC's font
    // and text colour, each centred; what does not fit is left out.
    static void DrawTextTopToBottom(CDC* dc, std::string_view text, const RECT* rect);
    // The way the chevron points now: toward the kept edge while expanded, away from it
    // while collapsed.
    static bool ChevronPointsLeft(PelmoraTabCtrl* ctrl);
    // Two angles of `colour` centred on `rect`, pointing left or right (about 10 x 7 pixels).
    static void DrawChevron(CDC* dc, const RECT* rect, bool pointsLeft, COLORREF colour);

protected:
    ~PelmoraTabCtrlCollapseDraw() = default;
};
