/*
 * Keeps each image of a list as its own ARGB32 cairo surface and cuts bitmaps into such cells.
 * Both ways of adding end in AddCells, which renders the bitmap, walks it from left to right and
 * writes alpha 0 wherever the colour key or the mask bit matches. After that, transparency lives
 * in the alpha alone, as neither key nor mask is kept.
 */
#include "platform/gfx/ImageListData.h"

#include <cstdint>

namespace gfx {

std::shared_ptr<ImageListData> ImageListData::Create(int cx, int cy, UINT flags) {
    if (!BitmapData::SizeAllowed(cx, cy)) return nullptr;
    return std::shared_ptr<ImageListData>(new ImageListData(cx, cy, flags));
}

std::shared_ptr<ImageListData> ImageListData::Clone() const {
    std::shared_ptr<ImageListData> copy(new ImageListData(m_cx, m_cy, m_flags));
    copy->m_bkColor = m_bkColor;
    for (const SurfacePtr& image : m_images) {
        SurfacePtr dup(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_cx, m_cy));
        // One failed surface abandons the whole copy, so the caller gets all the images or null.
        if (cairo_surface_status(dup.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
        ContextPtr cr(cairo_create(dup.get()));
        cairo_set_source_surface(cr.get(), image.get(), 0, 0);
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr.get());
        copy->m_images.push_back(std::move(dup));
    }
    return copy;
}

cairo_surface_t* ImageListData::Image(int index) const {
    return index >= 0 && index < Count() ? m_images[static_cast<std::size_t>(index)].get() : nullptr;
}

int ImageListData::AddMasked(const BitmapData& bitmap, COLORREF maskColor) {
    return AddCells(bitmap, (m_flags & ILC_MASK) != 0, maskColor & 0xFFFFFF, nullptr);
}

int ImageListData::Add(const BitmapData& bitmap, const BitmapData* mask) {
    return AddCells(bitmap, false, 0, (m_flags & ILC_MASK) ? mask : nullptr);
}

int ImageListData::AddCells(const BitmapData& bitmap, bool useKey, COLORREF key, const BitmapData* mask) {
    // A bitmap 50 pixels wide gives 3 cells of width 16 and loses its last 2 columns; one narrower
    // than a cell adds nothing.
    const int cells = bitmap.Width() / m_cx;
    if (cells <= 0) return -1;
    // Colours as an opaque rendering of the bitmap (a monochrome one in black and white).
    SurfacePtr colours = bitmap.Render(RGB(0, 0, 0), RGB(255, 255, 255));
    if (!colours) return -1;
    const unsigned char* src = cairo_image_surface_get_data(colours.get());
    const int srcStride = cairo_image_surface_get_stride(colours.get());
    // COLORREF has red in its low byte, the surface's pixels in bits 16 to 23, so the key is
    // reordered: RGB(255, 0, 128) is 0x8000FF and becomes 0xFF0080.
    const std::uint32_t keyRgb = (static_cast<std::uint32_t>(GetRValue(key)) << 16) |
                                 (static_cast<std::uint32_t>(GetGValue(key)) << 8) | GetBValue(key);
    // Cells join the list only once all of them are built, so a failure midway leaves it
    // unchanged.
    std::vector<SurfacePtr> added;
    for (int cell = 0; cell < cells; ++cell) {
        SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_cx, m_cy));
        if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return -1;
        unsigned char* dst = cairo_image_surface_get_data(image.get());
        const int dstStride = cairo_image_surface_get_stride(image.get());
        // Rows below a shorter bitmap stay transparent; rows of a taller one are dropped.
        for (int y = 0; y < m_cy && y < bitmap.Height(); ++y) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(src + y * srcStride);
            auto* out = reinterpret_cast<std::uint32_t*>(dst + y * dstStride);
            for (int x = 0; x < m_cx; ++x) {
                const int bx = cell * m_cx + x;
                const std::uint32_t rgb = in[bx] & 0xFFFFFF;
                const bool masked = (useKey && rgb == keyRgb) || (mask && mask->MonoBit(bx, y));
                // ARGB32 is premultiplied, so a transparent pixel must be 0 in its colour bytes
                // too.
                out[x] = masked ? 0 : (0xFF000000u | rgb);
            }
        }
        cairo_surface_mark_dirty(image.get());
        added.push_back(std::move(image));
    }
    const int first = Count();
    for (SurfacePtr& image : added) m_images.push_back(std::move(image));
    return first;
}

bool ImageListData::Remove(int index) {
    if (index == -1) {
        m_images.clear();
        return true;
    }
    if (index < 0 || index >= Count()) return false;
    // Later images move down by one, which changes the indices callers hold for them.
    m_images.erase(m_images.begin() + index);
    return true;
}

COLORREF ImageListData::SetBkColor(COLORREF color) {
    const COLORREF previous = m_bkColor;
    // CLR_NONE must bypass the masking, which would turn it into an ordinary colour.
    m_bkColor = color == CLR_NONE ? CLR_NONE : (color & 0xFFFFFF);
    return previous;
}

}  // namespace gfx
