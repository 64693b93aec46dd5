// The frame of the control as each style paints it: backgrounds, border, caption, windows area,
// splitter, button bar and the menu button with its glyph.

#include "styles/MenuButtonGlyphBrush.h"
#include "styles/PelmoraTabCtrlCustom1.h"
#include "styles/PelmoraTabCtrlCustom2.h"
#include "styles/PelmoraTabCtrlCustom3.h"
#include "styles/PelmoraTabCtrlCustom4.h"
#include "styles/StylePane.h"

#include "platform/gfx/SysColors.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using styletest::Canvas;
using styletest::Pane;
using styletest::Untouched;
using State = PelmoraTabCtrlCustom1::ElementState;

namespace {

// Paints the parts of the control's frame through four style objects onto small canvases and
// compares the resulting pixels with expected colours. A Pane holds the control and its mouse
// state, a style paints from that state, and a Canvas is read back afterwards. Pixels that still
// hold Untouched show where nothing was painted, so the tests can check extent as well as colour.
// The expected backgrounds of the four styles sit in one table, which the shared tests walk. Style
// 1 takes its colours from the system palette, so its expectations are computed at run time
// instead of being written as constants.
COLORREF Style1Normal() {
    return ::GetSysColor(COLOR_BTNFACE);
}
// Differs from the strong colour only in the first mix, 22 instead of 55. The order of the two
// mixes matters: window and highlight are blended first, and the button shadow is then mixed into
// that result.
COLORREF Style1Highlight() {
    return PelmoraTabCtrlCustom1::MixColors(
        PelmoraTabCtrlCustom1::MixColors(::GetSysColor(COLOR_WINDOW),
                                         ::GetSysColor(COLOR_HIGHLIGHT), 22),
        ::GetSysColor(COLOR_BTNSHADOW), 20);
}
COLORREF Style1Strong() {
    return PelmoraTabCtrlCustom1::MixColors(
        PelmoraTabCtrlCustom1::MixColors(::GetSysColor(COLOR_WINDOW),
                                         ::GetSysColor(COLOR_HIGHLIGHT), 55),
        ::GetSysColor(COLOR_BTNSHADOW), 20);
}

// One row per style: the end colours of its background in the three looks. A flat background
// repeats the same colour as top and bottom, so a single blend check serves both flat and gradient
// styles. The style pointer does not own its object.
struct Looks {
    const char* name;
    PelmoraTabCtrlCustom1* style;
    COLORREF normalTop, normalBottom;
    COLORREF lightTop, lightBottom;
    COLORREF strongTop, strongBottom;
};

// These objects live for the whole test program, so the pointers handed out by AllLooks stay
// valid. Several tests share them, so anything that varies between cases is set on the pane and
// not on the style.
PelmoraTabCtrlCustom1 style1;
PelmoraTabCtrlCustom2 style2;
PelmoraTabCtrlCustom3 style3;
PelmoraTabCtrlCustom4 style4;

// Builds the table anew on each call, so the system colours of style 1 are read when a test runs.
// Only style 3 has different top and bottom colours.
std::vector<Looks> AllLooks() {
    return {
        {"style 1", &style1, Style1Normal(), Style1Normal(), Style1Highlight(), Style1Highlight(),
         Style1Strong(), Style1Strong()},
        {"style 2", &style2, RGB(240, 240, 240), RGB(240, 240, 240), RGB(255, 226, 155),
         RGB(255, 226, 155), RGB(255, 207, 123), RGB(255, 207, 123)},
        {"style 3", &style3, RGB(255, 255, 255), RGB(213, 209, 201), RGB(248, 230, 182),
         RGB(241, 189, 111), RGB(247, 227, 171), RGB(225, 142, 24)},
        {"style 4", &style4, RGB(54, 78, 111), RGB(54, 78, 111), RGB(91, 113, 153),
         RGB(91, 113, 153), RGB(77, 96, 130), RGB(77, 96, 130)},
    };
}

// Each row uniform; the first and last rows carry the end colours; every channel moves
// monotonically.
void ExpectVerticalBlend(const Canvas& canvas, const RECT& r, COLORREF top, COLORREF bottom,
                         const std::string& what) {
    // The rectangle must not be empty: the bottom edge is exclusive, so the last painted row is
    // r.bottom - 1.
    EXPECT_EQ(canvas.At(r.left, r.top), top) << what;
    EXPECT_EQ(canvas.At(r.left, r.bottom - 1), bottom) << what;
    for (int y = r.top; y < r.bottom; ++y) {
        const COLORREF row = canvas.At(r.left, y);
        EXPECT_TRUE(canvas.All({r.left, y, r.right, y + 1}, row)) << what << " row " << y;
        if (y == r.top)
            continue;
        const COLORREF above = canvas.At(r.left, y - 1);
        // Accepts the end values themselves and works in either direction. In style 3's normal
        // look red falls from 255 to 213; if the row above has 230, this row must lie within 213
        // to 230. For a flat background both limits are equal, so every row must match exactly.
        const auto between = [](int a, int b, int v) {
            return (a <= v && v <= b) || (b <= v && v <= a);
        };
        EXPECT_TRUE(between(GetRValue(above), GetRValue(bottom), GetRValue(row)))
            << what << " row " << y;
        EXPECT_TRUE(between(GetGValue(above), GetGValue(bottom), GetGValue(row)))
            << what << " row " << y;
        EXPECT_TRUE(between(GetBValue(above), GetBValue(bottom), GetBValue(row)))
            << what << " row " << y;
    }
}

TEST(StyleFrame, BackgroundOfEveryStyleInEachLook) {
    Pane pane;
    // The rectangle is 7 wide and 11 high and keeps clear of all four canvas edges, so paint that
    // spills over on any side becomes visible.
    const RECT r{2, 1, 9, 12};
    // The first flag alone selects the light look; the strong look needs the first and second
    // together. The order of the rows must match the tops and bottoms arrays below, which are read
    // with the same index.
    const std::pair<const char*, State> states[] = {
        {"normal", {false, false, false}},
        {"highlight", {true, false, false}},
        {"strong highlight", {true, true, false}},
    };
    for (const Looks& looks : AllLooks()) {
        const COLORREF tops[] = {looks.normalTop, looks.lightTop, looks.strongTop};
        const COLORREF bottoms[] = {looks.normalBottom, looks.lightBottom, looks.strongBottom};
        for (int i = 0; i < 3; ++i) {
            Canvas canvas(12, 14);
            looks.style->DrawBackground(&pane.ctrl, canvas.dc(), &states[i].second, &r);
            const std::string what = std::string(looks.name) + " " + states[i].first;
            ExpectVerticalBlend(canvas, r, tops[i], bottoms[i], what);
            // 168 canvas pixels less the 77 of the rectangle leave exactly 91 that must still be
            // untouched.
            EXPECT_EQ(canvas.Count({0, 0, 12, 14}, Untouched), 12 * 14 - 7 * 11) << what;
        }
    }
}

TEST(StyleFrame, BorderIsAOnePixelFrameInTheBorderColour) {
    Pane pane;
    for (const Looks& looks : AllLooks()) {
        Canvas canvas(10, 8);
        const RECT client{0, 0, 10, 8};
        looks.style->DrawBorder(&pane.ctrl, canvas.dc(), &client);
        // The colour is asked from the style, so this test fixes the geometry of the border and
        // not its colour value.
        const COLORREF c = looks.style->GetBorderColor();
        EXPECT_TRUE(canvas.All({0, 0, 10, 1}, c)) << looks.name;
        EXPECT_TRUE(canvas.All({0, 7, 10, 8}, c)) << looks.name;
        EXPECT_TRUE(canvas.All({0, 0, 1, 8}, c)) << looks.name;
        EXPECT_TRUE(canvas.All({9, 0, 10, 8}, c)) << looks.name;
        // The 8 x 6 interior must stay as it was: the border is drawn as a frame and does not
        // fill.
        EXPECT_TRUE(canvas.All({1, 1, 9, 7}, Untouched)) << looks.name;
    }
}

TEST(StyleFrame, CaptionShowsTheSelectedTextInsideItsMargins) {
    for (const Looks& looks : AllLooks()) {
        // A fresh pane for each style is needed because the first half of the test relies on there
        // being no selected item.
        Pane pane;
        pane.SetFonts();
        const RECT caption{0, 0, 120, 21};
        {
            Canvas canvas(120, 21);
            looks.style->DrawCaption(&pane.ctrl, canvas.dc(), &caption);
            EXPECT_TRUE(canvas.All(caption, looks.style->GetCaptionColor()))
                << looks.name << " no selection";
        }
        pane.AddStripe("Calendar of the whole department");
        // The added stripe has to become the selection by itself; without one the caption would
        // show no text and the checks below would mean nothing.
        ASSERT_NE(pane.ctrl.GetSelected(), nullptr);
        Canvas canvas(120, 21);
        canvas.dc()->SelectObject(pane.ctrl.GetCaptionFont());
        looks.style->DrawCaption(&pane.ctrl, canvas.dc(), &caption);
        const COLORREF fill = looks.style->GetCaptionColor();
        // The text stays between the indent and the right margin, on one line, cut at its end.
        EXPECT_TRUE(canvas.All({0, 0, 7, 21}, fill)) << looks.name;
        EXPECT_TRUE(canvas.All({118, 0, 120, 21}, fill)) << looks.name;
        EXPECT_TRUE(canvas.AnyOther({7, 0, 118, 21}, fill)) << looks.name;
        // Some fill colour must remain in the last columns before the margin, so a solid block
        // there would fail.
        EXPECT_GT(canvas.Count({100, 0, 118, 21}, fill), 0) << looks.name;
    }
}

TEST(StyleFrame, WindowsAreaAndButtonBarFills) {
    Pane pane;
    PelmoraTabCtrl::Item* item = pane.AddButton("Mail");
    // The bar ignores the mouse and the selection entirely.
    pane.SetHover(item);
    pane.SetPushed(PelmoraTabCtrl::HitMenuButton);
    for (const Looks& looks : AllLooks()) {
        // One canvas holds both parts: the windows area in rows 0 to 9 and the button bar in rows
        // 10 to 21, so either one painting into the other is noticed.
        Canvas canvas(16, 22);
        const RECT area{0, 0, 16, 10};
        const RECT bar{0, 10, 16, 22};
        looks.style->DrawWindowsArea(&pane.ctrl, canvas.dc(), &area);
        looks.style->DrawButtonBar(&pane.ctrl, canvas.dc(), &bar);
        EXPECT_TRUE(canvas.All(area, looks.style->GetWindowsAreaColor())) << looks.name;
        ExpectVerticalBlend(canvas, bar, looks.normalTop, looks.normalBottom, looks.name);
    }
}

// Style 1 (and 2 and 4, which only recolour it): fill, six dots while active, two edge lines.
TEST(StyleFrame, SplitterFillDotsAndEdgeLines) {
    // Style 3 is left out because it paints a gradient and a different dot pattern, which has its
    // own test.
    PelmoraTabCtrlCustom1* flat[] = {&style1, &style2, &style4};
    for (PelmoraTabCtrlCustom1* style : flat) {
        for (bool active : {true, false}) {
            Pane pane;
            pane.ctrl.SetActiveSplitter(active);
            Canvas canvas(44, 8);
            // The centre follows from the edges: (1 + 43) / 2 = 22 and (1 + 7) / 2 = 4. The offset
            // of 1 shows that the dots follow the rectangle and not the canvas origin.
            const RECT r{1, 1, 43, 7}; // 6 high; cx = 22, cy = 4
            style->DrawSplitter(&pane.ctrl, canvas.dc(), &r);
            const COLORREF line = style->GetSeparatorColor();
            const COLORREF dots = style->GetSplitterDotsColor();
            EXPECT_TRUE(canvas.All({1, 1, 43, 2}, line));
            EXPECT_TRUE(canvas.All({1, 6, 43, 7}, line));
            std::set<std::pair<int, int>> dotPixels;
            if (active) {
                // Six squares of 2 x 2 pixels, 4 apart, start at 22 - 11 = 11 and cover rows 3 and
                // 4. The first takes columns 11 and 12, the last columns 31 and 32.
                for (int k = 0; k < 6; ++k)
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            dotPixels.insert({22 - 11 + 4 * k + dx, 3 + dy});
            }
            // Only the rows between the two edge lines are compared here. With the splitter
            // inactive the set is empty, so every one of these pixels must have the plain fill
            // colour.
            for (int y = 2; y < 6; ++y)
                for (int x = 1; x < 43; ++x) {
                    const COLORREF expected =
                        dotPixels.count({x, y}) ? dots : style->GetSplitterColor();
                    EXPECT_EQ(canvas.At(x, y), expected)
                        << "x " << x << " y " << y << " active " << active;
                }
            EXPECT_TRUE(canvas.All({0, 0, 44, 1}, Untouched));
        }
    }
}

TEST(StyleFrame, SplitterLinesWinOverDotsWhereTheyMeet) {
    Pane pane;
    Canvas canvas(30, 2);
    const RECT r{0, 0, 30, 2}; // cy = 1: the dots would cover both rows
    // The top line takes row 0 and the bottom line row 1, so together they cover the whole
    // splitter. This only holds if the lines are painted after the dots.
    style1.DrawSplitter(&pane.ctrl, canvas.dc(), &r);
    EXPECT_TRUE(canvas.All(r, style1.GetSeparatorColor()));
}

TEST(StyleFrame, Style3SplitterIsAGradientWithSevenEmbossedDots) {
    for (bool active : {true, false}) {
        Pane pane;
        pane.ctrl.SetActiveSplitter(active);
        // The height depends on whether the splitter is active, so it is asked after
        // SetActiveSplitter and then sets the size of the canvas.
        const int height = style3.GetSplitterHeight(&pane.ctrl, pane.ctrl.GetDefaultRecalc());
        EXPECT_EQ(height, active ? 7 : 5);
        Canvas canvas(40, height);
        const RECT r{0, 0, 40, height};
        style3.DrawSplitter(&pane.ctrl, canvas.dc(), &r);
        const COLORREF dark = RGB(10, 10, 10);
        const COLORREF light = RGB(230, 230, 230);
        // Without dots each row is uniform, so the full blend check applies. With dots the rows
        // are broken up, and only the corner pixels are compared with the end colours.
        if (!active) {
            ExpectVerticalBlend(canvas, r, RGB(127, 127, 127), RGB(71, 71, 71), "inactive");
            EXPECT_TRUE(canvas.None(r, dark));
            EXPECT_TRUE(canvas.None(r, light));
            continue;
        }
        EXPECT_EQ(canvas.At(0, 0), RGB(127, 127, 127));
        EXPECT_EQ(canvas.At(0, 6), RGB(71, 71, 71));
        const int cx = 20;
        const int cy = 3;
        // With a centre of 40 / 2 = 20 and 7 / 2 = 3, the dark squares start at columns 7, 11 and
        // so on up to 31, and cover rows 2 and 3.
        for (int k = 0; k < 7; ++k) {
            const int x = cx - 13 + 4 * k;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    EXPECT_EQ(canvas.At(x + dx, cy - 1 + dy), dark) << k;
            // The light square shows below and to the right of the dark one.
            EXPECT_EQ(canvas.At(x + 2, cy), light) << k;
            EXPECT_EQ(canvas.At(x + 1, cy + 1), light) << k;
            EXPECT_EQ(canvas.At(x + 2, cy + 1), light) << k;
        }
        // Exact totals, 28 dark and 21 light, rule out extra dots. The gradient cannot disturb
        // them, as it runs from 127 to 71 and reaches neither 10 nor 230.
        EXPECT_EQ(canvas.Count(r, dark), 7 * 4);
        EXPECT_EQ(canvas.Count(r, light), 7 * 3);
        // No edge lines: the gradient reaches both ends of the splitter outside the dots.
        EXPECT_TRUE(canvas.None({0, 0, 40, 1}, style3.GetSeparatorColor()));
    }
}

// The glyph pixels, by row, as columns of the 8 x 13 cell.
std::set<std::pair<int, int>> GlyphPixels(int x0, int y0) {
    // Rows 0 to 4 form two arrow heads pointing right, and rows 10 to 12 a triangle pointing down.
    // The five empty rows between them must stay in the list, because the index of an entry is its
    // row in the cell.
    const std::vector<std::vector<int>> rows = {
        {0, 1, 4, 5}, {1, 2, 5, 6}, {2, 3, 6, 7}, {1, 2, 5, 6},    {0, 1, 4, 5}, {},  {},
        {},           {},           {},           {2, 3, 4, 5, 6}, {3, 4, 5},    {4},
    };
    std::set<std::pair<int, int>> pixels;
    for (int row = 0; row < 13; ++row)
        for (int column : rows[row])
            pixels.insert({x0 + column, y0 + row});
    return pixels;
}

// The glyph position is the upper left corner of its cell in canvas coordinates, not relative to
// the button.
struct GlyphCase {
    const char* name;
    RECT rect;
    int glyphX;
    int glyphY;
};

TEST(StyleFrame, MenuButtonGlyphSitsCentredAndWhole) {
    // A 20 x 20 button puts the cell at 10 + (20 - 8) / 2 = 16 and 10 + (20 - 13) / 2 = 13. In the
    // smallest button the division rounds towards zero, so -3 / 2 gives -1 and the column is 9;
    // rounding down would give 8.
    const GlyphCase cases[] = {
        {"20 x 20", {10, 10, 30, 30}, 16, 13},
        {"18 x 23", {10, 10, 28, 33}, 15, 15},
        {"5 wide, 9 high", {10, 10, 15, 19}, 9, 8}, // (5 - 8) / 2 = -1, (9 - 13) / 2 = -2
    };
    for (const Looks& looks : AllLooks()) {
        for (const GlyphCase& c : cases) {
            Pane pane;
            Canvas canvas(40, 40);
            looks.style->DrawMenuButton(&pane.ctrl, canvas.dc(), &c.rect);
            EXPECT_TRUE(MenuButtonGlyphBrush::Exists());
            const COLORREF glyph = looks.style->GetMenuButtonGlyphColor();
            const auto expected = GlyphPixels(c.glyphX, c.glyphY);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) {
                    const bool inGlyph = expected.count({x, y}) > 0;
                    const bool inButton = PtInRect(&c.rect, POINT{x, y});
                    const COLORREF px = canvas.At(x, y);
                    // The glyph has to be tested before the button area. In the smallest button
                    // the glyph reaches past the edges, and those pixels must carry its colour too
                    // and not count as untouched surroundings.
                    if (inGlyph) {
                        EXPECT_EQ(px, glyph)
                            << looks.name << " " << c.name << " at " << x << "," << y;
                    } else if (!inButton) {
                        EXPECT_EQ(px, Untouched)
                            << looks.name << " " << c.name << " at " << x << "," << y;
                    } else {
                        // The background may be a gradient, so this only demands that no further
                        // pixel has the glyph colour.
                        EXPECT_NE(px, glyph)
                            << looks.name << " " << c.name << " at " << x << "," << y;
                    }
                }
        }
    }
}

