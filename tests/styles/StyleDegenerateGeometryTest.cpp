// Elements squeezed to nothing or turned inside out (a control shrunk to a few pixels): every
// style paints them without crashing and without touching pixels far away from them.

#include "styles/PelmoraTabCtrlCustom1.h"
#include "styles/PelmoraTabCtrlCustom2.h"
#include "styles/PelmoraTabCtrlCustom3.h"
#include "styles/PelmoraTabCtrlCustom4.h"
#include "styles/StylePane.h"

#include <gtest/gtest.h>

using styletest::Canvas;
using styletest::Pane;
using styletest::Untouched;

namespace {

TEST(StyleDegenerateGeometry, TinyEmptyAndInvertedRectanglesStayContained) {
    const RECT rects[] = {
        {40, 40, 40, 40}, // empty
        {40, 40, 41, 41}, // one pixel
        {40, 40, 44, 60}, // narrower than the indents
        {40, 40, 90, 43}, // lower than the glyph and the image
        {50, 50, 40, 40}, // inside out
    };
    PelmoraTabCtrlCustom1 s1;
    PelmoraTabCtrlCustom2 s2;
    PelmoraTabCtrlCustom3 s3;
    PelmoraTabCtrlCustom4 s4;
    for (PelmoraTabCtrlCustom1* style :
         {&s1, static_cast<PelmoraTabCtrlCustom1*>(&s2), static_cast<PelmoraTabCtrlCustom1*>(&s3),
          static_cast<PelmoraTabCtrlCustom1*>(&s4)}) {
        for (const RECT& r : rects) {
            Pane pane;
            pane.SetFonts();
            pane.SetLargeStrips(styletest::DefaultSmallCells, nullptr);
            pane.SetSmallStrips(styletest::DefaultSmallCells, nullptr);
            PelmoraTabCtrl::Item* stripe = pane.AddStripe("Business Affairs", 0, 0, r);
            pane.AddButton("Folder List", 1, 1, r);
            PelmoraTabCtrl::Item* button = pane.AddButton("Shortcuts", 2, 2, r);
            Canvas canvas(140, 140);
            CDC* dc = canvas.dc();
            style->DrawBorder(&pane.ctrl, dc, &r);
            style->DrawCaption(&pane.ctrl, dc, &r);
            style->DrawWindowsArea(&pane.ctrl, dc, &r);
            style->DrawSplitter(&pane.ctrl, dc, &r);
            style->DrawButtonBar(&pane.ctrl, dc, &r);
            style->DrawMenuButton(&pane.ctrl, dc, &r);
            style->DrawStripe(&pane.ctrl, dc, stripe, true);
            style->DrawButton(&pane.ctrl, dc, button);
            // The glyph, the grip dots and the strip cells may reach past a tiny element, but
            // only by their own size.
            EXPECT_TRUE(canvas.All({0, 0, 140, 10}, Untouched));
            EXPECT_TRUE(canvas.All({0, 0, 10, 140}, Untouched));
            EXPECT_TRUE(canvas.All({0, 100, 140, 140}, Untouched));
            EXPECT_TRUE(canvas.All({110, 0, 140, 140}, Untouched));
        }
    }
}

} // namespace
