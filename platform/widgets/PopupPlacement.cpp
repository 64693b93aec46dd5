#include "platform/widgets/PopupPlacement.h"

#include <algorithm>

namespace {

// One axis: `start` proposed, `flipped` the alternative on the other side of the anchor.
int Fit(int start, int flipped, int length, int low, int high) {
    if (start + length > high && flipped >= low) start = flipped;
    if (start + length > high) start = high - length;
    return std::max(start, low);
}

}  // namespace

RECT PopupPlacement::Place(POINT anchor, SIZE size, const RECT& screen, Horizontal h, Vertical v) {
    int x = anchor.x;
    if (h == Horizontal::Center) x -= size.cx / 2;
    else if (h == Horizontal::Right) x -= size.cx;
    int y = anchor.y;
    if (v == Vertical::Center) y -= size.cy / 2;
    else if (v == Vertical::Bottom) y -= size.cy;

    int left = Fit(x, anchor.x - size.cx, size.cx, screen.left, screen.right);
    int top = Fit(y, anchor.y - size.cy, size.cy, screen.top, screen.bottom);
    // A popup anchored at its right or bottom edge that would leave the screen at the
    // left or top flips to the other side too.
    if (x < screen.left && h == Horizontal::Right) left = Fit(anchor.x, x, size.cx, screen.left, screen.right);
    if (y < screen.top && v == Vertical::Bottom) top = Fit(anchor.y, y, size.cy, screen.top, screen.bottom);
    return RECT{left, top, left + size.cx, top + size.cy};
}

PopupPlacement::Horizontal PopupPlacement::Start(Flow flow) {
    return flow == Flow::RightToLeft ? Horizontal::Right : Horizontal::Left;
}

PopupPlacement::Horizontal PopupPlacement::End(Flow flow) {
    return flow == Flow::RightToLeft ? Horizontal::Left : Horizontal::Right;
}

RECT PopupPlacement::PlaceBeside(const RECT& parent, int top, SIZE size, const RECT& screen, Flow flow) {
    const int right = parent.right - kSubmenuOverlap;           // the submenu's left edge on the right
    const int left = parent.left + kSubmenuOverlap - size.cx;   // its left edge on the left
    int x = 0;
    if (flow == Flow::LeftToRight) x = right + size.cx > screen.right ? left : right;
    else x = left < screen.left ? right : left;
    return Place(POINT{x, top}, size, screen);
}

RECT PopupPlacement::PlaceToolTip(POINT cursor, SIZE size, const RECT& screen, Flow flow) {
    int top = cursor.y + kCursorHeight;
    if (top + size.cy > screen.bottom) top = cursor.y - size.cy - 2;
    // Right to left the tip covers the columns mirrored about the cursor's: its last one
    // is the cursor's.
    const int start = flow == Flow::RightToLeft ? cursor.x + 1 - size.cx : cursor.x;
    int left = std::clamp<int>(start, screen.left, std::max<int>(screen.left, screen.right - size.cx));
    top = std::max<int>(top, screen.top);
    return RECT{left, top, left + size.cx, top + size.cy};
}