TEST(StyleFrame, MenuButtonBackgroundFollowsTheMouse) {
    for (const Looks& looks : AllLooks()) {
        Pane pane;
        const RECT r{0, 0, 18, 22};
        const std::pair<PelmoraTabCtrl::HitResult, COLORREF> rows[] = {
            {nullptr, looks.normalTop},
            {PelmoraTabCtrl::HitMenuButton, looks.lightTop},
        };
        for (const auto& [hover, top] : rows) {
            pane.SetHover(hover);
            Canvas canvas(18, 22);
            looks.style->DrawMenuButton(&pane.ctrl, canvas.dc(), &r);
            // The corner is certain to be background: in an 18 x 22 button the glyph cell starts
            // at column 5 and row 4.
            EXPECT_EQ(canvas.At(0, 0), top) << looks.name;
        }
        // Pressed and under the mouse: the strong look.
        pane.SetHover(PelmoraTabCtrl::HitMenuButton);
        pane.SetPushed(PelmoraTabCtrl::HitMenuButton);
        Canvas canvas(18, 22);
        looks.style->DrawMenuButton(&pane.ctrl, canvas.dc(), &r);
        EXPECT_EQ(canvas.At(0, 0), looks.strongTop) << looks.name;
    }
}

// Changes only the glyph colour, so the button keeps the backgrounds of style 2.
class KeyColouredGlyph : public PelmoraTabCtrlCustom2 {
public:
    COLORREF GetMenuButtonGlyphColor() override { return GlyphKeyColor; }
};

TEST(StyleFrame, GlyphInTheKeyColourIsInvisible) {
    Pane pane;
    KeyColouredGlyph style;
    Canvas canvas(20, 20);
    const RECT r{0, 0, 20, 20};
    style.DrawMenuButton(&pane.ctrl, canvas.dc(), &r);
    // The check includes the glyph cell, which starts at column 6 and row 3. A glyph drawn in the
    // key colour must leave the normal background of style 2 there.
    EXPECT_TRUE(canvas.All(r, RGB(240, 240, 240)));
}

} // namespace
