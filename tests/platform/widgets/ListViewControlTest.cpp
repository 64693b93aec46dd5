/*
 * Drives a report-style list through CListCtrl calls, window messages and simulated mouse and
 * keyboard input, and checks rows, selection, check marks, column widths, scrolling and painted
 * pixels. ListViewTest::Make builds the shared list with one 150-pixel column, and small helpers
 * read its texts and selection back and turn a row into a point to click. Tests that need a list
 * made in another way create their own. Many of the step tables are walks over one list, in which
 * each step starts from what the last one left, so their order matters.
 */
#include "platform/widgets/ListViewControl.h"

#include "platform/gfx/CBitmap.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/CImageList.h"
#include "platform/widgets/CListCtrl.h"
#include "platform/widgets/WidgetTheme.h"
#include "WidgetFixture.h"

#include <string>
#include <vector>

namespace {

class ListViewTest : public WidgetFixture {
protected:
    // A list of `rows` rows named "r0", "r1", ... in a 200 x 120 window.
    void Make(DWORD style, int rows, DWORD exStyle = 0) {
        ASSERT_TRUE(list.Create(style | WS_VISIBLE | LVS_REPORT, RECT{10, 10, 210, 130}, &host, 50));
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
        list.SetExtendedStyle(exStyle);
        for (int i = 0; i < rows; ++i) list.InsertItem(i, std::string("r").append(std::to_string(i)).c_str());
        Pump();
    }
    // Reads the first column from top to bottom; an empty list gives an empty vector.
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(list.GetItemText(i, 0));
        return out;
    }
    std::vector<int> Selected() {
        std::vector<int> out;
        // The search begins after the row it is given, so -1 includes row 0, and a result of -1
        // ends the loop.
        for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED)) out.push_back(i);
        return out;
    }
    // The row's middle in screen coordinates, for a row that is in view. x counts from the list's
    // left edge: the default 60 is on the text, clear of a check box, while 10 hits the box.
    POINT RowPoint(int index, int x = 60) {
        RECT r{};
        list.GetItemRect(index, &r, LVIR_BOUNDS);
        return ToScreen(list.GetSafeHwnd(), POINT{x, (r.top + r.bottom) / 2});
    }
    CListCtrl list;
};

TEST_F(ListViewTest, InsertDeleteAndItemData) {
    Make(LVS_SINGLESEL, 0);
    struct Step {
        enum { Insert, Delete, DeleteAll } op;
        int index;
        const char* text;
        int result;
        std::vector<std::string> rows;
    };
    // An index past the end appends, so 99 in a list of three rows gives 3. A negative index is
    // refused and changes nothing. Deleting row 3 fails because only rows 0 to 2 are left by then.
    const Step steps[] = {
        {Step::Insert, 0, "a", 0, {"a"}},
        {Step::Insert, 0, "b", 0, {"b", "a"}},
        {Step::Insert, 1, "c", 1, {"b", "c", "a"}},
        {Step::Insert, 99, "d", 3, {"b", "c", "a", "d"}},
        {Step::Insert, -1, "x", -1, {"b", "c", "a", "d"}},
        {Step::Delete, 1, nullptr, TRUE, {"b", "a", "d"}},
        {Step::Delete, 3, nullptr, FALSE, {"b", "a", "d"}},
        {Step::DeleteAll, 0, nullptr, TRUE, {}},
    };
    for (const Step& s : steps) {
        // Inserting yields an index and deleting a BOOL; both fit the one int, with TRUE compared
        // as 1.
        int r = s.op == Step::Insert ? list.InsertItem(s.index, s.text)
                : s.op == Step::Delete ? list.DeleteItem(s.index)
                                       : list.DeleteAllItems();
        EXPECT_EQ(r, s.result);
        EXPECT_EQ(Texts(), s.rows);
    }
    // The list was emptied by the last step, so this is its only row and index 7 below does not
    // exist. The 4 is the image and 1234 the item's data.
    int i = list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, 0, "with data", 0, 0, 4, 1234);
    EXPECT_EQ(list.GetItemData(i), 1234u);
    EXPECT_TRUE(list.SetItemData(i, 99));
    EXPECT_EQ(list.GetItemData(i), 99u);
    LVITEM item;
    // The mask names the fields wanted, so only iImage is asked for.
    item.mask = LVIF_IMAGE;
    item.iItem = i;
    ASSERT_TRUE(list.GetItem(&item));
    EXPECT_EQ(item.iImage, 4);
    EXPECT_FALSE(list.SetItemData(7, 1));
    EXPECT_EQ(list.GetItemData(7), 0u);
}

