#pragma once
// A pen for lines and outlines: PS_SOLID, PS_DOT, PS_DASH or PS_NULL.

#include "platform/gfx/CGdiObject.h"
#include "platform/gfx/GdiDefs.h"

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    static CPen* FromHandle(HPEN handle);

    BOOL CreatePen(int style, int width, COLORREF color);
    int GetLogPen(LOGPEN* logPen) const;
    operator HPEN() const { return m_hObject; }
};
