/*
 * Checks the system colour table: its starting values, the answer for an index outside it, and
 * that a change made with SetSysColors shows in the next colour and brush reads. The table is
 * shared state, so the test ends by resetting it.
 */
#include "platform/gfx/Gdi.h"

#include <gtest/gtest.h>

namespace {

TEST(SysColors, ClassicTableAndReadAtEachCall) {
    struct Case {
        int index;
        COLORREF value;
    };
    const Case cases[] = {
        {COLOR_WINDOW, RGB(255, 255, 255)}, {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_BTNFACE, RGB(240, 240, 240)}, {COLOR_BTNSHADOW, RGB(160, 160, 160)},
        {COLOR_GRAYTEXT, RGB(109, 109, 109)}, {COLOR_3DDKSHADOW, RGB(105, 105, 105)},
        {COLOR_INFOBK, RGB(255, 255, 225)},
    };
    for (const Case& c : cases) EXPECT_EQ(GetSysColor(c.index), c.value) << c.index;
    // -1 and COLOR_COUNT lie just outside the table. The 0 returned equals black, so only the null
    // brush tells a bad index from a black entry.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(COLOR_COUNT), 0u);
    EXPECT_EQ(GetSysColorBrush(COLOR_COUNT), nullptr);

    const int index = COLOR_HIGHLIGHT;
    const COLORREF changed = RGB(1, 2, 3);
    ASSERT_TRUE(SetSysColors(1, &index, &changed));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), changed);
    LOGBRUSH lb;
    ASSERT_GT(::GetObject(GetSysColorBrush(COLOR_HIGHLIGHT), sizeof(lb), &lb), 0);
    EXPECT_EQ(lb.lbColor, changed);
    EXPECT_TRUE(::DeleteObject(GetSysColorBrush(COLOR_HIGHLIGHT)));  // ignored: system brush
    EXPECT_GT(::GetObject(GetSysColorBrush(COLOR_HIGHLIGHT), 0, nullptr), 0);
    ResetSysColors();
    EXPECT_NE(GetSysColor(COLOR_HIGHLIGHT), changed);
}

}  // namespace
