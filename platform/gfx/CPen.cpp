#include "platform/gfx/CPen.h"

#include "platform/gfx/GdiFunctions.h"

CPen* CPen::FromHandle(HPEN handle) { return dynamic_cast<CPen*>(CGdiObject::FromHandle(handle)); }

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    HPEN pen = ::CreatePen(style, width, color);
    if (!pen) return FALSE;
    if (Attach(pen)) return TRUE;
    ::DeleteObject(pen);
    return FALSE;
}

int CPen::GetLogPen(LOGPEN* logPen) const {
    return ::GetObject(m_hObject, static_cast<int>(sizeof(LOGPEN)), logPen);
}