TEST_F(ListViewTest, SelectionByStateMouseAndKeys) {
    Make(LVS_SINGLESEL | LVS_SHOWSELALWAYS, 5);
    EXPECT_TRUE(list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(Selected(), std::vector<int>{2});
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);  // a single-selection list keeps one
    EXPECT_EQ(Selected(), std::vector<int>{3});
    list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);  // "every row" selects none here
    EXPECT_EQ(Selected(), std::vector<int>{});
    struct Step {
        enum { ClickRow, KeyPress } op;
        int arg;
        int selected;
    };
    // Five rows, so End selects row 4. Down from there and Up from row 0 must stay where they are
    // instead of wrapping or clearing the selection.
    const Step steps[] = {{Step::ClickRow, 1, 1},      {Step::KeyPress, VK_DOWN, 2}, {Step::KeyPress, VK_DOWN, 3},
                          {Step::KeyPress, VK_UP, 2},  {Step::KeyPress, VK_END, 4},  {Step::KeyPress, VK_DOWN, 4},
                          {Step::KeyPress, VK_HOME, 0}, {Step::KeyPress, VK_UP, 0},  {Step::ClickRow, 3, 3}};
    for (const Step& s : steps) {
        if (s.op == Step::ClickRow) Click(RowPoint(s.arg));
        else Key(static_cast<UINT>(s.arg));
        // Compared as a whole vector, so a second selected row would fail as well.
        EXPECT_EQ(Selected(), std::vector<int>{s.selected}) << s.arg;
    }
    // Nothing here set the focus by call; the clicks have to bring it, or the keys would not have
    // reached the list.
    EXPECT_EQ(::GetFocus(), list.GetSafeHwnd());
}

