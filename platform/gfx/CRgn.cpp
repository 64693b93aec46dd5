/*
 * Creates and queries rectangular regions by forwarding to the handle functions; FromHandle gives
 * null when the wrapper found is not a CRgn.
 */
#include "platform/gfx/CRgn.h"

#include "platform/gfx/GdiFunctions.h"

CRgn* CRgn::FromHandle(HRGN handle) { return dynamic_cast<CRgn*>(CGdiObject::FromHandle(handle)); }

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    return AttachNew(::CreateRectRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom) { ::SetRectRgn(m_hObject, left, top, right, bottom); }

void CRgn::SetRectRgn(const RECT* rect) {
    if (rect) SetRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CRgn::GetRgnBox(RECT* rect) const { return ::GetRgnBox(m_hObject, rect); }

BOOL CRgn::PtInRegion(int x, int y) const {
    RECT box;
    // The box is read only after GetRgnBox has filled it, and an empty region stops here. For a
    // region 0, 0, 10, 10 the point 9, 9 is inside and 10, 10 is not.
    return GetRgnBox(&box) == SIMPLEREGION && PtInRect(&box, POINT{x, y});
}
