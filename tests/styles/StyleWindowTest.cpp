// The styles with a control that has a real window: the tooltip window they create, layouts
// that follow their metrics, and painting the laid-out elements.

#include "styles/PelmoraTabCtrlCustom1.h"
#include "styles/PelmoraTabCtrlCustom2.h"
#include "styles/PelmoraTabCtrlCustom3.h"
#include "styles/PelmoraTabCtrlCustom4.h"
#include "styles/StylePane.h"

#include "platform/core/CClientDC.h"
#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"
#include "platform/widgets/CToolTipCtrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using styletest::Canvas;
using Item = PelmoraTabCtrl::Item;

namespace {

// A top-level window holding a control with `count` items, the last `buttons` in the button bar.
class WindowedPane {
public:
    // Creates the windows, hands over the style, adds the items and lays them out. The first count
    // - buttons items become stripes, so 4 and 3 give one stripe and three buttons; items beyond
    // the end of `texts` are called "Item". The control goes on using `style`, which must outlive
    // the pane, so the tests declare it first.
    WindowedPane(PelmoraTabCtrlCustom1& style, int count, int buttons,
                 std::vector<const char*> texts = {}) {
        frame_.CreateEx(0, AfxRegisterWndClass(0), "pane", WS_POPUP | WS_VISIBLE,
                        RECT{0, 0, 200, 400}, nullptr, 0);
        // The control fills the frame, so its pixels run from (0, 0) to (199, 399), which the
        // corner checks rely on.
        ctrl.Create(&frame_, WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 400}, 100);
        ctrl.SetToolTip(&style);
        ctrl.SetDraw(&style);
        ctrl.SetRecalc(&style);
        LOGFONT font{};
        font.lfHeight = -11;
        ctrl.SetCaptionFont(&font);
        ctrl.SetStripeFont(&font);
        ctrl.SetButtonFont(&font);
        for (int i = 0; i < count; ++i)
            ctrl.AddItem(nullptr, i < static_cast<int>(texts.size()) ? texts[i] : "Item", -1, -1);
        ctrl.SetStripeCount(count - buttons);
        ctrl.Update();
    }
    // `frame_` is declared after `ctrl` and would be destroyed first, so the windows are taken
    // down here by hand, child before parent.
    ~WindowedPane() {
        ctrl.DestroyWindow();
        frame_.DestroyWindow();
    }

    PelmoraTabCtrl ctrl;

private:
    CWnd frame_;
};

TEST(StyleWindow, CreateToolTipMakesAnAlwaysShownTooltipWithADropShadow) {
    PelmoraTabCtrlCustom1 style;
    WindowedPane pane(style, 2, 1);
    CToolTipCtrl* tip = style.CreateToolTip(&pane.ctrl);
    ASSERT_NE(tip, nullptr);
    // Copied out so that the window can still be asked about after DestroyToolTip without touching
    // `tip` again.
    const HWND hwnd = tip->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(hwnd));
    EXPECT_NE(tip->GetStyle() & TTS_ALWAYSTIP, 0u);
    // The drop shadow is a style of the window class, not of the single window, so it is read with
    // GetClassLong.
    EXPECT_NE(::GetClassLong(hwnd, GCL_STYLE) & CS_DROPSHADOW, 0u);
    style.DestroyToolTip(tip);
    EXPECT_FALSE(::IsWindow(hwnd));
    style.DestroyToolTip(nullptr);
}

// Item 0 is the only stripe; items 1 to 3 are buttons of about 60 pixels each, and only the long
// text of item 2 does not fit. Once the button texts are hidden, all three buttons need a tooltip,
// and the count is read after a new layout.
TEST(StyleWindow, TheLayoutRegistersTooltipsForCutButtonTextsOnly) {
    PelmoraTabCtrlCustom2 style;
    // Three buttons share the 180 pixels between the border and the menu button.
    WindowedPane pane(style, 4, 3,
                      {"Mail", "Tasks", "Business Affairs of the whole company", "Notes"});
    ASSERT_NE(pane.ctrl.GetToolTipCtrl(), nullptr);
    EXPECT_EQ(pane.ctrl.GetToolTipCtrl()->GetToolCount(), 1);
    EXPECT_TRUE(style.HasToolTip(&pane.ctrl, pane.ctrl.GetItem(2)));
    EXPECT_FALSE(style.HasToolTip(&pane.ctrl, pane.ctrl.GetItem(1)));
    pane.ctrl.SetShowButtonText(false);
    pane.ctrl.Update();
    EXPECT_EQ(pane.ctrl.GetToolTipCtrl()->GetToolCount(), 3);
}

