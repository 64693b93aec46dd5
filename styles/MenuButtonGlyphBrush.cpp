#include "styles/MenuButtonGlyphBrush.h"

#include "platform/gfx/CBitmap.h"

namespace {

// Rows of the glyph, most significant bit leftmost, 0 = glyph pixel, each row padded to 16 bits.
constexpr BYTE GlyphBits[MenuButtonGlyphBrush::Height * 2] = {
    0x33, 0x00, 0x99, 0x00, 0xCC, 0x00, 0x99, 0x00, 0x33, 0x00, 0xFF, 0x00, 0xFF,
    0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xC1, 0x00, 0xE3, 0x00, 0xF7, 0x00,
};

// One brush for the whole process; its destructor releases it when the program ends.
CBrush& Brush() {
    static CBrush brush;
    return brush;
}

} // namespace

CBrush* MenuButtonGlyphBrush::Get() {
    CBrush& brush = Brush();
    if (brush.GetSafeHandle())
        return &brush;
    // The brush keeps its own copy of the pattern, so the bitmap goes at the end of this call.
    CBitmap bits;
    if (!bits.CreateBitmap(Width, Height, 1, 1, GlyphBits))
        return nullptr;
    if (!brush.CreatePatternBrush(&bits))
        return nullptr;
    return &brush;
}

bool MenuButtonGlyphBrush::Exists() {
    return Brush().GetSafeHandle() != nullptr;
}
