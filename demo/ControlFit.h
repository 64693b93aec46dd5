#pragma once
// Gives a dialog's controls the room their texts take in the language they are shown in:
// a control narrower than its text widens, the controls after it in its row move along, and
// the caller widens the dialog by what the row's end moved. A text that fits changes nothing,
// so a dialog whose texts all fit keeps its template's layout to the pixel.

#include "platform/core/CWnd.h"

#include <vector>

class ControlFit {
public:
    // The width `control` needs to show its whole text in its font: a static's text; a check
    // box's or radio button's box, gap and text with the focus frame around it; a push
    // button's text clear of its frame. 0 for a control without text.
    static int NeededWidth(CWnd* control);
    // `control`'s rectangle in `parent`'s client coordinates.
    static RECT RectIn(CWnd* control, CWnd* parent);
    // Widens every control of `controls` (children of `parent`) that its text does not fit;
    // a control to the right of a widened one, in the same row, moves right by as much.
    // Returns how far the right end of them all moved (0 when nothing grew past it).
    static int WidenRows(CWnd* parent, const std::vector<CWnd*>& controls);
    // Makes the top-level `window` `by` wider on both sides alike, so it keeps its centre, and
    // no further left than the screen's left edge.
    static void WidenWindow(CWnd* window, int by);
};
