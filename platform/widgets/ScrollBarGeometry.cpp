/*
 * Splits a scroll bar into its arrows, track and thumb, and converts between scroll positions and
 * thumb offsets. The constructor turns a horizontal bar on its side, so the formulas below work in
 * tops and bottoms alone. The part getters return their rectangles through Out, and code here that
 * reuses a getter applies Out again to get back to the vertical form. No method changes the stored
 * values, so a new position takes a new object.
 */
#include "platform/widgets/ScrollBarGeometry.h"

#include <algorithm>
#include <cstdint>

namespace {

// Its own inverse: applied twice it gives the rectangle back, which is why Out serves in both
// directions.
RECT Transpose(const RECT& r) { return RECT{r.top, r.left, r.bottom, r.right}; }

}  // namespace

ScrollBarGeometry::ScrollBarGeometry(const RECT& bar, int total, int page, int position, Orientation orientation)
    : orientation_(orientation), bar_(orientation == Orientation::Vertical ? bar : Transpose(bar)),
      total_(std::max(total, 0)), page_(std::max(page, 1)), position_(0) {
    // Set last because MaxPosition reads total_ and page_. With 100 lines and a page of 30, a
    // position of 90 becomes 70.
    position_ = std::clamp(position, 0, MaxPosition());
}

RECT ScrollBarGeometry::Out(const RECT& vertical) const {
    return orientation_ == Orientation::Vertical ? vertical : Transpose(vertical);
}

int ScrollBarGeometry::MaxPosition() const { return std::max(0, total_ - page_); }

RECT ScrollBarGeometry::UpArrow() const {
    // The half-height limit keeps the arrows from overlapping: a bar 16 wide and 20 high gets two
    // of 10 and an empty track.
    int h = std::min<int>(RectWidth(bar_), RectHeight(bar_) / 2);
    return Out(RECT{bar_.left, bar_.top, bar_.right, bar_.top + h});
}

RECT ScrollBarGeometry::DownArrow() const {
    int h = std::min<int>(RectWidth(bar_), RectHeight(bar_) / 2);
    return Out(RECT{bar_.left, bar_.bottom - h, bar_.right, bar_.bottom});
}

RECT ScrollBarGeometry::Track() const {
    const RECT up = Out(UpArrow()), down = Out(DownArrow());
    return Out(RECT{bar_.left, up.bottom, bar_.right, down.top});
}

RECT ScrollBarGeometry::Thumb() const {
    RECT track = Out(Track());
    int length = RectHeight(track);
    if (total_ <= page_ || length <= 0) return Out(RECT{track.left, track.top, track.right, track.top});
    int thumb = static_cast<int>(static_cast<std::int64_t>(length) * page_ / total_);
    // The lower bound shrinks with a track shorter than kMinThumb, since clamp needs its bounds in
    // order.
    thumb = std::clamp(thumb, std::min(kMinThumb, length), length);
    int travel = length - thumb;
    // Adding half the divisor rounds to nearest. On a track of 168 with page 30 of 100 the thumb
    // is 50 and travel 118, so position 35 of 70 gives offset 59.
    int offset = MaxPosition() > 0
                     ? static_cast<int>((static_cast<std::int64_t>(travel) * position_ + MaxPosition() / 2) / MaxPosition())
                     : 0;
    return Out(RECT{track.left, track.top + offset, track.right, track.top + offset + thumb});
}

ScrollBarGeometry::Part ScrollBarGeometry::HitTest(POINT point) const {
    const POINT p = orientation_ == Orientation::Vertical ? point : POINT{point.y, point.x};
    if (!PtInRect(&bar_, p)) return Part::None;
    RECT up = Out(UpArrow()), down = Out(DownArrow()), thumb = Out(Thumb());
    if (PtInRect(&up, p)) return Part::UpArrow;
    if (PtInRect(&down, p)) return Part::DownArrow;
    // An empty thumb means nothing to scroll or no room, so the track takes no paging clicks.
    if (IsRectEmpty(&thumb)) return Part::None;
    if (p.y < thumb.top) return Part::PageUp;
    if (p.y >= thumb.bottom) return Part::PageDown;
    return Part::Thumb;
}

int ScrollBarGeometry::PositionForThumbTop(int thumbTop) const {
    RECT track = Out(Track()), thumb = Out(Thumb());
    int travel = RectHeight(track) - RectHeight(thumb);
    if (travel <= 0 || MaxPosition() == 0) return 0;
    int offset = std::clamp(thumbTop - static_cast<int>(track.top), 0, travel);
    // Reverses Thumb's offset, also rounded: 59 of travel 118 with a maximum of 70 gives 35 again.
    return static_cast<int>((static_cast<std::int64_t>(offset) * MaxPosition() + travel / 2) / travel);
}
