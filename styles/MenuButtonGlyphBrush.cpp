#include "styles/MenuButtonGlyphBrush.h"

#include "platform/gfx/CBitmap.h"

#include <cstdlib>
#include <memory>
#include <new>

namespace {

// Rows of the glyph, most significant bit leftmost, 0 = glyph pixel, each row padded to 16 bits.
constexpr BYTE GlyphBits[MenuButtonGlyphBrush::Height * 2] = {
    0x33, 0x00, 0x99, 0x00, 0xCC, 0x00, 0x99, 0x00, 0x33, 0x00, 0xFF, 0x00, 0xFF,
    0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xC1, 0x00, 0xE3, 0x00, 0xF7, 0x00,
};

std::unique_ptr<CBrush>& Brush() {
    static std::unique_ptr<CBrush> brush;
    return brush;
}

}  // namespace

CBrush* MenuButtonGlyphBrush::Get() {
    std::unique_ptr<CBrush>& brush = Brush();
    if (brush) return brush.get();
    CBitmap bits;
    if (!bits.CreateBitmap(Width, Height, 1, 1, GlyphBits)) return nullptr;
    auto created = std::unique_ptr<CBrush>(new (std::nothrow) CBrush);
    if (!created || !created->CreatePatternBrush(&bits)) return nullptr;
    // Registered after the drawing layer made its first objects, so the brush goes before they do.
    static const bool registered = std::atexit(ReleaseAtExit) == 0;
    (void)registered;
    brush = std::move(created);
    return brush.get();
}

bool MenuButtonGlyphBrush::Exists() { return Brush() != nullptr; }

void MenuButtonGlyphBrush::ReleaseAtExit() { Brush().reset(); }
