#pragma once
// Thin class forms of RECT, POINT and SIZE, convertible both ways.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"

// A point; (0, 0) by default.
class PELMORA_API CPoint : public POINT {
public:
    CPoint() = default;
    // From its coordinates or from a POINT.
    CPoint(int x_, int y_) : POINT{x_, y_} {}
    CPoint(POINT p) : POINT(p) {}
    // Moves the point by `dx`, `dy`.
    void Offset(int dx, int dy) { x += dx; y += dy; }
};

// A width and a height; 0 x 0 by default.
class PELMORA_API CSize : public SIZE {
public:
    CSize() = default;
    // From the width and height or from a SIZE.
    CSize(int cx_, int cy_) : SIZE{cx_, cy_} {}
    CSize(SIZE s) : SIZE(s) {}
};

// A rectangle: left and top inside, right and bottom just outside; empty by default.

class PELMORA_API CRect : public RECT {
public:
    CRect() = default;
    // From its edges, from a RECT, or from its top-left corner and its size.
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    CRect(POINT topLeft, SIZE size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

    // Size and corners, as they are (negative for a flipped rectangle).
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // Empty: no width or no height.
    bool IsRectEmpty() const { return ::IsRectEmpty(this) != FALSE; }
    // Inside: left <= x < right and top <= y < bottom.
    bool PtInRect(POINT pt) const { return ::PtInRect(this, pt) != FALSE; }
    // Sets the edges, or makes the rectangle 0, 0, 0, 0.
    void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    void SetRectEmpty() { *this = CRect(); }
    // Moves the rectangle; Inflate grows every side outwards by `dx`, `dy`, Deflate shrinks it.
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
    // Becomes the overlap (empty, and false, when there is none) or the smallest rectangle
    // holding both.
    bool IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b) != FALSE; }
    bool UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b) != FALSE; }
    // For the functions that take a RECT pointer.
    operator RECT*() { return this; }
    operator const RECT*() const { return this; }
};
