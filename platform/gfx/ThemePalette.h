#pragma once
// The colours of everything the platform draws itself (standard controls, menus, tooltips,
// scroll bars, and the frames and captions drawn where no window manager does), and the
// system colours GetSysColor hands out, for each colour scheme. The light scheme is the
// default; Use switches every one of them at once (windows are told with WM_SYSCOLORCHANGE
// by whoever calls it).

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"
#include "platform/gfx/Appearance.h"

#include <array>

class PELMORA_API ThemePalette {
public:
    // Standard controls; indexed by look: normal, hover, pressed, disabled.
    std::array<COLORREF, 4> frame{};
    std::array<COLORREF, 4> face{};
    COLORREF inactiveSelection = 0;
    COLORREF gridLine = 0;
    COLORREF menuHighlight = 0;
    COLORREF menuHighlightText = 0;
    COLORREF toolTipFrame = 0;
    COLORREF shadow = 0;
    // Scroll bars: the track, the arrows' faces when hot and held, their glyphs (normal,
    // disabled, held), the thumb (normal, hot, held).
    COLORREF scrollTrack = 0;
    COLORREF scrollArrowHot = 0;
    COLORREF scrollArrowDown = 0;
    COLORREF scrollGlyph = 0;
    COLORREF scrollGlyphDisabled = 0;
    COLORREF scrollGlyphDown = 0;
    std::array<COLORREF, 3> scrollThumb{};
    // Frames and captions the window system draws itself.
    COLORREF windowEdge = 0;
    COLORREF captionActive = 0;
    COLORREF captionInactive = 0;
    COLORREF captionText = 0;

    static const ThemePalette& Current();
    static const Appearance& CurrentAppearance();
    // Switches the palette and the system colours to `appearance`'s.
    static void Use(const Appearance& appearance);

    static ThemePalette For(const Appearance& appearance);
    static std::array<COLORREF, 31> SysColorsFor(const Appearance& appearance);
    // What reads best on `background`: black or white text, whichever contrasts more.
    static COLORREF TextOn(COLORREF background);
    // The contrast ratio of two colours as the accessibility guidelines define it (1 to 21).
    static double Contrast(COLORREF a, COLORREF b);
};
