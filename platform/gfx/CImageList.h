#pragma once
// An image list: equal-sized images with masks, drawn at a point.

#include "platform/base/Export.h"
#include "platform/base/CRect.h"
#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/ImageListFunctions.h"

class CBitmap;
class CDC;

class PELMORA_API CImageList {
public:
    CImageList() = default;
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // An empty list of `cx` x `cy` images; `flags` ILC_COLOR32, ILC_COLOR24, ILC_MASK; `initial`
    // and `grow` are room hints.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // A copy of another list (its images, masks and background colour).
    BOOL Create(CImageList* other);
    // Destroys the list held; the object can create another.
    BOOL DeleteImageList();
    // Takes a list to hold (and destroy); Detach gives it up and returns it.
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();
    // The list held; null while there is none.
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }

    // Appends every image-sized cell of `bitmap`, left to right; the mask comes from the
    // pixels of `maskColor` or from `mask`. Returns the first new index, -1 on failure.
    int Add(CBitmap* bitmap, COLORREF maskColor);
    int Add(CBitmap* bitmap, CBitmap* mask);
    // Removes image `index` (-1: all of them); the later ones move down.
    BOOL Remove(int index);
    // How many images the list holds.
    int GetImageCount() const;
    // The list's bitmaps and where image `index` lies in them.
    BOOL GetImageInfo(int index, IMAGEINFO* info) const;
    // The size every image has.
    CSize GetImageSize() const;
    // The colour drawn behind masked images (CLR_NONE: none); the setter returns the old one.
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    // Draws image `index` with its top-left corner at `pt`; `style` ILD_NORMAL,
    // ILD_TRANSPARENT, ...
    BOOL Draw(CDC* dc, int index, POINT pt, UINT style);

    // The handle of the list, for the functions that take an HIMAGELIST.
    HIMAGELIST m_hImageList = nullptr;
};
