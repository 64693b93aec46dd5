#pragma once
// The parts of a vertical scroll bar: an arrow button at each end, the track
// between them and the thumb on it, sized by the share of the content shown.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"

class PELMORA_API ScrollBarGeometry {
public:
    enum class Part { None, UpArrow, PageUp, Thumb, PageDown, DownArrow };

    // `bar` is the scroll bar's rectangle; the content has `total` lines of which
    // `page` show at once, the first shown being `position` (0..total-page).
    ScrollBarGeometry(const RECT& bar, int total, int page, int position);

    RECT UpArrow() const;
    RECT DownArrow() const;
    RECT Track() const;
    RECT Thumb() const;
    Part HitTest(POINT p) const;
    // The position that puts the thumb's top at `thumbTop`, clamped to the range.
    int PositionForThumbTop(int thumbTop) const;
    int MaxPosition() const;

    static constexpr int kMinThumb = 12;

private:
    RECT bar_;
    int total_;
    int page_;
    int position_;
};
