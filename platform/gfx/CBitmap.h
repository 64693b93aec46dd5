#pragma once
// A device bitmap of 1 or 32 bits per pixel (see BitmapData for the layout).

#include "platform/base/Export.h"
#include "platform/gfx/CGdiObject.h"
#include "platform/base/CRect.h"
#include "platform/gfx/GdiDefs.h"

class CDC;

class PELMORA_API CBitmap : public CGdiObject {
public:
    // The wrapper of a live bitmap handle, or null.
    static CBitmap* FromHandle(HBITMAP handle);

    // A bitmap of `bitsPerPixel` (1 or 32; one plane) filled from `bits` when given, rows top
    // first; the BITMAP form reads the same from its fields.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateBitmapIndirect(const BITMAP* bitmap);
    // A black 32-bit bitmap; any DC (or none) is compatible.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // The pixels as bytes, rows top first; returns how many bytes were copied.
    DWORD SetBitmapBits(DWORD count, const void* bits);
    DWORD GetBitmapBits(DWORD count, void* bits) const;
    // Size, row length and bits per pixel.
    int GetBitmap(BITMAP* bitmap) const;
    CSize GetBitmapDimension() const;
    // For the functions that take an HBITMAP.
    operator HBITMAP() const { return m_hObject; }
};