TEST_F(ListViewTest, CheckBoxesByCallMouseAndSpace) {
    Make(LVS_SINGLESEL, 4, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    EXPECT_FALSE(list.GetCheck(0));
    EXPECT_TRUE(list.SetCheck(0, TRUE));
    EXPECT_TRUE(list.GetCheck(0));
    EXPECT_FALSE(list.SetCheck(9, TRUE));
    RECT row{};
    list.GetItemRect(1, &row, LVIR_BOUNDS);
    // A click on the box toggles it and leaves the selection alone.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Row 0 is the selected one, so a click on row 1's box that also selected would show below.
    Click(RowPoint(1, 10));
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_EQ(Selected(), std::vector<int>{0});
    Click(RowPoint(1, 10));
    EXPECT_FALSE(list.GetCheck(1));
    // A click on the text selects; Space then toggles the selected row.
    Click(RowPoint(2));
    EXPECT_EQ(Selected(), std::vector<int>{2});
    EXPECT_FALSE(list.GetCheck(2));
    Key(VK_SPACE);
    EXPECT_TRUE(list.GetCheck(2));
    Key(VK_SPACE);
    EXPECT_FALSE(list.GetCheck(2));
    // The check survives moving the row by delete and insert, as the item's state dialog does.
    BOOL checked = list.GetCheck(0);
    list.DeleteItem(0);
    int at = list.InsertItem(1, "moved");
    list.SetCheck(at, checked);
    EXPECT_TRUE(list.GetCheck(1));
}

TEST_F(ListViewTest, DraggingAHeaderDividerResizesItsColumn) {
    Make(LVS_SINGLESEL, 3);
    list.InsertColumn(1, "Size", LVCFMT_LEFT, 30);
    struct Case {
        const char* what;
        int dx;
        int width;
    };
    // Each change applies to the width left by the case before: 150 + 25 = 175, 175 - 40 = 135,
    // and 135 - 400 stops at 0.
    const Case cases[] = {{"wider", 25, 175}, {"narrower", -40, 135}, {"never below nothing", -400, 0}};
    // Where the first column's divider stands. The column starts at the client's left edge, so
    // this equals its width and is brought up to date after each drag.
    int from = 150;
    for (const Case& c : cases) {
        const POINT start = ToScreen(list.GetSafeHwnd(), POINT{from, 5});
        Press(start);
        // A stop halfway, so a control that added up the movements instead of measuring from the
        // press would end at the wrong width.
        MoveTo(POINT{start.x + c.dx / 2, start.y});
        Release(POINT{start.x + c.dx, start.y});
        EXPECT_EQ(list.GetColumnWidth(0), c.width) << c.what;
        EXPECT_EQ(list.GetColumnWidth(1), 30) << c.what;
        from = c.width;
    }
    // The next column's divider follows the first one's.
    Press(ToScreen(list.GetSafeHwnd(), POINT{30, 5}));
    Release(ToScreen(list.GetSafeHwnd(), POINT{60, 5}));
    EXPECT_EQ(list.GetColumnWidth(1), 60);
    EXPECT_EQ(list.GetColumnWidth(0), 0);
    // A press on a heading away from a divider selects nothing and sizes nothing.
    Click(ToScreen(list.GetSafeHwnd(), POINT{120, 5}));
    EXPECT_EQ(list.GetColumnWidth(1), 60);
    EXPECT_EQ(Selected(), std::vector<int>{});
}

TEST_F(ListViewTest, ColumnsWiderThanTheListScrollAcross) {
    Make(LVS_SINGLESEL, 3);
    list.InsertColumn(1, "Size", LVCFMT_LEFT, 100);  // 250 in a 200-pixel list
    Pump();
    RECT client{};
    list.GetClientRect(&client);
    // maxX is as far as the list can scroll across: 50 if the client area is the full 200 pixels
    // wide.
    const int bar = WidgetTheme::kScrollBarWidth, maxX = 250 - RectWidth(client);
    // The row's left edge goes negative by the distance scrolled, which makes it a measure of the
    // scroll position.
    auto left = [&] {
        RECT r{};
        list.GetItemRect(0, &r, LVIR_BOUNDS);
        return static_cast<int>(r.left);
    };
    // The horizontal bar lies inside the client area along its bottom edge, and this is the middle
    // of its height.
    const int y = client.bottom - bar / 2;
    struct Step {
        const char* what;
        POINT press, release;
        int left;
    };
    // An arrow moves 16 pixels. A page would go beyond what is left, so it stops at maxX. The
    // steps run on from one another, which is why the left arrow expects -maxX + 16.
    const Step steps[] = {
        {"the right arrow", {client.right - 4, y}, {client.right - 4, y}, -16},
        {"the track right of the thumb: a page", {client.right - bar - 4, y}, {client.right - bar - 4, y}, -maxX},
        {"the left arrow", {4, y}, {4, y}, -maxX + 16},
        {"the thumb dragged to the start", {client.right / 2, y}, {0, y}, 0},
    };
    for (const Step& s : steps) {
        Press(ToScreen(list.GetSafeHwnd(), s.press));
        Release(ToScreen(list.GetSafeHwnd(), s.release));
        EXPECT_EQ(left(), s.left) << s.what;
    }
    // Scrolled, a click on a row still finds it, and the header's dividers move along.
    Press(ToScreen(list.GetSafeHwnd(), POINT{client.right - 4, y}));
    Release(ToScreen(list.GetSafeHwnd(), POINT{client.right - 4, y}));
    Click(RowPoint(1));
    EXPECT_EQ(Selected(), std::vector<int>{1});
    // With 16 scrolled off, the divider at 150 appears at 134. Dragging it 20 to the left makes
    // the column 130 wide.
    Press(ToScreen(list.GetSafeHwnd(), POINT{150 - 16, 5}));
    Release(ToScreen(list.GetSafeHwnd(), POINT{150 - 16 - 20, 5}));
    EXPECT_EQ(list.GetColumnWidth(0), 130);
    // Left and Right scroll too, within the columns' range.
    list.SetColumnWidth(0, 150);
    // Goes on from the 16 already scrolled, 16 for each key: 32, then 48, then maxX in place of 64
    // when maxX is 50.
    for (auto [key, expected] : {std::pair{VK_RIGHT, -32}, {VK_RIGHT, -48}, {VK_RIGHT, -maxX}, {VK_LEFT, -maxX + 16}}) {
        Key(key);
        EXPECT_EQ(left(), expected) << key;
    }
}

TEST_F(ListViewTest, ExtendedStyleWithMaskZeroReplacesAll) {
    Make(0, 1, LVS_EX_GRIDLINES);
    // The call returns the style it replaced, not the new one.
    EXPECT_EQ(list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT), static_cast<DWORD>(LVS_EX_GRIDLINES));
    EXPECT_EQ(list.GetExtendedStyle(), static_cast<DWORD>(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT));
    // With a mask only the masked bits change.
    list.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, LVS_EX_GRIDLINES);
    EXPECT_EQ(list.GetExtendedStyle(), static_cast<DWORD>(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));
}

