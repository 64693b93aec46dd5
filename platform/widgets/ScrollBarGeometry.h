#pragma once
// The parts of a scroll bar: an arrow button at each end, the track between them
// and the thumb on it, sized by the share of the content shown. A horizontal bar
// runs from its left end (the "up" parts: back towards the start) to its right.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"

class PELMORA_API ScrollBarGeometry {
public:
    enum class Part { None, UpArrow, PageUp, Thumb, PageDown, DownArrow };
    enum class Orientation { Vertical, Horizontal };

    // `bar` is the scroll bar's rectangle; the content has `total` lines (or pixels)
    // of which `page` show at once, the first shown being `position` (0..total-page).
    ScrollBarGeometry(const RECT& bar, int total, int page, int position,
                      Orientation orientation = Orientation::Vertical);

    RECT UpArrow() const;
    RECT DownArrow() const;
    RECT Track() const;
    RECT Thumb() const;
    Part HitTest(POINT p) const;
    // The position that puts the thumb's top (a horizontal one's left) at `thumbTop`,
    // clamped to the range.
    int PositionForThumbTop(int thumbTop) const;
    int MaxPosition() const;
    Orientation GetOrientation() const { return orientation_; }
    // Where `p` lies along the bar: its y, or a horizontal bar's x.
    int Along(POINT p) const { return orientation_ == Orientation::Vertical ? p.y : p.x; }

    static constexpr int kMinThumb = 12;

private:
    // The parts are worked out on a vertical bar; a horizontal one is its transpose.
    RECT Out(const RECT& vertical) const;

    Orientation orientation_;
    RECT bar_;  // as if vertical
    int total_;
    int page_;
    int position_;
};
