/*
 * Renders the menu-button glyph into small memory DCs and hands them out from a process-wide list
 * ordered by last use. A hit moves its entry to the front; a miss builds one from the pattern
 * brush, or for a mirrored glyph from the plain entry, which is fetched first. A returned DC stays
 * owned by the list and is usable only until its entry is dropped.
 */
#include "styles/MenuButtonGlyphImage.h"

#include "styles/MenuButtonGlyphBrush.h"

#include <list>
#include <memory>

namespace {

struct Image {
    COLORREF glyph = 0;
    COLORREF key = 0;
    bool mirrored = false;
    CDC dc;
    CBitmap bitmap;
    CBitmap* previous = nullptr;
    // The body runs before the members are destroyed, so the bitmap is out of the DC by the time
    // it is deleted.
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

CDC* MenuButtonGlyphImage::Get(COLORREF glyph, COLORREF key, bool mirrored) {
    auto& images = Images();
    for (auto it = images.begin(); it != images.end(); ++it)
        if ((*it)->glyph == glyph && (*it)->key == key && (*it)->mirrored == mirrored) {
            images.splice(images.begin(), images, it);
            return &images.front()->dc;
        }
    CBrush* brush = MenuButtonGlyphBrush::Get();
    if (!brush)
        return nullptr;
    constexpr int w = MenuButtonGlyphBrush::Width, h = MenuButtonGlyphBrush::Height;
    // The mirrored glyph is the plain one's columns in reverse order.
    CDC* plain = mirrored ? Get(glyph, key, false) : nullptr;
    if (mirrored && !plain)
        return nullptr;
    auto image = std::make_unique<Image>();
    image->glyph = glyph;
    image->key = key;
    image->mirrored = mirrored;
    if (!image->dc.CreateCompatibleDC(nullptr) || !image->bitmap.CreateCompatibleBitmap(&image->dc, w, h))
        return nullptr;
    image->previous = image->dc.SelectObject(&image->bitmap);
    if (plain) {
        // Column 0 lands in column 7, column 1 in column 6, and so on.
        for (int x = 0; x < w; ++x)
            image->dc.BitBlt(w - 1 - x, 0, 1, h, plain, x, 0, SRCCOPY);
    } else {
        const RECT whole{0, 0, w, h};
        // The key colour doubles as the background colour the pattern paints its 1 bits in.
        image->dc.FillSolidRect(&whole, key);
        image->dc.SetTextColor(glyph);
        image->dc.SetBrushOrg(0, 0);
        image->dc.FillRect(&whole, brush);
    }
    images.push_front(std::move(image));
    if (images.size() > static_cast<std::size_t>(Capacity))
        images.pop_back();
    return &images.front()->dc;
}
