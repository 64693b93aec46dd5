/*
 * Keeps one table of system colours, filled from the default palette on first use, and hands out
 * brushes that follow it. SetSysColors writes only the table; GetSysColorBrush notices a changed
 * colour at the next request.
 */
#include "platform/gfx/SysColors.h"

#include "platform/gfx/BrushData.h"
#include "platform/gfx/GdiHandleTable.h"
#include "platform/gfx/ThemePalette.h"

#include <array>

namespace {

std::array<COLORREF, COLOR_COUNT>& Table() {
    static std::array<COLORREF, COLOR_COUNT> table = ThemePalette::SysColorsFor(Appearance{});
    return table;
}

bool Valid(int index) { return index >= 0 && index < COLOR_COUNT; }

}  // namespace

COLORREF GetSysColor(int index) { return Valid(index) ? Table()[static_cast<std::size_t>(index)] : 0; }

HBRUSH GetSysColorBrush(int index) {
    if (!Valid(index)) return nullptr;
    // One system-owned brush per index and colour value, made when first asked for.
    struct Cached {
        COLORREF color = CLR_INVALID;
        HBRUSH brush = nullptr;
    };
    static std::array<Cached, COLOR_COUNT> brushes;
    Cached& c = brushes[static_cast<std::size_t>(index)];
    const COLORREF color = GetSysColor(index);
    // Only the latest brush is kept per index, so going back to an earlier colour makes another
    // one.
    if (!c.brush || c.color != color) {
        c.brush = gfx::GdiHandleTable::Instance().Add(gfx::BrushData::Solid(color), gfx::Ownership::Stock);
        c.color = color;
    }
    return c.brush;
}

BOOL SetSysColors(int count, const int* indices, const COLORREF* values) {
    if (count < 0 || (count > 0 && (!indices || !values))) return FALSE;
    // Bad indices are skipped and the call still succeeds; the mask drops the top byte, so
    // 0xFF123456 is stored as 0x123456.
    for (int i = 0; i < count; ++i)
        if (Valid(indices[i])) Table()[static_cast<std::size_t>(indices[i])] = values[i] & 0xFFFFFF;
    return TRUE;
}

void ResetSysColors() { ThemePalette::Use(Appearance{}); }
