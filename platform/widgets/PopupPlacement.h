#pragma once
// Where a popup (menu, tooltip) goes so that it stays on the screen.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"

class PELMORA_API PopupPlacement {
public:
    enum class Horizontal { Left, Center, Right };  // the anchor is at the popup's left, centre or right
    enum class Vertical { Top, Center, Bottom };
    // The reading direction of what opens the popup: a right-to-left one opens its
    // popups towards the left.
    enum class Flow { LeftToRight, RightToLeft };

    // A popup of `size` anchored at `anchor`. When it would cross the right or bottom
    // edge of `screen` it flips to the other side of the anchor; when it still does
    // not fit it is shifted inside, and a popup larger than the screen starts at its
    // left or top edge.
    static RECT Place(POINT anchor, SIZE size, const RECT& screen, Horizontal h = Horizontal::Left,
                      Vertical v = Vertical::Top);

    // A menu's horizontal alignment (its TPM_LEFTALIGN, TPM_CENTERALIGN or
    // TPM_RIGHTALIGN) in `flow`: right to left, a menu aligned at its start has its
    // right edge at the anchor.
    static Horizontal Start(Flow flow);
    static Horizontal End(Flow flow);

    // A submenu of `size` beside its parent menu `parent` (screen), its top at `top`:
    // on the parent's right (left to right) or left (right to left), overlapping it
    // by kSubmenuOverlap, and on the other side when there is no room.
    static RECT PlaceBeside(const RECT& parent, int top, SIZE size, const RECT& screen, Flow flow);

    // A tooltip below the cursor, starting at its column and going right (left to
    // right) or ending at it and going left (right to left); above the cursor when
    // there is no room below.
    static RECT PlaceToolTip(POINT cursor, SIZE size, const RECT& screen, Flow flow = Flow::LeftToRight);

    static constexpr int kCursorHeight = 20;
    static constexpr int kSubmenuOverlap = 2;
};
