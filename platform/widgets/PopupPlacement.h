#pragma once
// Where a popup (menu, tooltip) goes so that it stays on the screen.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"

class PELMORA_API PopupPlacement {
public:
    enum class Horizontal { Left, Center, Right };  // the anchor is at the popup's left, centre or right
    enum class Vertical { Top, Center, Bottom };

    // A popup of `size` anchored at `anchor`. When it would cross the right or bottom
    // edge of `screen` it flips to the other side of the anchor; when it still does
    // not fit it is shifted inside, and a popup larger than the screen starts at its
    // left or top edge.
    static RECT Place(POINT anchor, SIZE size, const RECT& screen, Horizontal h = Horizontal::Left,
                      Vertical v = Vertical::Top);

    // A tooltip below and to the right of the cursor; above the cursor when there is
    // no room below.
    static RECT PlaceToolTip(POINT cursor, SIZE size, const RECT& screen);

    static constexpr int kCursorHeight = 20;
};
