// The parts of a standard control in a right-to-left window report where they show: their
// client rectangles' mirrors on the screen.

#include "platform/core/Accessibility.h"
#include "platform/core/AccessibleNode.h"
#include "platform/widgets/CListCtrl.h"
#include "WidgetFixture.h"

namespace {

class MirroredAccessibleExtentsTest : public WidgetFixture {};

// Runs the same checks left to right and mirrored. The list is made anew in each pass, after the
// host's style has changed, because it takes its direction from the parent at creation.
TEST_F(MirroredAccessibleExtentsTest, ARowOfAListViewLiesInsideTheListOnTheScreen) {
    for (const DWORD layout : {DWORD{0}, WS_EX_LAYOUTRTL}) {
        SCOPED_TRACE(layout ? "mirrored" : "left to right");
        host.ModifyStyleEx(WS_EX_LAYOUTRTL, layout);
        CListCtrl list;
        ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, RECT{10, 10, 210, 130}, &host, 50));
        // Create was given no extended style, so the bit can only have come from the host.
        EXPECT_EQ(list.GetExStyle() & WS_EX_LAYOUTRTL, layout);
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
        list.InsertItem(0, "first");
        Pump();
        AccessibleNode* table = Accessibility::NodeOf(list.GetSafeHwnd());
        ASSERT_NE(table, nullptr);
        AccessibleNode* row = nullptr;
        for (AccessibleNode* child : table->Children())
            if (child->Role() == AccessibleRole::TableRow) row = child;
        ASSERT_NE(row, nullptr);
        RECT onScreen{};
        list.GetWindowRect(&onScreen);
        const RECT r = row->ScreenRect();
        // Mirroring swaps the sides: in a client area 200 wide, 0..150 shows at 50..200.
        // Converting the two corners without exchanging them would give a left of 200 and a right
        // of 50.
        EXPECT_LT(r.left, r.right);
        EXPECT_GE(r.left, onScreen.left);
        EXPECT_LE(r.right, onScreen.right);
        EXPECT_GE(r.top, onScreen.top);
        EXPECT_LE(r.bottom, onScreen.bottom);
    }
}

} // namespace
