// Stripes and buttons: separators, backgrounds, image cells and text placement.

#include "styles/PelmoraTabCtrlCustom1.h"
#include "styles/PelmoraTabCtrlCustom2.h"
#include "styles/PelmoraTabCtrlCustom3.h"
#include "styles/StylePane.h"

#include <gtest/gtest.h>

using styletest::Canvas;
using styletest::Pane;
using styletest::Untouched;
using Item = PelmoraTabCtrl::Item;

namespace {

// Paints single stripes and buttons onto small canvases and checks where the separator,
// background, image and text end up. The tests put items at fixed rectangles in a Pane, set its
// selection and mouse state, and call the style's draw method directly. Solid image cells can be
// checked exactly, while text is only located by its first pixel that differs from the background,
// or by its darkest pixel. Where an item must show the normal background, the selection is usually
// cleared before drawing. Tests that show text select the item's font into the device context
// before the draw call.
constexpr COLORREF Separator = RGB(160, 160, 160); // style 2
constexpr COLORREF Normal = RGB(240, 240, 240);    // style 2
constexpr COLORREF Highlight = RGB(255, 226, 155); // style 2

// Solid cells, so the pixels show which cell of which strip was drawn.
constexpr COLORREF LargeCells[] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
// No colour occurs twice among the four sets of cells, so one pixel tells both the strip and the
// cell it came from.
constexpr COLORREF LargeDisabledCells[] = {RGB(90, 90, 90), RGB(100, 100, 100), RGB(110, 110, 110)};
constexpr COLORREF SmallCells[] = {RGB(210, 0, 0), RGB(0, 210, 0), RGB(0, 0, 210)};
constexpr COLORREF SmallDisabledCells[] = {RGB(91, 91, 91), RGB(101, 101, 101), RGB(111, 111, 111)};

// Adds up the counts for the listed colours, so a colour given twice would be counted twice. An
// empty list gives 0.
int CountAny(const Canvas& canvas, const RECT& r, std::initializer_list<COLORREF> colours) {
    int n = 0;
    for (COLORREF c : colours)
        n += canvas.Count(r, c);
    return n;
}

// The background rectangle is what remains of the stripe once the line row is taken away: 30 of
// its 31 rows.
struct StripeSeparatorCase {
    PelmoraTabCtrl::Layout layout;
    int lineRow; // within a 31-row stripe at y 0
    RECT background;
};

TEST(StyleItems, StripeSeparatorFacesTheButtonBar) {
    // Where the stripes come before the buttons the line is the last row, 30; where the buttons
    // come first it is row 0. The position of the splitter and the windows area makes no
    // difference.
    const StripeSeparatorCase cases[] = {
        {PelmoraTabCtrl::WindowsSplitterStripesButtons, 30, {0, 0, 40, 30}},
        {PelmoraTabCtrl::StripesButtonsSplitterWindows, 30, {0, 0, 40, 30}},
        {PelmoraTabCtrl::WindowsSplitterButtonsStripes, 0, {0, 1, 40, 31}},
        {PelmoraTabCtrl::ButtonsStripesSplitterWindows, 0, {0, 1, 40, 31}},
    };
    PelmoraTabCtrlCustom2 style;
    for (const StripeSeparatorCase& c : cases) {
        Pane pane;
        pane.ctrl.SetLayout(c.layout);
        Item* item = pane.AddStripe("", -1, -1, {0, 0, 40, 31});
        // The first stripe added becomes the selection, which would give it the highlight
        // background. Clearing it makes the normal colour the right expectation.
        pane.SetSelected(nullptr);
        Canvas canvas(40, 31);
        style.DrawStripe(&pane.ctrl, canvas.dc(), item, true);
        EXPECT_TRUE(canvas.All({0, c.lineRow, 40, c.lineRow + 1}, Separator)) << c.layout;
        EXPECT_TRUE(canvas.All(c.background, Normal)) << c.layout;

        // The last argument of DrawStripe switches the line. When it is off the background must
        // take over that row as well, leaving no gap.
        Canvas plain(40, 31);
        style.DrawStripe(&pane.ctrl, plain.dc(), item, false);
        EXPECT_TRUE(plain.All({0, 0, 40, 31}, Normal)) << c.layout;
    }
}

// The entries of both arrays follow the order in which the buttons are added, which is not always
// from left to right.
struct ButtonSeparatorCase {
    const char* name;
    PelmoraTabCtrl::ButtonsAlign align;
    RECT rects[3]; // of the first, second and third button in display order
    bool separator[3];
};

TEST(StyleItems, ButtonSeparatorsLeaveOutTheLeftmostButton) {
    // With right alignment the first button is the leftmost, with left alignment it is the third.
    // The button at column 0 is the one without a line in both cases, so the rule depends on the
    // position and not on the index alone.
    const ButtonSeparatorCase cases[] = {
        {"align right",
         PelmoraTabCtrl::ButtonsAlignRight,
         {{0, 0, 30, 22}, {30, 0, 60, 22}, {60, 0, 90, 22}},
         {false, true, true}},
        {"align left",
         PelmoraTabCtrl::ButtonsAlignLeft,
         {{60, 0, 90, 22}, {30, 0, 60, 22}, {0, 0, 30, 22}},
         {true, true, false}},
    };
    PelmoraTabCtrlCustom2 style;
    for (const ButtonSeparatorCase& c : cases) {
        Pane pane;
        pane.ctrl.SetButtonsAlign(c.align);
        pane.AddStripe("stripe"); // the buttons' visible indices start after it
        Item* buttons[3];
        for (int i = 0; i < 3; ++i)
            buttons[i] = pane.AddButton("", -1, -1, c.rects[i]);
        // All three buttons share one canvas, so a button that paints into the gap of its
        // neighbour is caught as well.
        Canvas canvas(90, 22);
        for (Item* b : buttons)
            style.DrawButton(&pane.ctrl, canvas.dc(), b);
        for (int i = 0; i < 3; ++i) {
            const RECT& r = c.rects[i];
            // A separator takes one column and is followed by a gap of two, so the background
            // starts 3 in; without it only the gap remains. The second button, from 30 to 60, has
            // its line in column 30 and its background in columns 33 to 57.
            const int backgroundLeft = r.left + (c.separator[i] ? 3 : 2);
            EXPECT_TRUE(canvas.All({backgroundLeft, 0, r.right - 2, 22}, Normal))
                << c.name << " " << i;
            EXPECT_TRUE(canvas.All({r.right - 2, 0, r.right, 22}, Untouched)) << c.name << " " << i;
            if (c.separator[i]) {
                // The line is 10 pixels high and centred in the 22 rows: (22 - 10) / 2 = 6, so it
                // covers rows 6 to 15 and leaves 6 rows free above and below.
                EXPECT_TRUE(canvas.All({r.left, 6, r.left + 1, 16}, Separator))
                    << c.name << " " << i;
                EXPECT_TRUE(canvas.All({r.left, 0, r.left + 1, 6}, Untouched))
                    << c.name << " " << i;
                EXPECT_TRUE(canvas.All({r.left, 16, r.left + 1, 22}, Untouched))
                    << c.name << " " << i;
                EXPECT_TRUE(canvas.All({r.left + 1, 0, r.left + 3, 22}, Untouched))
                    << c.name << " " << i;
            } else {
                EXPECT_TRUE(canvas.All({r.left, 0, r.left + 2, 22}, Untouched))
                    << c.name << " " << i;
            }
        }
    }
}

TEST(StyleItems, WithoutSeparatorsAButtonFillsItsWholeRectangle) {
    PelmoraTabCtrlCustom2 style;
    Pane pane;
    pane.ctrl.SetShowButtonSeparators(false);
    // This button is never drawn. It is there so that the second one is not the leftmost, which
    // would have no line even with separators on.
    pane.AddButton("", -1, -1, {0, 0, 30, 22});
    Item* second = pane.AddButton("", -1, -1, {30, 0, 60, 22});
    Canvas canvas(60, 22);
    style.DrawButton(&pane.ctrl, canvas.dc(), second);
    EXPECT_TRUE(canvas.All({30, 0, 60, 22}, Normal));
    EXPECT_TRUE(canvas.All({0, 0, 30, 22}, Untouched));
}

// The column of the leftmost pixel in `r` that is neither background nor untouched, or -1.
int FirstInkColumn(const Canvas& canvas, const RECT& r, COLORREF background) {
    // Going column by column makes the first hit the leftmost one. Image pixels count as ink too,
    // so a caller looking for text must pass a rectangle that starts after the image.
    for (int x = r.left; x < r.right; ++x)
        for (int y = r.top; y < r.bottom; ++y) {
            const COLORREF px = canvas.At(x, y);
            if (px != background && px != Untouched)
                return x;
        }
    return -1;
}

// Separates whether an image is drawn from whether room is kept for it: the text start can be that
// of an item with an image even when no cell appears.
struct StripeImageCase {
    const char* name;
    int image;
    bool disabled;
    bool disabledStripLoaded;
    COLORREF cellColour; // 0xFFFFFFFF: no image drawn
    int textStart;       // where the text's space begins
};

// RGB leaves the top byte at zero, so this value cannot equal a real cell colour.
constexpr COLORREF NoImage = 0xFFFFFFFF;

TEST(StyleItems, StripeImageAndTextPlacement) {
    // With an image the text starts after indent, cell and gap: 5 + 24 + 5 = 34. Index -1, or a
    // disabled item without its strip, keeps no room, and the text moves to 5. Indices 3 and -2
    // draw nothing, yet the text stays at 34.
    const StripeImageCase cases[] = {
        {"enabled, cell 1", 1, false, true, LargeCells[1], 5 + 24 + 5},
        {"no image", -1, false, true, NoImage, 5},
        {"disabled, cell 2 of the disabled strip", 2, true, true, LargeDisabledCells[2], 34},
        {"disabled without a disabled strip", 2, true, false, NoImage, 5},
        {"index past the last cell", 3, false, true, NoImage, 34},
        {"negative index", -2, false, true, NoImage, 34},
    };
    PelmoraTabCtrlCustom2 style;
    for (const StripeImageCase& c : cases) {
        Pane pane;
        pane.SetFonts();
        pane.SetLargeStrips(LargeCells, c.disabledStripLoaded ? LargeDisabledCells : nullptr);
        Item* item = pane.AddStripe("H", c.image, -1, {0, 0, 100, 31});
        item->disabled = c.disabled;
        pane.SetSelected(nullptr);
        Canvas canvas(100, 31);
        canvas.dc()->SelectObject(pane.ctrl.GetStripeFont());
        style.DrawStripe(&pane.ctrl, canvas.dc(), item, false);
        // A 24-pixel image in a 31-pixel stripe sits 3 pixels down, right after the indent.
        if (c.cellColour != NoImage) {
            EXPECT_TRUE(canvas.All({5, 3, 29, 27}, c.cellColour)) << c.name;
            // One pixel just outside each of the four edges shows that the cell is neither shifted
            // nor larger than 24 x 24.
            EXPECT_EQ(canvas.At(4, 3), Normal) << c.name;
            EXPECT_EQ(canvas.At(5, 2), Normal) << c.name;
            EXPECT_EQ(canvas.At(29, 3), Normal) << c.name;
            EXPECT_EQ(canvas.At(5, 27), Normal) << c.name;
        } else {
            EXPECT_EQ(CountAny(canvas, {0, 0, 100, 31},
                               {LargeCells[0], LargeCells[1], LargeCells[2], LargeDisabledCells[0],
                                LargeDisabledCells[1], LargeDisabledCells[2]}),
                      0)
                << c.name;
        }
        // The text is still painted, starting where its space begins.
        const int ink =
            FirstInkColumn(canvas, {c.cellColour != NoImage ? 29 : 0, 0, 100, 31}, Normal);
        // The text may not begin before its space. Up to three more columns are allowed, since a
        // letter need not have ink in the very first column of its space.
        EXPECT_GE(ink, c.textStart) << c.name;
        EXPECT_LE(ink, c.textStart + 3) << c.name;
    }
}

struct DrawImageCase {
    const char* name;
    int index;
    COLORREF expected; // NoImage: nothing drawn
};

TEST(StyleItems, DrawImageDrawsOnlyCellsThatLieInsideTheStrip) {
    // The strip holds three cells of 16 pixels, so only 0 to 2 are valid. For the last case the
    // index times 16 does not fit into an int, so the range check must not rely on that product.
    const DrawImageCase cases[] = {
        {"first cell", 0, SmallCells[0]},
        {"last cell", 2, SmallCells[2]},
        {"no image", -1, NoImage},
        {"other negative index", -7, NoImage},
        {"one past the last cell", 3, NoImage},
        {"index whose offset overflows an int", 0x7FFFFFFF, NoImage},
    };
    Pane pane; // a control keeps the image library started
    auto strip = styletest::MakeStrip(SmallCells, 16, 16);
    for (const DrawImageCase& c : cases) {
        Canvas canvas(20, 20);
        PelmoraTabCtrlCustom1::DrawImage(canvas.dc(), strip.get(), POINT{2, 3}, SIZE{16, 16},
                                         c.index);
        if (c.expected == NoImage) {
            EXPECT_TRUE(canvas.All({0, 0, 20, 20}, Untouched)) << c.name;
        } else {
            EXPECT_TRUE(canvas.All({2, 3, 18, 19}, c.expected)) << c.name;
            // 400 pixels less the 256 of the cell must be untouched, so no part of a neighbouring
            // cell may appear beside it.
            EXPECT_EQ(canvas.Count({0, 0, 20, 20}, Untouched), 20 * 20 - 16 * 16) << c.name;
        }
    }
    // Nothing to draw with or on.
    Canvas canvas(20, 20);
    PelmoraTabCtrlCustom1::DrawImage(canvas.dc(), nullptr, POINT{0, 0}, SIZE{16, 16}, 0);
    PelmoraTabCtrlCustom1::DrawImage(nullptr, strip.get(), POINT{0, 0}, SIZE{16, 16}, 0);
    // A cell width of 0 describes no cell at all, and the call has to return without drawing even
    // though the index is 0.
    PelmoraTabCtrlCustom1::DrawImage(canvas.dc(), strip.get(), POINT{0, 0}, SIZE{0, 16}, 0);
    EXPECT_TRUE(canvas.All({0, 0, 20, 20}, Untouched));
}

struct ButtonImageCase {
    const char* name;
    bool showText;
    bool separators;
    int image;
    RECT imageRect; // where the 16 x 16 cell lands; empty: no image
    int textStart;  // -1: no text
};

TEST(StyleItems, ButtonImageAndTextPlacement) {
    // With separators the content starts after the 2 pixel gap and the indent of 5, at 7, so the
    // text begins at 7 + 16 + 5 = 28. Without them the gap is gone and both move left by 2, the
    // text to 26. An image without text is centred instead, (80 - 16) / 2 = 32, whatever the
    // separator setting.
    const ButtonImageCase cases[] = {
        {"text and separators", true, true, 0, {7, 3, 23, 19}, 7 + 16 + 5},
        {"text, no separators", true, false, 0, {5, 3, 21, 19}, 26},
        {"text, no image", true, true, -1, {}, 7},
        {"image only, centred", false, true, 1, {32, 3, 48, 19}, -1},
        {"image only, no separators", false, false, 1, {32, 3, 48, 19}, -1},
        {"neither image nor text", false, true, -1, {}, -1},
    };
    PelmoraTabCtrlCustom2 style;
    for (const ButtonImageCase& c : cases) {
        Pane pane;
        pane.SetFonts();
        pane.SetSmallStrips(SmallCells, SmallDisabledCells);
        pane.ctrl.SetShowButtonText(c.showText);
        pane.ctrl.SetShowButtonSeparators(c.separators);
        // As the only button it is also the leftmost, so it has no separator line. Such a line
        // would be taken for ink by FirstInkColumn.
        Item* item = pane.AddButton("H", -1, c.image, {0, 0, 80, 22});
        pane.SetSelected(nullptr);
        Canvas canvas(80, 22);
        canvas.dc()->SelectObject(pane.ctrl.GetButtonFont());
        style.DrawButton(&pane.ctrl, canvas.dc(), item);
        const RECT whole{0, 0, 80, 22};
        // An empty rectangle goes with image index -1, so this test also keeps SmallCells from
        // being read outside its bounds.
        if (!IsRectEmpty(&c.imageRect)) {
            EXPECT_TRUE(canvas.All(c.imageRect, SmallCells[c.image])) << c.name;
            // A count of exactly 256 over the whole button means the cell was drawn once and not
            // cut off.
            EXPECT_EQ(canvas.Count(whole, SmallCells[c.image]), 16 * 16) << c.name;
        } else {
            EXPECT_EQ(CountAny(canvas, whole, {SmallCells[0], SmallCells[1], SmallCells[2]}), 0)
                << c.name;
        }
        // The search for text starts at the right edge of the image, because the image itself
        // would otherwise be the first ink found.
        const RECT afterImage{IsRectEmpty(&c.imageRect) ? 0 : c.imageRect.right, 0, 80, 22};
        const int ink = FirstInkColumn(canvas, afterImage, Normal);
        if (c.textStart < 0) {
            EXPECT_EQ(ink, -1) << c.name;
        } else {
            EXPECT_GE(ink, c.textStart) << c.name;
            EXPECT_LE(ink, c.textStart + 3) << c.name;
        }
    }
}

TEST(StyleItems, DisabledButtonUsesOnlyTheDisabledStrip) {
    PelmoraTabCtrlCustom2 style;
    for (bool disabledLoaded : {true, false}) {
        Pane pane;
        pane.SetSmallStrips(SmallCells, disabledLoaded ? SmallDisabledCells : nullptr);
        Item* item = pane.AddButton("", -1, 2, {0, 0, 80, 22});
        item->disabled = true;
        Canvas canvas(80, 22);
        style.DrawButton(&pane.ctrl, canvas.dc(), item);
        // The coloured cell must not appear in either case: without a disabled strip the button
        // shows no image and does not fall back to the enabled one. With the strip loaded all 16 x
        // 16 = 256 pixels come from it.
        EXPECT_EQ(canvas.Count({0, 0, 80, 22}, SmallCells[2]), 0);
        EXPECT_EQ(canvas.Count({0, 0, 80, 22}, SmallDisabledCells[2]), disabledLoaded ? 256 : 0);
    }
}

TEST(StyleItems, LongTextIsCutBeforeTheRightMargin) {
    PelmoraTabCtrlCustom2 style;
    Pane pane;
    pane.SetFonts();
    Item* stripe = pane.AddStripe("Business Affairs of the whole company", -1, -1, {0, 0, 80, 31});
    // The button lies below the stripe, from row 40 on, so both can be checked on one canvas.
    Item* button = pane.AddButton("Business Affairs of the whole company", -1, -1, {0, 40, 80, 62});
    pane.SetSelected(nullptr);
    Canvas canvas(80, 62);
    canvas.dc()->SelectObject(pane.ctrl.GetStripeFont());
    style.DrawStripe(&pane.ctrl, canvas.dc(), stripe, false);
    canvas.dc()->SelectObject(pane.ctrl.GetButtonFont());
    style.DrawButton(&pane.ctrl, canvas.dc(), button);
    EXPECT_TRUE(canvas.All({78, 0, 80, 31}, Normal));
    EXPECT_GT(canvas.Count({60, 0, 78, 31}, Normal), 0);
    // Together with the clear margin this brackets the cut: the text must still reach past column
    // 60 but end before 78. Text cut off far too early would fail here.
    EXPECT_TRUE(canvas.AnyOther({60, 0, 78, 31}, Normal));
    // Button: background ends 2 short of the edge, text 2 more.
    EXPECT_TRUE(canvas.All({74, 40, 76, 62}, Normal));
    EXPECT_TRUE(canvas.AnyOther({60, 40, 74, 62}, Normal));
}

// The darkest painted pixel of `r`: where the glyph covers a pixel (almost) fully it shows the
// text colour itself.
COLORREF Darkest(const Canvas& canvas, const RECT& r) {
    COLORREF best = RGB(255, 255, 255);
    // One more than the largest possible sum, 765, so that even a white pixel is accepted as the
    // first candidate. If nothing in the rectangle was painted the result is white.
    int bestSum = 3 * 255 + 1;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF px = canvas.At(x, y);
            const int sum = GetRValue(px) + GetGValue(px) + GetBValue(px);
            if (px != Untouched && sum < bestSum) {
                bestSum = sum;
                best = px;
            }
        }
    return best;
}

