/*
 * Wraps the brush functions of the GDI layer, checking arguments before a new handle goes to
 * AttachNew.
 */
#include "platform/gfx/CBrush.h"

#include "platform/gfx/CBitmap.h"
#include "platform/gfx/GdiFunctions.h"
#include "platform/gfx/SysColors.h"

CBrush* CBrush::FromHandle(HBRUSH handle) { return dynamic_cast<CBrush*>(CGdiObject::FromHandle(handle)); }

BOOL CBrush::CreateSolidBrush(COLORREF color) { return AttachNew(::CreateSolidBrush(color)); }

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
    return bitmap ? AttachNew(::CreatePatternBrush(bitmap->GetSafeHandle())) : FALSE;
}

BOOL CBrush::CreateSysColorBrush(int index) {
    if (index < 0 || index >= COLOR_COUNT) return FALSE;
    // The colour is looked up once, so the brush keeps it even if the system colour changes later.
    return AttachNew(::CreateSolidBrush(::GetSysColor(index)));
}

int CBrush::GetLogBrush(LOGBRUSH* logBrush) const {
    return ::GetObject(m_hObject, static_cast<int>(sizeof(LOGBRUSH)), logBrush);
}
