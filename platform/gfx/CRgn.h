#pragma once
// A rectangular region, used as a clip region of a device context.

#include "platform/gfx/CGdiObject.h"
#include "platform/gfx/GdiDefs.h"

class CRgn : public CGdiObject {
public:
    static CRgn* FromHandle(HRGN handle);

    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(const RECT* rect);
    void SetRectRgn(int left, int top, int right, int bottom);
    void SetRectRgn(const RECT* rect);
    // NULLREGION or SIMPLEREGION, RGN_ERROR without a region.
    int GetRgnBox(RECT* rect) const;
    BOOL PtInRegion(int x, int y) const;
    operator HRGN() const { return m_hObject; }
};
