// Style 5 in every colour scheme: text readable on every background it paints, hover and
// pressed looks that show, read from the pixels it paints.

#include "styles/PelmoraTabCtrlCustom5.h"
#include "styles/StylePane.h"

#include "platform/gfx/SysColors.h"
#include "platform/gfx/ThemePalette.h"

#include <gtest/gtest.h>

#include <string>

using styletest::Canvas;
using styletest::Pane;
using Item = PelmoraTabCtrl::Item;
using Background = PelmoraTabCtrlCustom5::Background;

namespace {

// Puts a scheme in force for one scope. The colours are shared by the whole process, so the
// destructor has to reset them or later tests would paint in this scheme. It keeps no record of an
// earlier scheme, so guards should follow one another and not nest.
struct SchemeGuard {
    explicit SchemeGuard(const Appearance& a) { ThemePalette::Use(a); }
    ~SchemeGuard() { ResetSysColors(); }
};

struct SchemeCase {
    const char* name;
    Appearance appearance;
    double text;  // the least contrast of text on its background
};

// Each row pairs a scheme with an optional accent colour; the accented rows check that text stays
// readable on colours the scheme did not choose itself.
const SchemeCase kSchemes[] = {
    {"light", {ColorScheme::Light, std::nullopt}, 4.5},
    {"dark", {ColorScheme::Dark, std::nullopt}, 4.5},
    {"high contrast", {ColorScheme::HighContrast, std::nullopt}, 7.0},
    {"dark, a yellow accent", {ColorScheme::Dark, RGB(0xF6, 0xD3, 0x2D)}, 4.5},
    {"light, a dark blue accent", {ColorScheme::Light, RGB(0x1A, 0x3A, 0x6B)}, 4.5},
    {"light, an orange accent", {ColorScheme::Light, RGB(0xFF, 0x78, 0x00)}, 4.5},
};

// The text colour as painted: of the pixels of `r`, the one farthest from `background`.
COLORREF TextPixel(const Canvas& canvas, const RECT& r, COLORREF background) {
    COLORREF best = background;
    // A colour against itself has a ratio of 1, the lowest there is. If no text was painted, the
    // background comes back and the caller's contrast check fails.
    double most = 1.0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            // Smoothed glyph edges are blends of text and background, so the pixel with the most
            // contrast is the one nearest to the pure text colour.
            const double c = ThemePalette::Contrast(canvas.At(x, y), background);
            if (c > most) {
                most = c;
                best = canvas.At(x, y);
            }
        }
    return best;
}

struct Look {
    const char* name;
    bool selected, hover, pushed, disabled;
    Background background;
};

// Holding the button down also sets hover, as the pointer is still on the stripe. A disabled
// stripe still takes the Hot background under the mouse, so its text has to read there too.
const Look kLooks[] = {
    {"normal", false, false, false, false, Background::Face},
    {"under the mouse", false, true, false, false, Background::Hot},
    {"held down", false, true, true, false, Background::Held},
    {"selected", true, false, false, false, Background::Selected},
    {"selected, under the mouse", true, true, false, false, Background::SelectedHot},
    {"disabled", false, false, false, true, Background::Face},
    {"disabled, under the mouse", false, true, false, true, Background::Hot},
};

