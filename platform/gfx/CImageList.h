#pragma once
// An image list: equal-sized images with masks, drawn at a point.

#include "platform/base/CRect.h"
#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/ImageListFunctions.h"

class CBitmap;
class CDC;

class CImageList {
public:
    CImageList() = default;
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // A copy of another list (its images, masks and background colour).
    BOOL Create(CImageList* other);
    BOOL DeleteImageList();
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }

    int Add(CBitmap* bitmap, COLORREF maskColor);
    int Add(CBitmap* bitmap, CBitmap* mask);
    BOOL Remove(int index);
    int GetImageCount() const;
    BOOL GetImageInfo(int index, IMAGEINFO* info) const;
    CSize GetImageSize() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    BOOL Draw(CDC* dc, int index, POINT pt, UINT style);

    HIMAGELIST m_hImageList = nullptr;
};
