#pragma once
// A one-pixel solid pen selected into a device context for the lifetime of this object; the
// previously selected pen is put back and the pen destroyed when it ends.

#include "platform/gfx/CDC.h"
#include "platform/gfx/CPen.h"

class ScopedSolidPen {
public:
    ScopedSolidPen(CDC* dc, COLORREF color);
    ~ScopedSolidPen();
    ScopedSolidPen(const ScopedSolidPen&) = delete;
    ScopedSolidPen& operator=(const ScopedSolidPen&) = delete;

    // A line from `from` to `to`; the end point itself is not drawn.
    void Line(POINT from, POINT to);

private:
    CDC* m_dc;
    CPen m_pen;
    CPen* m_previous = nullptr;
};
