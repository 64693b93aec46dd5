#pragma once
// The images of an image list: equal-sized cells, each an ARGB32 surface in
// which masked-out pixels are fully transparent.

#include "platform/base/Export.h"
#include "platform/gfx/BitmapData.h"
#include "platform/gfx/CairoPtr.h"
#include "platform/gfx/GdiDefs.h"

#include <memory>
#include <vector>

namespace gfx {

class PELMORA_API ImageListData {
public:
    static std::shared_ptr<ImageListData> Create(int cx, int cy, UINT flags);
    std::shared_ptr<ImageListData> Clone() const;

    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    UINT Flags() const { return m_flags; }
    int Count() const { return static_cast<int>(m_images.size()); }
    cairo_surface_t* Image(int index) const;

    // Splits `bitmap` into cells of the list's width (columns left over are dropped).
    // With a list mask, pixels of `maskColor` (or 1 bits of `mask`) become transparent.
    // Returns the index of the first image added, or -1 when nothing was added.
    int AddMasked(const BitmapData& bitmap, COLORREF maskColor);
    int Add(const BitmapData& bitmap, const BitmapData* mask);
    bool Remove(int index);  // -1 removes all

    COLORREF BkColor() const { return m_bkColor; }
    COLORREF SetBkColor(COLORREF color);

private:
    ImageListData(int cx, int cy, UINT flags) : m_cx(cx), m_cy(cy), m_flags(flags) {}
    int AddCells(const BitmapData& bitmap, bool useKey, COLORREF key, const BitmapData* mask);

    int m_cx;
    int m_cy;
    UINT m_flags;
    COLORREF m_bkColor = CLR_NONE;
    std::vector<SurfacePtr> m_images;
};

}  // namespace gfx
