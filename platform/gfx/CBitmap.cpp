/*
 * Wraps the bitmap functions of the GDI layer: creation goes through AttachNew, which receives the
 * new handle, and the other calls pass the held handle on.
 */
#include "platform/gfx/CBitmap.h"

#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiFunctions.h"

// The cast gives null when the handle's wrapper is of another kind, such as a brush.
CBitmap* CBitmap::FromHandle(HBITMAP handle) { return dynamic_cast<CBitmap*>(CGdiObject::FromHandle(handle)); }

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    return AttachNew(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* bitmap) {
    if (!bitmap) return FALSE;
    return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel,
                        bitmap->bmBits);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return AttachNew(::CreateCompatibleBitmap(dc ? dc->GetSafeHdc() : nullptr, width, height));
}

DWORD CBitmap::SetBitmapBits(DWORD count, const void* bits) {
    const LONG n = ::SetBitmapBits(m_hObject, count, bits);
    // A negative result must become 0 here, since as a DWORD it would read as a huge byte count.
    return n > 0 ? static_cast<DWORD>(n) : 0;
}

DWORD CBitmap::GetBitmapBits(DWORD count, void* bits) const {
    const LONG n = ::GetBitmapBits(m_hObject, static_cast<LONG>(count), bits);
    return n > 0 ? static_cast<DWORD>(n) : 0;
}

int CBitmap::GetBitmap(BITMAP* bitmap) const {
    return ::GetObject(m_hObject, static_cast<int>(sizeof(BITMAP)), bitmap);
}

CSize CBitmap::GetBitmapDimension() const {
    BITMAP bm;
    // On failure the structure may be unfilled, so its fields are not read.
    if (!GetBitmap(&bm)) return CSize(0, 0);
    return CSize(bm.bmWidth, bm.bmHeight);
}