TEST_F(ListViewTest, ScrollsByWheelKeysAndScrollBar) {
    Make(LVS_SINGLESEL, 30);
    const int page = list.GetCountPerPage();
    // The rest needs a list that scrolls, and a page that holds more than the two rows left at the
    // end.
    ASSERT_GT(page, 2);
    ASSERT_LT(page, 30);
    EXPECT_EQ(list.GetTopIndex(), 0);
    POINT inside = RowPoint(0);
    // The pointer is put over the list before the wheel turns.
    MoveTo(inside);
    // One notch is 120 and moves three rows. The 240 the other way would move six, but only three
    // are there to go back.
    screen->Wheel(-120);
    EXPECT_EQ(list.GetTopIndex(), 3);
    screen->Wheel(240);
    EXPECT_EQ(list.GetTopIndex(), 0);  // never above the first row
    // Walking down with the keys keeps the focused row in view.
    Click(RowPoint(0));
    Key(VK_END);
    // The last row sits at the bottom of the page: with a page of 6 the top row would be 24.
    EXPECT_EQ(list.GetTopIndex(), 30 - page);
    Key(VK_HOME);
    EXPECT_EQ(list.GetTopIndex(), 0);
    // The scroll bar's down arrow, at the bottom right.
    RECT client{};
    list.GetClientRect(&client);
    // A single 150-pixel column needs no horizontal bar, so this corner belongs to the vertical
    // bar's arrow.
    Click(ToScreen(list.GetSafeHwnd(), POINT{client.right - 4, client.bottom - 4}));
    EXPECT_EQ(list.GetTopIndex(), 1);
    // FALSE means that a partly visible row is not enough.
    EXPECT_TRUE(list.EnsureVisible(29, FALSE));
    EXPECT_EQ(list.GetTopIndex(), 30 - page);
    // Deleting rows pulls the view back.
    while (list.GetItemCount() > 2) list.DeleteItem(0);
    EXPECT_EQ(list.GetTopIndex(), 0);
}

TEST_F(ListViewTest, AnObjectTakesOverATemplateMadeListAndHidesItsHeader) {
    // Made by class name, as a dialog template would make it, before any CListCtrl object knows of
    // it.
    HWND made = Child(ListViewControl::kClassName, "", LVS_REPORT | LVS_SINGLESEL | WS_BORDER, RECT{10, 10, 200, 120}, 411);
    CListCtrl taken;
    ASSERT_TRUE(taken.SubclassDlgItem(411, &host));
    taken.InsertColumn(0, "", LVCFMT_LEFT, 150);
    taken.InsertItem(0, "row");
    RECT shown{};
    taken.GetItemRect(0, &shown, LVIR_BOUNDS);
    CHeaderCtrl* header = taken.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    // The style is changed on the header window, yet the list must lay out its rows anew, which
    // the second rectangle shows.
    header->ModifyStyle(0, HDS_HIDDEN);
    RECT hidden{};
    taken.GetItemRect(0, &hidden, LVIR_BOUNDS);
    EXPECT_GT(shown.top, 0);     // below the header
    EXPECT_EQ(hidden.top, 0);    // the header takes no room
    // Asked through the plain handle, which shows that the object filled this very window.
    EXPECT_EQ(::SendMessage(made, LVM_GETITEMCOUNT, 0, 0), 1);
    taken.UnsubclassWindow();
}

