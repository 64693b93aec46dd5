/*
 * Keeps the system colours in one mutable table that starts as a copy of the defaults, and hands
 * out brushes made from it. SetSysColors and ResetSysColors only touch the table; GetSysColorBrush
 * compares its cached colour with the table on each call, so brushes catch up with a change when
 * next asked for.
 */
#include "platform/gfx/SysColors.h"

#include "platform/gfx/BrushData.h"
#include "platform/gfx/GdiHandleTable.h"

#include <array>

namespace {

// The position is the colour index, so the order matters and the unused entry 25 has to stay to
// keep COLOR_HOTLIGHT and those after it in place.
constexpr std::array<COLORREF, COLOR_COUNT> kDefaults = {
    RGB(200, 200, 200),  // COLOR_SCROLLBAR
    RGB(0, 0, 0),        // COLOR_BACKGROUND
    RGB(153, 180, 209),  // COLOR_ACTIVECAPTION
    RGB(191, 205, 219),  // COLOR_INACTIVECAPTION
    RGB(240, 240, 240),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(100, 100, 100),  // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(0, 0, 0),        // COLOR_CAPTIONTEXT
    RGB(180, 180, 180),  // COLOR_ACTIVEBORDER
    RGB(244, 247, 252),  // COLOR_INACTIVEBORDER
    RGB(171, 171, 171),  // COLOR_APPWORKSPACE
    RGB(0, 120, 215),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240),  // COLOR_BTNFACE
    RGB(160, 160, 160),  // COLOR_BTNSHADOW
    RGB(109, 109, 109),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(105, 105, 105),  // COLOR_3DDKSHADOW
    RGB(227, 227, 227),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(180, 180, 180),  // 25 (unused)
    RGB(0, 102, 204),    // COLOR_HOTLIGHT
    RGB(185, 209, 234),  // COLOR_GRADIENTACTIVECAPTION
    RGB(215, 228, 242),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 120, 215),    // COLOR_MENUHILIGHT
    RGB(240, 240, 240),  // COLOR_MENUBAR
};

std::array<COLORREF, COLOR_COUNT>& Table() {
    static std::array<COLORREF, COLOR_COUNT> table = kDefaults;
    return table;
}

bool Valid(int index) { return index >= 0 && index < COLOR_COUNT; }

}  // namespace

// An index out of range gives 0, which a caller cannot tell from black.
COLORREF GetSysColor(int index) { return Valid(index) ? Table()[static_cast<std::size_t>(index)] : 0; }

HBRUSH GetSysColorBrush(int index) {
    if (!Valid(index)) return nullptr;
    // One system-owned brush per index and colour value, made when first asked for.
    struct Cached {
        // A table colour has its high byte clear, so this start value matches none of them.
        COLORREF color = CLR_INVALID;
        HBRUSH brush = nullptr;
    };
    static std::array<Cached, COLOR_COUNT> brushes;
    Cached& c = brushes[static_cast<std::size_t>(index)];
    const COLORREF color = GetSysColor(index);
    if (!c.brush || c.color != color) {
        c.brush = gfx::GdiHandleTable::Instance().Add(gfx::BrushData::Solid(color), gfx::Ownership::Stock);
        c.color = color;
    }
    return c.brush;
}

BOOL SetSysColors(int count, const int* indices, const COLORREF* values) {
    // A count of zero succeeds even with null arrays.
    if (count < 0 || (count > 0 && (!indices || !values))) return FALSE;
    // Invalid indices are skipped while the rest still apply and the call returns TRUE. If an
    // index appears twice, the later value wins.
    for (int i = 0; i < count; ++i)
        if (Valid(indices[i])) Table()[static_cast<std::size_t>(indices[i])] = values[i] & 0xFFFFFF;
    return TRUE;
}

void ResetSysColors() { Table() = kDefaults; }
