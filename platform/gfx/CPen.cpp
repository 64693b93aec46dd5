/*
 * Creates pens through the base class's AttachNew and finds existing ones by handle; the cast in
 * FromHandle gives null when the wrapper found is not a CPen.
 */
#include "platform/gfx/CPen.h"

#include "platform/gfx/GdiFunctions.h"

CPen* CPen::FromHandle(HPEN handle) { return dynamic_cast<CPen*>(CGdiObject::FromHandle(handle)); }

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    return AttachNew(::CreatePen(style, width, color));
}

int CPen::GetLogPen(LOGPEN* logPen) const {
    return ::GetObject(m_hObject, static_cast<int>(sizeof(LOGPEN)), logPen);
}
