/*
 * Turns an appearance (a scheme and an optional accent) into two sets of colours: the palette for
 * the program's own drawing and the table of system colours. For and SysColorsFor compute them
 * from built-in values and change no state. Use stores the appearance and its palette in one
 * shared state, then hands the table to SetSysColors; until it first runs, Current gives the light
 * palette. An accent replaces a few entries in the light and dark schemes, with its text colour
 * picked by contrast, while high contrast ignores it.
 */
#include "platform/gfx/ThemePalette.h"

#include "platform/gfx/SysColors.h"

#include <cmath>

namespace {

// SysColorsFor declares its result with a literal 31, and the tables below are aggregates, in
// which a missing last row would silently become 0 (black). A change of the count has to be
// carried through all of them.
static_assert(COLOR_COUNT == 31);

// A row's position is its COLOR_ index: SysColorsFor overwrites rows by constant (COLOR_HIGHLIGHT
// is row 13) and Use sends row i as colour i. Row 25 therefore has to stay, or COLOR_HOTLIGHT and
// those after it would move down by one. The same holds for the other two tables.
constexpr std::array<COLORREF, COLOR_COUNT> kLightSysColors = {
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

// Dark greys a step apart, light text on them, a darker blue than the light scheme's so white
// text on a selection still reads at 4.5:1.
constexpr std::array<COLORREF, COLOR_COUNT> kDarkSysColors = {
    RGB(0x3A, 0x3A, 0x3A),  // COLOR_SCROLLBAR
    RGB(0x00, 0x00, 0x00),  // COLOR_BACKGROUND
    RGB(0x2F, 0x4F, 0x73),  // COLOR_ACTIVECAPTION
    RGB(0x3A, 0x3A, 0x3A),  // COLOR_INACTIVECAPTION
    RGB(0x2B, 0x2B, 0x2B),  // COLOR_MENU
    RGB(0x1E, 0x1E, 0x1E),  // COLOR_WINDOW
    RGB(0x8A, 0x8A, 0x8A),  // COLOR_WINDOWFRAME
    RGB(0xF0, 0xF0, 0xF0),  // COLOR_MENUTEXT
    RGB(0xF0, 0xF0, 0xF0),  // COLOR_WINDOWTEXT
    RGB(0xF0, 0xF0, 0xF0),  // COLOR_CAPTIONTEXT
    RGB(0x4A, 0x4A, 0x4A),  // COLOR_ACTIVEBORDER
    RGB(0x33, 0x33, 0x33),  // COLOR_INACTIVEBORDER
    RGB(0x2B, 0x2B, 0x2B),  // COLOR_APPWORKSPACE
    RGB(0x1C, 0x64, 0xC8),  // COLOR_HIGHLIGHT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_HIGHLIGHTTEXT
    RGB(0x2B, 0x2B, 0x2B),  // COLOR_BTNFACE
    RGB(0x5A, 0x5A, 0x5A),  // COLOR_BTNSHADOW
    RGB(0x9A, 0x9A, 0x9A),  // COLOR_GRAYTEXT
    RGB(0xF0, 0xF0, 0xF0),  // COLOR_BTNTEXT
    RGB(0xC8, 0xC8, 0xC8),  // COLOR_INACTIVECAPTIONTEXT
    RGB(0x4A, 0x4A, 0x4A),  // COLOR_BTNHIGHLIGHT
    RGB(0x10, 0x10, 0x10),  // COLOR_3DDKSHADOW
    RGB(0x3A, 0x3A, 0x3A),  // COLOR_3DLIGHT
    RGB(0xF0, 0xF0, 0xF0),  // COLOR_INFOTEXT
    RGB(0x3A, 0x3A, 0x3A),  // COLOR_INFOBK
    RGB(0x4A, 0x4A, 0x4A),  // 25 (unused)
    RGB(0x6C, 0xA6, 0xFF),  // COLOR_HOTLIGHT
    RGB(0x3A, 0x5A, 0x80),  // COLOR_GRADIENTACTIVECAPTION
    RGB(0x40, 0x40, 0x40),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0x1C, 0x64, 0xC8),  // COLOR_MENUHILIGHT
    RGB(0x2B, 0x2B, 0x2B),  // COLOR_MENUBAR
};

// White on black with cyan selection and yellow for what the pointer is over.
constexpr std::array<COLORREF, COLOR_COUNT> kHighContrastSysColors = {
    RGB(0x00, 0x00, 0x00),  // COLOR_SCROLLBAR
    RGB(0x00, 0x00, 0x00),  // COLOR_BACKGROUND
    RGB(0x00, 0x00, 0x00),  // COLOR_ACTIVECAPTION
    RGB(0x00, 0x00, 0x00),  // COLOR_INACTIVECAPTION
    RGB(0x00, 0x00, 0x00),  // COLOR_MENU
    RGB(0x00, 0x00, 0x00),  // COLOR_WINDOW
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_WINDOWFRAME
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_MENUTEXT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_WINDOWTEXT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_CAPTIONTEXT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_ACTIVEBORDER
    RGB(0xC0, 0xC0, 0xC0),  // COLOR_INACTIVEBORDER
    RGB(0x00, 0x00, 0x00),  // COLOR_APPWORKSPACE
    RGB(0x1A, 0xEB, 0xFF),  // COLOR_HIGHLIGHT
    RGB(0x00, 0x00, 0x00),  // COLOR_HIGHLIGHTTEXT
    RGB(0x00, 0x00, 0x00),  // COLOR_BTNFACE
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_BTNSHADOW
    RGB(0xA6, 0xA6, 0xA6),  // COLOR_GRAYTEXT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_BTNTEXT
    RGB(0xC0, 0xC0, 0xC0),  // COLOR_INACTIVECAPTIONTEXT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_BTNHIGHLIGHT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_3DDKSHADOW
    RGB(0x00, 0x00, 0x00),  // COLOR_3DLIGHT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_INFOTEXT
    RGB(0x00, 0x00, 0x00),  // COLOR_INFOBK
    RGB(0xFF, 0xFF, 0xFF),  // 25 (unused)
    RGB(0xFF, 0xFF, 0x00),  // COLOR_HOTLIGHT
    RGB(0x00, 0x00, 0x00),  // COLOR_GRADIENTACTIVECAPTION
    RGB(0x00, 0x00, 0x00),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0x1A, 0xEB, 0xFF),  // COLOR_MENUHILIGHT
    RGB(0x00, 0x00, 0x00),  // COLOR_MENUBAR
};

