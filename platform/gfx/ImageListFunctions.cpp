/*
 * Looks up the list behind a handle in one process-wide registry and passes the work on to it,
 * answering an unknown handle with a neutral value such as FALSE, -1, 0 or CLR_NONE. The registry
 * owns the lists; the functions borrow a plain pointer for the length of a call. Drawing
 * composites a cell onto the DC's cairo context in layers: background, image, then tint.
 */
#include "platform/gfx/ImageListFunctions.h"

#include "platform/gfx/BitmapData.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiHandleTable.h"
#include "platform/gfx/HandleRegistry.h"
#include "platform/gfx/ImageListData.h"
#include "platform/gfx/SysColors.h"

#include <cstdint>
#include <memory>

namespace {

using ListPtr = std::shared_ptr<gfx::ImageListData>;

// Never destroyed: image lists with static storage may be released during exit.
gfx::HandleRegistry<HIMAGELIST, ListPtr>& Registry() {
    // The registry counts up before it shifts, so the first handle is 0x2001 << 4, or 0x20010.
    static auto* registry = new gfx::HandleRegistry<HIMAGELIST, ListPtr>(0x2000);
    return *registry;
}

HIMAGELIST AddList(ListPtr list) { return list ? Registry().Add(std::move(list)) : nullptr; }

// The pointer is borrowed from the registry's entry, so it must not be held past the list's
// removal.
gfx::ImageListData* Find(HIMAGELIST list) {
    ListPtr* found = Registry().Find(list);
    return found ? found->get() : nullptr;
}

std::shared_ptr<gfx::BitmapData> FindBitmap(HBITMAP bitmap) {
    return gfx::GdiHandleTable::Instance().FindAs<gfx::BitmapData>(bitmap, gfx::GdiKind::Bitmap);
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
    // Capacity hints do not matter here: the list grows as images are added.
    if (initial < 0 || grow < 0) return nullptr;
    return AddList(gfx::ImageListData::Create(cx, cy, flags));
}

BOOL ImageList_Destroy(HIMAGELIST list) { return Registry().Remove(list) ? TRUE : FALSE; }

// The copy gets a handle of its own, so destroying one list leaves the other's handle valid.
HIMAGELIST ImageList_Duplicate(HIMAGELIST list) {
    const gfx::ImageListData* data = Find(list);
    return data ? AddList(data->Clone()) : nullptr;
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF maskColor) {
    gfx::ImageListData* data = Find(list);
    const auto bmp = FindBitmap(bitmap);
    return data && bmp ? data->AddMasked(*bmp, maskColor) : -1;
}

int ImageList_Add(HIMAGELIST list, HBITMAP bitmap, HBITMAP mask) {
    gfx::ImageListData* data = Find(list);
    const auto bmp = FindBitmap(bitmap);
    // A mask handle that finds no bitmap is passed on as null, whereas an unknown list or source
    // bitmap gives -1.
    const auto maskBmp = FindBitmap(mask);
    return data && bmp ? data->Add(*bmp, maskBmp.get()) : -1;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
    gfx::ImageListData* data = Find(list);
    return data && data->Remove(index) ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST list) {
    const gfx::ImageListData* data = Find(list);
    return data ? data->Count() : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    const gfx::ImageListData* data = Find(list);
    // Neither output is written unless the call succeeds.
    if (!data || !cx || !cy) return FALSE;
    *cx = data->Width();
    *cy = data->Height();
    return TRUE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info) {
    const gfx::ImageListData* data = Find(list);
    if (!data || !info || !data->Image(index)) return FALSE;
    *info = IMAGEINFO{};
    info->rcImage = RECT{0, 0, data->Width(), data->Height()};
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
    gfx::ImageListData* data = Find(list);
    return data ? data->SetBkColor(color) : CLR_NONE;
}

// CLR_NONE can mean an unknown handle as well as a list without a background colour.
COLORREF ImageList_GetBkColor(HIMAGELIST list) {
    const gfx::ImageListData* data = Find(list);
    return data ? data->BkColor() : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
    const gfx::ImageListData* data = Find(list);
    CDC* target = CDC::FromHandle(dc);
    cairo_surface_t* image = data ? data->Image(index) : nullptr;
    if (!image || !target) return FALSE;
    cairo_t* cr = target->GetCairoContext();
    if (!cr) return FALSE;
    const int w = data->Width(), h = data->Height();
    // Saved before the context is unmirrored and clipped, so that the restore on both ways out
    // undoes it all for the DC's next drawing.
    cairo_save(cr);
    // Placed mirrored in a right-to-left DC, and read normally.
    const double placed = target->UnmirrorCairoContext(cr, x, w);
    cairo_rectangle(cr, placed, y, w, h);
    // cairo_paint fills the whole clip, so this is what holds the paints below to the one cell.
    cairo_clip(cr);
    // Returns early, so the background and blend styles have no effect together with ILD_MASK.
    if (style & ILD_MASK) {
        // The mask itself: white everywhere, black where the image has pixels.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_mask_surface(cr, image, placed, y);
        cairo_restore(cr);
        return TRUE;
    }
    const bool transparent = (style & ILD_TRANSPARENT) || data->BkColor() == CLR_NONE;
    if (!transparent) {
        const COLORREF bk = data->BkColor();
        cairo_set_source_rgb(cr, GetRValue(bk) / 255.0, GetGValue(bk) / 255.0, GetBValue(bk) / 255.0);
        cairo_paint(cr);
    }
    cairo_set_source_surface(cr, image, placed, y);
    cairo_paint(cr);
    if (style & (ILD_BLEND25 | ILD_BLEND50)) {
        // Tint the image's own pixels with the selection colour.
        const COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
        // The tint is built in a group of its own, then laid on through the image's alpha; painted
        // directly it would also colour the cell's transparent pixels. With ILD_BLEND50 an opaque
        // channel of 200 over a highlight of 100 becomes 150. ILD_BLEND50 wins when both bits are
        // set.
        cairo_push_group(cr);
        cairo_set_source_rgb(cr, GetRValue(hl) / 255.0, GetGValue(hl) / 255.0, GetBValue(hl) / 255.0);
        cairo_paint_with_alpha(cr, (style & ILD_BLEND50) ? 0.5 : 0.25);
        cairo_pop_group_to_source(cr);
        cairo_mask_surface(cr, image, placed, y);
    }
    cairo_restore(cr);
    return TRUE;
}