TEST(DesktopStyle, TextReadsOnEveryBackgroundInEveryScheme) {
    PelmoraTabCtrlCustom5 style;
    for (const SchemeCase& s : kSchemes) {
        // Must come before the painting and the ColorOf calls, which take no scheme and so depend
        // on the one in force.
        SchemeGuard scheme(s.appearance);
        for (const Look& l : kLooks) {
            const std::string what = std::string(s.name) + ", " + l.name;
            // A new pane for each look keeps selection, hover and pushed state from leaking into
            // the next.
            Pane pane;
            // Large letters have strokes wide enough to hold unblended pixels, which TextPixel
            // relies on.
            pane.SetFonts(-40);
            Item* stripe = pane.AddStripe("HHHH", -1, -1, {0, 0, 200, 60});
            Item* other = pane.AddStripe("other", -1, -1, {0, 60, 200, 120});
            stripe->disabled = l.disabled;
            // One of the two stripes is selected in every look; the other lies below the canvas
            // and is not drawn.
            pane.SetSelected(l.selected ? stripe : other);
            pane.SetHover(l.hover ? stripe : nullptr);
            pane.SetPushed(l.pushed ? stripe : nullptr);
            Canvas canvas(200, 60);
            // DrawStripe is called directly here, so the test selects the stripe's font into the
            // canvas itself.
            canvas.dc()->SelectObject(pane.ctrl.GetStripeFont());
            style.DrawStripe(&pane.ctrl, canvas.dc(), stripe, false);

            const COLORREF background = PelmoraTabCtrlCustom5::ColorOf(l.background);
            EXPECT_EQ(canvas.At(100, 3), background) << what;
            // The inset of 4 leaves out the border, where a high contrast hover frame would
            // otherwise be taken for text.
            const COLORREF text = TextPixel(canvas, {4, 4, 196, 56}, background);
            // Disabled text needs only 3.0 in every scheme, even in high contrast, where other
            // text needs 7.0.
            const double least = l.disabled ? 3.0 : s.text;
            EXPECT_GE(ThemePalette::Contrast(text, background), least) << what;
        }
        // Every look shows: no two backgrounds alike.
        const Background all[] = {Background::Face, Background::Hot, Background::Held, Background::Selected,
                                  Background::SelectedHot};
        for (Background a : all)
            for (Background b : all)
                if (a != b) {
                    // This asks only that the colours differ, not by how much.
                    EXPECT_NE(PelmoraTabCtrlCustom5::ColorOf(a), PelmoraTabCtrlCustom5::ColorOf(b)) << s.name;
                }
    }
}

TEST(DesktopStyle, HighContrastFramesWhatThePointerIsOn) {
    SchemeGuard scheme({ColorScheme::HighContrast, std::nullopt});
    PelmoraTabCtrlCustom5 style;
    Pane pane;
    // Empty labels leave no glyph pixels that could be mistaken for the frame.
    Item* stripe = pane.AddStripe("", -1, -1, {0, 0, 100, 30});
    Item* other = pane.AddStripe("", -1, -1, {0, 30, 100, 60});
    pane.SetSelected(other);
    Canvas canvas(100, 30);
    style.DrawStripe(&pane.ctrl, canvas.dc(), stripe, false);
    EXPECT_TRUE(canvas.None({0, 0, 100, 30}, ::GetSysColor(COLOR_HOTLIGHT))) << "no frame away from the mouse";
    pane.SetHover(stripe);
    style.DrawStripe(&pane.ctrl, canvas.dc(), stripe, false);
    EXPECT_TRUE(canvas.All({0, 0, 100, 1}, ::GetSysColor(COLOR_HOTLIGHT)));
    EXPECT_TRUE(canvas.All({0, 0, 1, 30}, ::GetSysColor(COLOR_HOTLIGHT)));
}

TEST(DesktopStyle, FollowsASchemeChangeAtTheNextPaint) {
    // One style object, pane and canvas serve all three paints, so a colour kept from an earlier
    // paint would show up as a failure.
    PelmoraTabCtrlCustom5 style;
    Pane pane;
    Item* stripe = pane.AddStripe("", -1, -1, {0, 0, 100, 30});
    Item* other = pane.AddStripe("", -1, -1, {0, 30, 100, 60});
    pane.SetSelected(other);
    Canvas canvas(100, 30);
    style.DrawStripe(&pane.ctrl, canvas.dc(), stripe, false);
    // With no label, the centre pixel is plain background. It records the colours in force without
    // a guard, so it relies on earlier guards having reset them.
    const COLORREF light = canvas.At(50, 15);
    {
        SchemeGuard dark({ColorScheme::Dark, std::nullopt});
        style.DrawStripe(&pane.ctrl, canvas.dc(), stripe, false);
        EXPECT_EQ(canvas.At(50, 15), ::GetSysColor(COLOR_BTNFACE));
        EXPECT_NE(canvas.At(50, 15), light);
    }
    // The guard's scope has ended and the colours are reset, so this paint must bring the first
    // colour back.
    style.DrawStripe(&pane.ctrl, canvas.dc(), stripe, false);
    EXPECT_EQ(canvas.At(50, 15), light);
}

}  // namespace
