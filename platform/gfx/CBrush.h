#pragma once
// A brush: a solid colour, or a bitmap pattern tiled from the brush origin
// (a monochrome pattern paints 0 bits in the text colour, 1 bits in the
// background colour).

#include "platform/gfx/CGdiObject.h"
#include "platform/gfx/GdiDefs.h"

class CBitmap;

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    static CBrush* FromHandle(HBRUSH handle);

    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreatePatternBrush(CBitmap* bitmap);
    BOOL CreateSysColorBrush(int index);
    int GetLogBrush(LOGBRUSH* logBrush) const;
    operator HBRUSH() const { return m_hObject; }
};