// Within a few steps per channel: text coverage rarely reaches a full 255.
bool Near(COLORREF a, COLORREF b) {
    // Taking the channels as int lets the differences go negative without wrapping. A channel of
    // 64 still matches 60, while 65 does not.
    const auto close = [](int x, int y) { return x - y <= 4 && y - x <= 4; };
    return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) &&
           close(GetBValue(a), GetBValue(b));
}

struct TextColourCase {
    const char* name;
    bool hovered;
    bool disabled;
    COLORREF expected;
};

TEST(StyleItems, Style3TextDarkensUnderTheMouse) {
    // The mouse changes the text colour of enabled items only; the two disabled rows expect the
    // same grey.
    const TextColourCase cases[] = {
        {"enabled, mouse away", false, false, RGB(60, 60, 60)},
        {"enabled, under the mouse", true, false, RGB(0, 0, 0)},
        {"disabled, mouse away", false, true, RGB(128, 128, 128)},
        {"disabled, under the mouse", true, true, RGB(128, 128, 128)},
    };
    PelmoraTabCtrlCustom3 style;
    for (const TextColourCase& c : cases) {
        Pane pane;
        // Darkest needs pixels that the text covers almost completely, so this test passes its own
        // font size and uses larger item rectangles than the others.
        pane.SetFonts(-40);
        Item* stripe = pane.AddStripe("HHHH", -1, -1, {0, 0, 200, 60});
        Item* button = pane.AddButton("HHHH", -1, -1, {0, 70, 200, 130});
        stripe->disabled = button->disabled = c.disabled;
        pane.SetSelected(nullptr);
        Canvas canvas(200, 130);
        // The pane is given one hover target at a time, so it is set anew before each draw: first
        // the stripe, then the button.
        pane.SetHover(c.hovered ? stripe : nullptr);
        canvas.dc()->SelectObject(pane.ctrl.GetStripeFont());
        style.DrawStripe(&pane.ctrl, canvas.dc(), stripe, false);
        pane.SetHover(c.hovered ? button : nullptr);
        canvas.dc()->SelectObject(pane.ctrl.GetButtonFont());
        style.DrawButton(&pane.ctrl, canvas.dc(), button);
        // The darkest pixel is certain to be text. The lightest text expected, 128 per channel,
        // sums to 384, while the darkest background of style 3 in its normal and light looks is
        // RGB(241, 189, 111) with 541.
        EXPECT_PRED2(Near, Darkest(canvas, {0, 0, 200, 60}), c.expected) << "stripe " << c.name;
        EXPECT_PRED2(Near, Darkest(canvas, {0, 70, 200, 130}), c.expected) << "button " << c.name;
    }
}

