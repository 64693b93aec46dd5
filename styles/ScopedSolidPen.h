#pragma once
// A one-pixel solid pen selected into a device context for the lifetime of this object; the
// previously selected pen is put back when it ends. The pens themselves are made once per
// colour (the few most recently used are kept, released at program exit), not per use.

#include "platform/base/Export.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/CPen.h"

class PELMORA_API ScopedSolidPen {
public:
    // How many pens, one per colour, are kept.
    static constexpr int KeptPens = 16;

    ScopedSolidPen(CDC* dc, COLORREF color);
    ~ScopedSolidPen();
    ScopedSolidPen(const ScopedSolidPen&) = delete;
    ScopedSolidPen& operator=(const ScopedSolidPen&) = delete;

    // A line from `from` to `to`; the end point itself is not drawn.
    void Line(POINT from, POINT to);

private:
    // The kept pen of `color`, made when there is none; null when making it fails.
    static CPen* PenOf(COLORREF color);

    CDC* m_dc;
    CPen* m_previous = nullptr;
};