// The three palette builders assign the same set of fields, so a field added to one needs a value
// in the others too.
ThemePalette LightPalette() {
    ThemePalette p;
    p.frame = {RGB(0x8A, 0x8A, 0x8A), RGB(0x00, 0x78, 0xD4), RGB(0x00, 0x54, 0x99), RGB(0xCC, 0xCC, 0xCC)};
    p.face = {RGB(0xFD, 0xFD, 0xFD), RGB(0xE5, 0xF1, 0xFB), RGB(0xCC, 0xE4, 0xF7), RGB(0xF5, 0xF5, 0xF5)};
    p.inactiveSelection = RGB(0xD9, 0xD9, 0xD9);
    p.gridLine = RGB(0xE3, 0xE3, 0xE3);
    p.menuHighlight = RGB(0xCC, 0xE4, 0xF7);
    p.menuHighlightText = RGB(0, 0, 0);
    p.toolTipFrame = RGB(0x76, 0x76, 0x76);
    p.shadow = RGB(0x9C, 0x9C, 0x9C);
    p.scrollTrack = RGB(0xF0, 0xF0, 0xF0);
    p.scrollArrowHot = RGB(0xDA, 0xDA, 0xDA);
    p.scrollArrowDown = RGB(0x60, 0x60, 0x60);
    p.scrollGlyph = RGB(0x60, 0x60, 0x60);
    p.scrollGlyphDisabled = RGB(0xBF, 0xBF, 0xBF);
    // The pressed arrow's background is the same 0x60 grey as the normal glyph, which would vanish
    // on it, so the glyph turns white while pressed.
    p.scrollGlyphDown = RGB(0xFF, 0xFF, 0xFF);
    p.scrollThumb = {RGB(0xC2, 0xC2, 0xC2), RGB(0xA6, 0xA6, 0xA6), RGB(0x60, 0x60, 0x60)};
    p.windowEdge = RGB(0x6E, 0x76, 0x80);
    p.captionActive = RGB(0x2F, 0x5F, 0xA8);
    p.captionInactive = RGB(0xA9, 0xB4, 0xC2);
    p.captionText = RGB(0xFF, 0xFF, 0xFF);
    return p;
}

