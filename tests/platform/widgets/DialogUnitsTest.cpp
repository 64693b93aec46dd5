/*
 * Checks the conversion from dialog units to pixels: first how the base units come from a font's
 * measurements, then how rectangles are scaled and rounded.
 */
#include "platform/widgets/DialogUnits.h"

#include <gtest/gtest.h>

namespace {

// 337 / 52 = 6.48 gives 6, while 338 / 52 = 6.5 gives 7. Zero measurements yield 1 for both units.
TEST(DialogUnits, BaseUnitsFromTheAlphabetWidth) {
    struct Case {
        int alphabetWidth, height, baseX;
    };
    // The average of 52 letters, rounded to the nearest pixel.
    const Case cases[] = {{312, 13, 6}, {337, 13, 6}, {338, 13, 7}, {285, 11, 5}, {0, 0, 1}};
    for (const Case& c : cases) {
        DialogUnits u = DialogUnits::FromFontMeasure(c.alphabetWidth, c.height);
        EXPECT_EQ(u.BaseX(), c.baseX) << c.alphabetWidth;
        EXPECT_EQ(u.BaseY(), c.height > 0 ? c.height : 1);
    }
}

TEST(DialogUnits, MapDialogRectRoundsEveryEdge) {
    DialogUnits u(6, 13);
    struct Case {
        RECT units, pixels;
    };
    // Horizontal edges scale by 6/4 and vertical ones by 13/8.
    const Case cases[] = {
        {{0, 0, 4, 8}, {0, 0, 6, 13}},
        {{143, 4, 329, 296}, {215, 7, 494, 481}},  // 143*6/4 = 214.5 rounds up
        {{1, 1, 2, 2}, {2, 2, 3, 3}},              // 1.5 -> 2, 1.625 -> 2, 3, 3.25 -> 3
        {{-3, -5, 0, 0}, {-5, -8, 0, 0}},          // negative halves round away from zero
    };
    for (const Case& c : cases) {
        RECT r = c.units;
        u.MapRect(&r);
        EXPECT_EQ(r, c.pixels) << c.units.left << "," << c.units.top;
    }
    u.MapRect(nullptr);  // harmless
}

}  // namespace