TEST(StyleItems, ItemBackgroundShowsSelectionAndHover) {
    PelmoraTabCtrlCustom2 style;
    Pane pane;
    Item* selected = pane.AddStripe("", -1, -1, {0, 0, 20, 10});
    Item* other = pane.AddStripe("", -1, -1, {0, 10, 20, 20});
    Item* button = pane.AddButton("", -1, -1, {0, 20, 30, 42});
    // The checks below depend on the first stripe having become the selection when it was added,
    // so the test stops here if it did not.
    ASSERT_EQ(pane.ctrl.GetSelected(), selected);
    // Holding the button down: the selected stripe keeps its highlight, the hovered one does not
    // react.
    pane.SetPushed(button);
    pane.SetHover(other);
    Canvas canvas(30, 42);
    style.DrawStripe(&pane.ctrl, canvas.dc(), selected, false);
    style.DrawStripe(&pane.ctrl, canvas.dc(), other, false);
    style.DrawButton(&pane.ctrl, canvas.dc(), button);
    EXPECT_TRUE(canvas.All({0, 0, 20, 10}, Highlight));
    EXPECT_TRUE(canvas.All({0, 10, 20, 20}, Normal));
    EXPECT_TRUE(canvas.All({2, 20, 28, 42}, Normal)); // pressed, but the mouse is elsewhere
    pane.SetHover(button);
    // Drawn over the earlier result. Only the hover target has changed, which shows that the
    // strong look needs the button to be both pushed and under the mouse.
    style.DrawButton(&pane.ctrl, canvas.dc(), button);
    EXPECT_TRUE(canvas.All({2, 20, 28, 42}, RGB(255, 207, 123)));
}

} // namespace
