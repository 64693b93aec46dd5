#pragma once
// A brush: a solid colour, or a bitmap pattern tiled from the brush origin
// (a monochrome pattern paints 0 bits in the text colour, 1 bits in the
// background colour).

#include "platform/base/Export.h"
#include "platform/gfx/CGdiObject.h"
#include "platform/gfx/GdiDefs.h"

class CBitmap;

class PELMORA_API CBrush : public CGdiObject {
public:
    CBrush() = default;
    // A brush of one colour.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    // A brush that repeats `bitmap` (copied), starting at the DC's brush origin.
    BOOL CreatePatternBrush(CBitmap* bitmap);
    // Borrows the brush of system colour `index` (COLOR_WINDOW, COLOR_BTNFACE, ...).
    BOOL CreateSysColorBrush(int index);
    // The wrapper of a live brush handle, or null.
    static CBrush* FromHandle(HBRUSH handle);

    // The brush's description; returns the bytes copied, 0 without a brush.
    int GetLogBrush(LOGBRUSH* logBrush) const;
    // For the functions that take an HBRUSH.
    operator HBRUSH() const { return m_hObject; }
};