TEST_F(ListViewTest, RowsDrawTheirImagesWithMasks) {
    // One 16 x 16 image: a red square on magenta, which the mask makes transparent.
    std::vector<std::uint32_t> bits(16 * 16, 0x00FF00FF);
    // The square covers 4 to 11 in both directions. These pixels are 0x00RRGGBB, so 0x00FF0000 is
    // red, while RGB() keeps red in its lowest byte.
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) bits[y * 16 + x] = 0x00FF0000;
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(16, 16, 1, 32, bits.data()));
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 0));
    // The second argument is the colour to be masked out; 0 is the index of the first image.
    ASSERT_EQ(images.Add(&bitmap, RGB(255, 0, 255)), 0);
    Make(LVS_SINGLESEL | LVS_NOCOLUMNHEADER, 0);
    list.SetImageList(&images, LVSIL_SMALL);
    EXPECT_EQ(list.GetImageList(LVSIL_SMALL), &images);
    list.InsertItem(0, "picture", 0);
    // Paints at once, since the pixels are read straight from the window's DC.
    list.UpdateWindow();
    RECT row{};
    list.GetItemRect(0, &row, LVIR_BOUNDS);
    CDC* dc = list.GetDC();
    ASSERT_NE(dc, nullptr);
    // The image is centred in the row's height: a row of 20 pixels would put it 2 below the top.
    int imageTop = row.top + (RectHeight(row) - 16) / 2;
    // Images start 2 pixels in from the row's left edge. Point (8, 8) of the image is in the red
    // square and (1, 1) is in the masked margin, where the list's background shows through.
    EXPECT_EQ(dc->GetPixel(row.left + 2 + 8, imageTop + 8), RGB(255, 0, 0));
    EXPECT_EQ(dc->GetPixel(row.left + 2 + 1, imageTop + 1), WidgetTheme::Window());
    list.ReleaseDC(dc);
}

TEST_F(ListViewTest, SelectionLooksByFocusAndShowSelAlways) {
    struct Case {
        const char* what;
        DWORD style;
        bool focused;
        COLORREF face;
    };
    // Without the focus, LVS_SHOWSELALWAYS decides between the grey selection and none. The first
    // case leaves that style out to show that a focused list does not need it.
    const Case cases[] = {
        {"focused", 0, true, WidgetTheme::Accent()},
        {"unfocused, selection always shown", LVS_SHOWSELALWAYS, false, WidgetTheme::InactiveSelection()},
        {"unfocused, selection hidden", 0, false, WidgetTheme::Window()},
    };
    for (const Case& c : cases) {
        CListCtrl l;
        ASSERT_TRUE(l.Create(c.style | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, RECT{10, 150, 210, 250}, &host, 60));
        l.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
        l.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        l.InsertItem(0, "a");
        l.InsertItem(1, "b");
        l.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        // One of the two takes the focus in each case, so nothing carries over from the case
        // before.
        if (c.focused) l.SetFocus();
        else host.SetFocus();
        Pump();
        RECT row{};
        l.GetItemRect(1, &row, LVIR_BOUNDS);
        // Near the column's right end, well past the one-letter text. The selection reaches this
        // far only because LVS_EX_FULLROWSELECT is set.
        EXPECT_EQ(screen->Pixel(l.GetSafeHwnd(), POINT{row.right - 8, row.top + 3}), c.face) << c.what;
        // Frees the place and the id 60 for the next case's list.
        l.DestroyWindow();
    }
}

}  // namespace
