// Where the keyboard focus is in a list view that gets it: on a row (the first shown when
// none had it, without selecting it), or, in an empty list, around the rows area.

#include "platform/widgets/CListCtrl.h"
#include "platform/widgets/WidgetTheme.h"
#include "WidgetFixture.h"

#include <string>

namespace {

class ListViewFocusCueTest : public WidgetFixture {
protected:
    void Make(int rows) {
        ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, RECT{10, 10, 210, 130}, &host, 50));
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
        for (int i = 0; i < rows; ++i) list.InsertItem(i, std::string("r").append(std::to_string(i)).c_str());
        Pump();
    }
    // A corner pixel of the focus cue around an empty list's rows area.
    COLORREF EmptyCueCorner() {
        RECT client{};
        list.GetClientRect(&client);
        return screen->Pixel(list.GetSafeHwnd(), POINT{client.left + 1, client.bottom - 2});
    }
    CListCtrl list;
};

TEST_F(ListViewFocusCueTest, TheFocusLandsOnARowWithoutSelectingIt) {
    struct Case {
        const char* what;
        int focusedBefore; // -1: none
        int expected;
    };
    const Case cases[] = {{"no row had the focus", -1, 0}, {"a row had it", 2, 2}};
    for (const Case& c : cases) {
        Make(3);
        if (c.focusedBefore >= 0) list.SetItemState(c.focusedBefore, LVIS_FOCUSED, LVIS_FOCUSED);
        list.SetFocus();
        Pump();
        EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), c.expected) << c.what;
        EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1) << c.what << ": nothing selected";
        list.DestroyWindow();
    }
}

TEST_F(ListViewFocusCueTest, AnEmptyListShowsTheFocusAroundItsRows) {
    Make(0);
    EXPECT_EQ(EmptyCueCorner(), WidgetTheme::Window());
    list.SetFocus();
    Pump();
    EXPECT_EQ(EmptyCueCorner(), WidgetTheme::Text());
    host.SetFocus();
    Pump();
    EXPECT_EQ(EmptyCueCorner(), WidgetTheme::Window()) << "the cue goes with the focus";
}

} // namespace