ThemePalette DarkPalette() {
    ThemePalette p;
    // The last frame colour lies nearer the window colour than the first, as in the light palette;
    // on a dark window (0x1E) that means darker, 0x4A against 0x8A.
    p.frame = {RGB(0x8A, 0x8A, 0x8A), RGB(0x4C, 0x9A, 0xFF), RGB(0x2F, 0x7B, 0xE0), RGB(0x4A, 0x4A, 0x4A)};
    p.face = {RGB(0x3A, 0x3A, 0x3A), RGB(0x3A, 0x46, 0x55), RGB(0x2F, 0x4F, 0x73), RGB(0x30, 0x30, 0x30)};
    p.inactiveSelection = RGB(0x46, 0x46, 0x46);
    p.gridLine = RGB(0x3A, 0x3A, 0x3A);
    p.menuHighlight = RGB(0x2F, 0x4F, 0x73);
    p.menuHighlightText = RGB(0xF0, 0xF0, 0xF0);
    p.toolTipFrame = RGB(0x8A, 0x8A, 0x8A);
    p.shadow = RGB(0x10, 0x10, 0x10);
    p.scrollTrack = RGB(0x2B, 0x2B, 0x2B);
    p.scrollArrowHot = RGB(0x46, 0x46, 0x46);
    p.scrollArrowDown = RGB(0x8A, 0x8A, 0x8A);
    p.scrollGlyph = RGB(0xB0, 0xB0, 0xB0);
    p.scrollGlyphDisabled = RGB(0x5A, 0x5A, 0x5A);
    p.scrollGlyphDown = RGB(0x1E, 0x1E, 0x1E);
    p.scrollThumb = {RGB(0x5A, 0x5A, 0x5A), RGB(0x78, 0x78, 0x78), RGB(0x9A, 0x9A, 0x9A)};
    p.windowEdge = RGB(0x10, 0x10, 0x10);
    // The three caption colours repeat COLOR_ACTIVECAPTION, COLOR_INACTIVECAPTION and
    // COLOR_CAPTIONTEXT of the dark table; change them together to keep the two in step.
    p.captionActive = RGB(0x2F, 0x4F, 0x73);
    p.captionInactive = RGB(0x3A, 0x3A, 0x3A);
    p.captionText = RGB(0xF0, 0xF0, 0xF0);
    return p;
}

ThemePalette HighContrastPalette() {
    ThemePalette p;
    const COLORREF white = RGB(0xFF, 0xFF, 0xFF), black = RGB(0, 0, 0);
    const COLORREF cyan = RGB(0x1A, 0xEB, 0xFF), yellow = RGB(0xFF, 0xFF, 0x00);
    p.frame = {white, yellow, cyan, RGB(0xA6, 0xA6, 0xA6)};
    // Text stays white on every face: the hover and pressed looks are in the frame.
    p.face = {black, RGB(0x30, 0x30, 0x00), RGB(0x00, 0x38, 0x40), black};
    p.inactiveSelection = RGB(0x40, 0x40, 0x40);
    p.gridLine = RGB(0x80, 0x80, 0x80);
    p.menuHighlight = cyan;
    p.menuHighlightText = black;
    p.toolTipFrame = white;
    p.shadow = black;
    p.scrollTrack = black;
    p.scrollArrowHot = RGB(0x30, 0x30, 0x00);
    p.scrollArrowDown = cyan;
    p.scrollGlyph = white;
    p.scrollGlyphDisabled = RGB(0xA6, 0xA6, 0xA6);
    // Black because the pressed arrow behind it is cyan, where the normal white glyph would hardly
    // show.
    p.scrollGlyphDown = black;
    p.scrollThumb = {white, yellow, cyan};
    p.windowEdge = white;
    // Captions here are light with black text, the reverse of the high contrast table's white on
    // black, so a caption's background and text must both come from the same set.
    p.captionActive = cyan;
    p.captionInactive = RGB(0xC0, 0xC0, 0xC0);
    p.captionText = black;
    return p;
}

