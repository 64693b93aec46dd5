#pragma once
// A rectangular region, used as a clip region of a device context.

#include "platform/base/Export.h"
#include "platform/gfx/CGdiObject.h"
#include "platform/gfx/GdiDefs.h"

class PELMORA_API CRgn : public CGdiObject {
public:
    // The wrapper of a live region handle, or null.
    static CRgn* FromHandle(HRGN handle);

    // A rectangular region; right and bottom lie outside it.
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(const RECT* rect);
    // Makes the existing region that rectangle.
    void SetRectRgn(int left, int top, int right, int bottom);
    void SetRectRgn(const RECT* rect);
    // NULLREGION or SIMPLEREGION, RGN_ERROR without a region.
    int GetRgnBox(RECT* rect) const;
    // Whether the point lies in the region.
    BOOL PtInRegion(int x, int y) const;
    // For the functions that take an HRGN.
    operator HRGN() const { return m_hObject; }
};
