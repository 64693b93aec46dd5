/*
 * Paints the glyph into small memory DCs and keeps them in a process-wide list, which Get searches
 * before it makes a new one. A picture joins the list only when finished, so a failure leaves
 * nothing behind. The list owns the DC it returns, which lasts until its entry is dropped.
 */
#include "styles/MenuButtonGlyphImage.h"

#include "styles/MenuButtonGlyphBrush.h"

#include <list>
#include <memory>

namespace {

struct Image {
    COLORREF glyph = 0;
    COLORREF key = 0;
    CDC dc;
    CBitmap bitmap;
    CBitmap* previous = nullptr;
    // Members go in reverse order, the bitmap before the DC, and a bitmap must not be deleted
    // while selected, so the earlier one is put back first.
    ~Image() {
        if (previous) dc.SelectObject(previous);
    }
};

// Most recently used first; released when the program ends.
std::list<std::unique_ptr<Image>>& Images() {
    static std::list<std::unique_ptr<Image>> images;
    return images;
}

} // namespace

CDC* MenuButtonGlyphImage::Get(COLORREF glyph, COLORREF key) {
    auto& images = Images();
    for (auto it = images.begin(); it != images.end(); ++it)
        if ((*it)->glyph == glyph && (*it)->key == key) {
            // Relinks the entry without moving the image, so DC pointers already handed out stay
            // valid.
            images.splice(images.begin(), images, it);
            return &images.front()->dc;
        }
    CBrush* brush = MenuButtonGlyphBrush::Get();
    if (!brush)
        return nullptr;
    auto image = std::make_unique<Image>();
    image->glyph = glyph;
    image->key = key;
    constexpr int w = MenuButtonGlyphBrush::Width, h = MenuButtonGlyphBrush::Height;
    if (!image->dc.CreateCompatibleDC(nullptr) || !image->bitmap.CreateCompatibleBitmap(&image->dc, w, h))
        return nullptr;
    image->previous = image->dc.SelectObject(&image->bitmap);
    const RECT whole{0, 0, w, h};
    // The key colour doubles as the background colour the pattern paints its 1 bits in.
    image->dc.FillSolidRect(&whole, key);
    image->dc.SetTextColor(glyph);
    image->dc.SetBrushOrg(0, 0);
    image->dc.FillRect(&whole, brush);
    images.push_front(std::move(image));
    if (images.size() > static_cast<std::size_t>(Capacity))
        images.pop_back();
    return &images.front()->dc;
}
