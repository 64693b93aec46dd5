#pragma once
// A pen for lines and outlines: PS_SOLID, PS_DOT, PS_DASH or PS_NULL.

#include "platform/base/Export.h"
#include "platform/gfx/CGdiObject.h"
#include "platform/gfx/GdiDefs.h"

class PELMORA_API CPen : public CGdiObject {
public:
    CPen() = default;
    // A pen of style PS_SOLID, PS_DASH, ..., PS_NULL, `width` pixels wide (0 draws 1).
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    // The wrapper of a live pen handle, or null.
    static CPen* FromHandle(HPEN handle);

    // The pen's description; returns the bytes copied, 0 without a pen.
    int GetLogPen(LOGPEN* logPen) const;
    // For the functions that take an HPEN.
    operator HPEN() const { return m_hObject; }
};
