#pragma once
// Handle-based image lists. Handles are keys, never pointers: a destroyed or
// made-up HIMAGELIST makes every call fail quietly.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"
#include "platform/base/Geometry.h"
#include "platform/gfx/GdiDefs.h"

struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;

struct IMAGEINFO {
    HBITMAP hbmImage = nullptr;  // not provided: images are kept per cell, not as one bitmap
    HBITMAP hbmMask = nullptr;
    int Unused1 = 0;
    int Unused2 = 0;
    RECT rcImage{};  // the cell's size, at (0, 0)
};

PELMORA_API HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
PELMORA_API BOOL ImageList_Destroy(HIMAGELIST list);
PELMORA_API HIMAGELIST ImageList_Duplicate(HIMAGELIST list);
// Every pixel of `maskColor` becomes transparent; a wide bitmap gives several images.
PELMORA_API int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF maskColor);
// With a monochrome `mask`, its 1 bits are transparent.
PELMORA_API int ImageList_Add(HIMAGELIST list, HBITMAP bitmap, HBITMAP mask);
PELMORA_API BOOL ImageList_Remove(HIMAGELIST list, int index);
PELMORA_API int ImageList_GetImageCount(HIMAGELIST list);
PELMORA_API BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
PELMORA_API BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info);
PELMORA_API COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
PELMORA_API COLORREF ImageList_GetBkColor(HIMAGELIST list);
// ILD_NORMAL (background colour where masked, unless it is CLR_NONE), ILD_TRANSPARENT,
// ILD_MASK (black where the image is, white where masked), ILD_BLEND25/50 (selection tint).
PELMORA_API BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);

constexpr UINT ILD_BLEND25 = 0x0002;
constexpr UINT ILD_BLEND50 = 0x0004;
constexpr UINT ILD_FOCUS = ILD_BLEND25;
constexpr UINT ILD_SELECTED = ILD_BLEND50;
