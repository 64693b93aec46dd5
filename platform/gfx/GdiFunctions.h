#pragma once
// The handle-based drawing functions. Each accepts null, stale and made-up
// handles and then fails quietly with its failure value.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"
#include "platform/base/Geometry.h"
#include "platform/gfx/GdiDefs.h"

namespace gfx {
// The 1 x 1 bitmap a memory DC starts with (a stock object of the platform's own).
constexpr int kDefaultBitmapStock = 100;
}  // namespace gfx

// Objects.
PELMORA_API HGDIOBJ GetStockObject(int index);
PELMORA_API BOOL DeleteObject(HGDIOBJ object);
// Fills a LOGFONT, LOGPEN, LOGBRUSH or BITMAP; with a null buffer returns the size needed.
PELMORA_API int GetObject(HGDIOBJ object, int size, void* buffer);
PELMORA_API HFONT CreateFontIndirect(const LOGFONT* logFont);
PELMORA_API HPEN CreatePen(int style, int width, COLORREF color);
PELMORA_API HBRUSH CreateSolidBrush(COLORREF color);
// The brush keeps its own copy of the bitmap, which may be deleted afterwards.
PELMORA_API HBRUSH CreatePatternBrush(HBITMAP bitmap);
// One plane; 1 bit per pixel (rows padded to 16 bits, MSB leftmost) or 32 bits per pixel
// (bytes blue, green, red, unused). `bits` may be null.
PELMORA_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
PELMORA_API HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
PELMORA_API LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits);
PELMORA_API LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits);
PELMORA_API HRGN CreateRectRgn(int left, int top, int right, int bottom);
PELMORA_API HRGN CreateRectRgnIndirect(const RECT* rect);
PELMORA_API BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
PELMORA_API int GetRgnBox(HRGN region, RECT* rect);

// Device contexts.
PELMORA_API HDC CreateCompatibleDC(HDC dc);
PELMORA_API BOOL DeleteDC(HDC dc);
PELMORA_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
PELMORA_API int GetDeviceCaps(HDC dc, int index);
PELMORA_API int SaveDC(HDC dc);
PELMORA_API BOOL RestoreDC(HDC dc, int saved);
PELMORA_API COLORREF SetTextColor(HDC dc, COLORREF color);
PELMORA_API COLORREF GetTextColor(HDC dc);
PELMORA_API COLORREF SetBkColor(HDC dc, COLORREF color);
PELMORA_API COLORREF GetBkColor(HDC dc);
PELMORA_API int SetBkMode(HDC dc, int mode);
PELMORA_API int GetBkMode(HDC dc);
PELMORA_API BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous);
PELMORA_API int SelectClipRgn(HDC dc, HRGN region);
PELMORA_API int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
PELMORA_API int GetClipBox(HDC dc, RECT* rect);

// Drawing.
PELMORA_API int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
PELMORA_API int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
PELMORA_API BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
PELMORA_API BOOL LineTo(HDC dc, int x, int y);
PELMORA_API BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
PELMORA_API BOOL Polygon(HDC dc, const POINT* points, int count);
PELMORA_API BOOL Polyline(HDC dc, const POINT* points, int count);
PELMORA_API COLORREF GetPixel(HDC dc, int x, int y);
PELMORA_API COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
PELMORA_API BOOL DrawFocusRect(HDC dc, const RECT* rect);
PELMORA_API int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format);
PELMORA_API BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
PELMORA_API BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, SIZE* size);
PELMORA_API BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
PELMORA_API BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource,
            DWORD rop);
PELMORA_API BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource,
                int sourceWidth, int sourceHeight, DWORD rop);
PELMORA_API BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource,
                    int ySource, int sourceWidth, int sourceHeight, UINT keyColor);
PELMORA_API BOOL GradientFill(HDC dc, const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh,
                  ULONG meshCount, ULONG mode);