TEST(StyleWindow, ThePaintedControlShowsEachStylesFrameWhereTheLayoutPutsIt) {
    PelmoraTabCtrlCustom1 style1;
    PelmoraTabCtrlCustom2 style2;
    PelmoraTabCtrlCustom3 style3;
    PelmoraTabCtrlCustom4 style4;
    // A braced list in a range-for needs one element type, so the derived styles are cast to their
    // common base class.
    for (PelmoraTabCtrlCustom1* style : {&style1, static_cast<PelmoraTabCtrlCustom1*>(&style2),
                                         static_cast<PelmoraTabCtrlCustom1*>(&style3),
                                         static_cast<PelmoraTabCtrlCustom1*>(&style4)}) {
        WindowedPane pane(*style, 4, 1);
        // Painting has to be finished before pixels are read: UpdateWindow paints the invalid area
        // at once, and the loop handles what is still queued.
        pane.ctrl.Invalidate(FALSE);
        pane.ctrl.UpdateWindow();
        MessageLoop::Instance().PumpMessages();
        CClientDC dc(&pane.ctrl);
        EXPECT_EQ(dc.GetPixel(0, 0), style->GetBorderColor());
        EXPECT_EQ(dc.GetPixel(199, 399), style->GetBorderColor());
        const RECT caption = pane.ctrl.GetCaptionRect();
        EXPECT_EQ(dc.GetPixel(caption.left + 1, caption.top + 1), style->GetCaptionColor());
        const RECT splitter = pane.ctrl.GetSplitterRect();
        const COLORREF splitterTop =
            style == &style3 ? RGB(127, 127, 127) : style->GetSeparatorColor();
        EXPECT_EQ(dc.GetPixel(splitter.left, splitter.top), splitterTop);
        // The glyph reaches the window: its down triangle's tip sits 6 columns and 12 rows into it.
        const RECT menu = pane.ctrl.GetMenuButtonRect();
        // The glyph is taken as a box of 8 x 13 centred in the menu button; at a width of 18 its
        // left edge lies 5 pixels in.
        const int gx = menu.left + (menu.right - menu.left - 8) / 2;
        const int gy = menu.top + (menu.bottom - menu.top - 13) / 2;
        EXPECT_EQ(dc.GetPixel(gx + 4, gy + 12), style->GetMenuButtonGlyphColor());
    }
}

TEST(StyleWindow, SplitterHeightOfTheLayoutFollowsTheStyle) {
    PelmoraTabCtrlCustom1 style1;
    PelmoraTabCtrlCustom3 style3;
    struct Row {
        PelmoraTabCtrlCustom1* style;
        bool active;
        int height;
    };
    const Row rows[] = {
        {&style1, true, 6}, {&style1, false, 4}, {&style3, true, 7}, {&style3, false, 5}};
    for (const Row& row : rows) {
        WindowedPane pane(*row.style, 4, 1);
        // The option changes after the constructor's layout, so a second Update is needed before
        // the rectangles are read.
        pane.ctrl.SetActiveSplitter(row.active);
        pane.ctrl.Update();
        const RECT& r = pane.ctrl.GetSplitterRect();
        EXPECT_EQ(r.bottom - r.top, row.height) << row.active;
        // The bar is never lower than 19 and the menu button is 18 wide, whatever the font.
        EXPECT_GE(pane.ctrl.GetButtonBarRect().bottom - pane.ctrl.GetButtonBarRect().top, 19);
        EXPECT_EQ(pane.ctrl.GetMenuButtonRect().right - pane.ctrl.GetMenuButtonRect().left, 18);
    }
}

TEST(StyleWindow, Style3NormalButtonsBlendIntoTheBar) {
    PelmoraTabCtrlCustom3 style;
    WindowedPane pane(style, 4, 2);
    // With a stripe selected, neither of the two buttons (items 2 and 3) is the selected item when
    // drawn.
    pane.ctrl.SelectItem(pane.ctrl.GetItem(0));
    Canvas canvas(200, 400);
    const RECT bar = pane.ctrl.GetButtonBarRect();
    // The bar goes first because the buttons are drawn over it. The canvas has the control's size,
    // so the layout's rectangles are used unshifted.
    style.DrawButtonBar(&pane.ctrl, canvas.dc(), &bar);
    for (int i = 2; i < 4; ++i)
        style.DrawButton(&pane.ctrl, canvas.dc(), pane.ctrl.GetItem(i));
    // Every row of the bar is one colour across its whole width, buttons included: white at the
    // top, (213, 209, 201) at the bottom.
    EXPECT_EQ(canvas.At(bar.left, bar.top), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(bar.left, bar.bottom - 1), RGB(213, 209, 201));
    // The leftmost pixel stands for its row. One that differs from it and is not the separator
    // colour must have less red, as dark text has: in the bottom row, where red is 213, a
    // differing pixel with red 213 or more fails.
    for (int y = bar.top; y < bar.bottom; ++y) {
        const COLORREF row = canvas.At(bar.left, y);
        for (int x = bar.left; x < bar.right; ++x) {
            const COLORREF px = canvas.At(x, y);
            // Only the separator lines of the second button and the texts differ.
            if (px != row && px != style.GetSeparatorColor()) {
                EXPECT_TRUE(GetRValue(px) < GetRValue(row)) << x << "," << y;
            }
        }
    }
}

TEST(StyleWindow, Style1BackgroundsKeepTheirFirstColoursWhenSystemColoursChange) {
    PelmoraTabCtrlCustom1 style;
    styletest::Pane pane;
    const RECT r{0, 0, 4, 4};
    const PelmoraTabCtrlCustom1::ElementState normal{};
    Canvas before(4, 4);
    // This first paint sets the colour to compare with, so it has to come before SetSysColors.
    style.DrawBackground(&pane.ctrl, before.dc(), &normal, &r);
    const COLORREF first = before.At(0, 0);
    const int index = COLOR_BTNFACE;
    const COLORREF changed = RGB(10, 200, 30);
    ::SetSysColors(1, &index, &changed);
    const int borderIndex = COLOR_BTNSHADOW;
    ::SetSysColors(1, &borderIndex, &changed);
    Canvas after(4, 4);
    style.DrawBackground(&pane.ctrl, after.dc(), &normal, &r);
    // Read while the changed colours are still in force, as after the reset it would no longer
    // show them. The checks wait until the reset is done.
    const COLORREF border = style.GetBorderColor();
    ::ResetSysColors();
    EXPECT_EQ(after.At(0, 0), first);
    // Everything else reads the system colour at each call.
    EXPECT_EQ(border, changed);
}

} // namespace
