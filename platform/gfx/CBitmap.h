#pragma once
// A device bitmap of 1 or 32 bits per pixel (see BitmapData for the layout).

#include "platform/gfx/CGdiObject.h"
#include "platform/base/CRect.h"
#include "platform/gfx/GdiDefs.h"

class CDC;

class CBitmap : public CGdiObject {
public:
    static CBitmap* FromHandle(HBITMAP handle);

    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateBitmapIndirect(const BITMAP* bitmap);
    // A black 32-bit bitmap; any DC (or none) is compatible.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    DWORD SetBitmapBits(DWORD count, const void* bits);
    DWORD GetBitmapBits(DWORD count, void* bits) const;
    int GetBitmap(BITMAP* bitmap) const;
    CSize GetBitmapDimension() const;
    operator HBITMAP() const { return m_hObject; }
};
