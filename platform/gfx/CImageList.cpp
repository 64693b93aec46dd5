/*
 * Holds one image-list handle and passes drawing and queries on to the ImageList functions. Both
 * Create overloads and Attach obtain or check the new list first and only then destroy the old
 * one, so a failed call leaves the object as it was. DeleteImageList empties the member through
 * Detach before destroying, and does nothing when no list is held.
 */
#include "platform/gfx/CImageList.h"

#include "platform/gfx/CBitmap.h"
#include "platform/gfx/CDC.h"

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    HIMAGELIST list = ImageList_Create(cx, cy, flags, initial, grow);
    if (!list) return FALSE;
    DeleteImageList();
    m_hImageList = list;
    return TRUE;
}

BOOL CImageList::Create(CImageList* other) {
    // The copy is made before the held list goes, so an object can be passed to itself; a null
    // `other` fails without touching the list held.
    HIMAGELIST list = other ? ImageList_Duplicate(other->m_hImageList) : nullptr;
    if (!list) return FALSE;
    DeleteImageList();
    m_hImageList = list;
    return TRUE;
}

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList) return FALSE;
    ImageList_Destroy(Detach());
    return TRUE;
}

BOOL CImageList::Attach(HIMAGELIST list) {
    int cx = 0, cy = 0;
    if (!ImageList_GetIconSize(list, &cx, &cy)) return FALSE;  // not a live list
    DeleteImageList();
    m_hImageList = list;
    return TRUE;
}

HIMAGELIST CImageList::Detach() {
    HIMAGELIST list = m_hImageList;
    m_hImageList = nullptr;
    return list;
}

int CImageList::Add(CBitmap* bitmap, COLORREF maskColor) {
    return bitmap ? ImageList_AddMasked(m_hImageList, bitmap->GetSafeHandle(), maskColor) : -1;
}

int CImageList::Add(CBitmap* bitmap, CBitmap* mask) {
    // A null mask is passed on as a null handle rather than failed; only a missing bitmap gives -1
    // here.
    return bitmap ? ImageList_Add(m_hImageList, bitmap->GetSafeHandle(), mask ? mask->GetSafeHandle() : nullptr)
                  : -1;
}

BOOL CImageList::Remove(int index) { return ImageList_Remove(m_hImageList, index); }

int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }

BOOL CImageList::GetImageInfo(int index, IMAGEINFO* info) const {
    return ImageList_GetImageInfo(m_hImageList, index, info);
}

CSize CImageList::GetImageSize() const {
    int cx = 0, cy = 0;
    // The result is not checked: if the call writes nothing, the zeros above give a 0 x 0 size.
    ImageList_GetIconSize(m_hImageList, &cx, &cy);
    return CSize(cx, cy);
}

COLORREF CImageList::SetBkColor(COLORREF color) { return ImageList_SetBkColor(m_hImageList, color); }
COLORREF CImageList::GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }

BOOL CImageList::Draw(CDC* dc, int index, POINT pt, UINT style) {
    return dc ? ImageList_Draw(m_hImageList, index, dc->GetSafeHdc(), pt.x, pt.y, style) : FALSE;
}