// The two members belong together: Use replaces both, and the palette is what For gives for the
// appearance.
struct State {
    Appearance appearance;
    ThemePalette palette = LightPalette();
};

// Built on the first call, so it can be used even from another file's static initialiser.
State& TheState() {
    static State state;
    return state;
}

// Undoes the sRGB curve for one channel of 0 to 255, giving 0 to 1. Channels up to 10 (10 / 255 =
// 0.039) take the straight part, the rest the power curve.
double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1; pure green alone gives 0.7152, pure blue
// only 0.0722.
double Luminance(COLORREF c) {
    return 0.2126 * Linear(GetRValue(c)) + 0.7152 * Linear(GetGValue(c)) + 0.0722 * Linear(GetBValue(c));
}

}  // namespace

// The reference stays valid, but Use assigns over what it refers to: a caller that keeps it sees
// the new colours after a switch, and one that needs the old ones has to copy them.
const ThemePalette& ThemePalette::Current() { return TheState().palette; }

const Appearance& ThemePalette::CurrentAppearance() { return TheState().appearance; }

ThemePalette ThemePalette::For(const Appearance& appearance) {
    ThemePalette p;
    switch (appearance.scheme) {
    case ColorScheme::Dark: p = DarkPalette(); break;
    // Returns before the accent is applied, since an arbitrary accent could spoil the contrast
    // this scheme is for.
    case ColorScheme::HighContrast: return HighContrastPalette();
    case ColorScheme::Light: p = LightPalette(); break;
    }
    if (appearance.accent) {
        // The desktop's accent marks what is hot and held, in a shade that keeps its text
        // readable.
        p.frame[1] = *appearance.accent;
        p.menuHighlight = *appearance.accent;
        // The accent itself is used unaltered; it is the text that adapts. Background and text are
        // replaced as a pair, because the scheme's own text colour was chosen for its own
        // highlight.
        p.menuHighlightText = TextOn(*appearance.accent);
    }
    return p;
}

std::array<COLORREF, 31> ThemePalette::SysColorsFor(const Appearance& appearance) {
    // A copy, so the accent never reaches the constant tables and a later call without one gets
    // the built-in colours back.
    std::array<COLORREF, COLOR_COUNT> table = kLightSysColors;
    switch (appearance.scheme) {
    case ColorScheme::Dark: table = kDarkSysColors; break;
    case ColorScheme::HighContrast: return kHighContrastSysColors;
    case ColorScheme::Light: break;
    }
    if (appearance.accent) {
        table[COLOR_HIGHLIGHT] = *appearance.accent;
        table[COLOR_MENUHILIGHT] = *appearance.accent;
        // One text colour serves the selection, and it suits the menu highlight as well, since
        // both rows hold the same accent.
        table[COLOR_HIGHLIGHTTEXT] = TextOn(*appearance.accent);
    }
    return table;
}

void ThemePalette::Use(const Appearance& appearance) {
    State& s = TheState();
    s.appearance = appearance;
    // Stored before SetSysColors is called, so code that runs during that call and reads Current
    // already gets the new palette. Both sets are computed afresh, so nothing of an earlier accent
    // remains.
    s.palette = For(appearance);
    const std::array<COLORREF, COLOR_COUNT> table = SysColorsFor(appearance);
    std::array<int, COLOR_COUNT> indices{};
    // SetSysColors takes a list of indices with a parallel list of colours; the table is already
    // in index order, so the list is simply 0 to 30.
    for (int i = 0; i < COLOR_COUNT; ++i) indices[static_cast<std::size_t>(i)] = i;
    SetSysColors(COLOR_COUNT, indices.data(), table.data());
}

// White wins a tie. The switch comes at a luminance of about 0.179: RGB(0, 120, 215) has about
// 0.183, giving 4.50 against white and 4.67 against black, so its text is black.
COLORREF ThemePalette::TextOn(COLORREF background) {
    const COLORREF white = RGB(0xFF, 0xFF, 0xFF), black = RGB(0, 0, 0);
    return Contrast(background, white) >= Contrast(background, black) ? white : black;
}

// The order of the arguments does not matter, as the lighter colour always goes on top. Results
// run from 1 for equal colours to 21 for black and white (1.05 / 0.05); the 0.05 also keeps black
// from dividing by zero.
double ThemePalette::Contrast(COLORREF a, COLORREF b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
