// Which buttons get a tooltip, the tooltip window itself, and every style's metrics.

#include "styles/PelmoraTabCtrlCustom1.h"
#include "styles/PelmoraTabCtrlCustom2.h"
#include "styles/PelmoraTabCtrlCustom3.h"
#include "styles/PelmoraTabCtrlCustom4.h"
#include "styles/StylePane.h"

#include <gtest/gtest.h>

#include <string>

using styletest::Pane;
using Item = PelmoraTabCtrl::Item;

namespace {

// One layout of a button row and the pixels its parts take from the text. The test adds the
// measured text width to `reserved`, so the cases hold for any font.
struct ToolTipCase {
    const char* name;
    bool separators;
    bool secondButton; // the second button of the row gets a separator line, the first does not
    bool withImage;
    int reserved; // pixels of the button that are not text space
};

TEST(StyleToolTip, ToolTipExactlyWhenTheTextDoesNotFit) {
    // With separators the second button has one pixel less for text than the first (12 reserved
    // against 11). A small image costs 21 more in either setting: 7 becomes 28, 12 becomes 33.
    const ToolTipCase cases[] = {
        {"no separators, no image", false, false, false, 5 + 2},
        {"no separators, image", false, false, true, 5 + 16 + 5 + 2},
        {"separators, first button", true, false, false, 2 + 5 + 2 + 2},
        {"separators, second button", true, true, false, 3 + 5 + 2 + 2},
        {"separators, second button, image", true, true, true, 3 + 5 + 16 + 5 + 2 + 2},
    };
    PelmoraTabCtrlCustom1 style;
    const std::string text = "Folder List";
    for (const ToolTipCase& c : cases) {
        Pane pane;
        pane.SetFonts();
        if (c.withImage)
            pane.SetSmallStrips(styletest::DefaultSmallCells, nullptr);
        pane.ctrl.SetShowButtonSeparators(c.separators);
        const int textWidth =
            PelmoraTabCtrlCustom1::GetTextSize(pane.ctrl.GetButtonFont(), text).cx;
        ASSERT_GT(textWidth, 0);
        // Both buttons exist in every case, because the answer depends on the place in the row;
        // only the one under test gets a real rectangle.
        Item* first = pane.AddButton(text.c_str(), -1, c.withImage ? 0 : -1, {});
        Item* second = pane.AddButton(text.c_str(), -1, c.withImage ? 0 : -1, {});
        Item* item = c.secondButton ? second : first;
        // The limit is tried from both sides. If the text were 60 wide with 7 reserved, the widths
        // would be 67, 66 and 68, and only 66 must ask for a tooltip.
        for (int extra : {0, -1, 1}) {
            const int width = textWidth + c.reserved + extra;
            // The left edge is not zero, so an answer taken from `right` alone instead of the
            // width would fail.
            item->rect = {100, 0, 100 + width, 22};
            // Exactly as wide as its space: no tooltip; one pixel short: a tooltip.
            EXPECT_EQ(style.HasToolTip(&pane.ctrl, item), extra < 0)
                << c.name << " extra " << extra;
        }
    }
}

// At 500 pixels the short text fits, so the tooltip can only come from the hidden texts. Showing
// them again must take it away from the same item.
TEST(StyleToolTip, EveryButtonGetsATooltipWhileButtonTextsAreHidden) {
    PelmoraTabCtrlCustom1 style;
    Pane pane;
    pane.SetFonts();
    pane.ctrl.SetShowButtonText(false);
    Item* wide = pane.AddButton("Mail", -1, -1, {0, 0, 500, 22});
    EXPECT_TRUE(style.HasToolTip(&pane.ctrl, wide));
    pane.ctrl.SetShowButtonText(true);
    EXPECT_FALSE(style.HasToolTip(&pane.ctrl, wide));
}

// The height belongs to the font and not to the number of letters, so both texts must be equally
// high. An empty text must be zero wide; its height is not checked.
TEST(StyleToolTip, TextSizeGrowsWithTheText) {
    Pane pane;
    pane.SetFonts();
    const SIZE one = PelmoraTabCtrlCustom1::GetTextSize(pane.ctrl.GetButtonFont(), "H");
    const SIZE two = PelmoraTabCtrlCustom1::GetTextSize(pane.ctrl.GetButtonFont(), "HH");
    EXPECT_GT(one.cx, 0);
    EXPECT_GT(one.cy, 0);
    EXPECT_GT(two.cx, one.cx);
    EXPECT_EQ(two.cy, one.cy);
    EXPECT_EQ(PelmoraTabCtrlCustom1::GetTextSize(pane.ctrl.GetButtonFont(), "").cx, 0);
}

// Returns fixed metrics and records the `base` it was asked with.
class FixedMetrics : public PelmoraTabCtrl::IRecalc {
public:
    explicit FixedMetrics(int value) : value_(value) {}
    // Each metric adds its own offset to the value, so a style that forwards to the wrong one is
    // noticed: with 10, the stripe height gives 13 and the button height 14.
    int GetBorderWidth(PelmoraTabCtrl*, IRecalc* base) override { return Answer(base, 0); }
    int GetCaptionHeight(PelmoraTabCtrl*, IRecalc* base) override { return Answer(base, 1); }
    int GetSplitterHeight(PelmoraTabCtrl*, IRecalc* base) override { return Answer(base, 2); }
    int GetStripeHeight(PelmoraTabCtrl*, IRecalc* base) override { return Answer(base, 3); }
    int GetButtonHeight(PelmoraTabCtrl*, IRecalc* base) override { return Answer(base, 4); }
    int GetButtonWidth(PelmoraTabCtrl*, IRecalc* base) override { return Answer(base, 5); }
    int GetMenuButtonWidth(PelmoraTabCtrl*, IRecalc* base) override { return Answer(base, 6); }
    int calls = 0;
    bool sawNonNullBase = false;

private:
    int Answer(IRecalc* base, int offset) {
        ++calls;
        sawNonNullBase = sawNonNullBase || base != nullptr;
        return value_ + offset;
    }
    int value_;
};

// What a style must answer when the defaults start at `base`. The row for 15 sits exactly on the
// button height's limit, 15 + 4 = 19; the menu width is 18 in each row, although the default would
// be base + 6.
struct MetricsCase {
    int base; // the default metrics return base, base + 1, ... in interface order
    // Both splitter columns hold base + 2, since the fixed metrics ignore the control's option; a
    // style with its own splitter is checked against 7 and 5 instead.
    int border, caption, splitterActive, splitterInactive, stripe, button, buttonWidth, menuWidth;
};

TEST(StyleMetrics, EveryStyleAdjustsOnlyButtonHeightMenuWidthAndStyle3Splitter) {
    PelmoraTabCtrlCustom1 s1;
    PelmoraTabCtrlCustom2 s2;
    PelmoraTabCtrlCustom3 s3;
    PelmoraTabCtrlCustom4 s4;
    struct Row {
        const char* name;
        PelmoraTabCtrlCustom1* style;
        bool ownSplitter;
    };
    const Row styles[] = {{"style 1", &s1, false},
                          {"style 2", &s2, false},
                          {"style 3", &s3, true},
                          {"style 4", &s4, false}};
    // base 10: button height 14 is raised to 19; base 30: 34 stays.
    const MetricsCase cases[] = {
        {10, 10, 11, 12, 12, 13, 19, 15, 18},
        {15, 15, 16, 17, 17, 18, 19, 20, 18},
        {30, 30, 31, 32, 32, 33, 34, 35, 18},
    };
    for (const Row& row : styles) {
        for (const MetricsCase& c : cases) {
            Pane pane;
            FixedMetrics base(c.base);
            PelmoraTabCtrl* ctrl = &pane.ctrl;
            EXPECT_EQ(row.style->GetBorderWidth(ctrl, &base), c.border) << row.name;
            EXPECT_EQ(row.style->GetCaptionHeight(ctrl, &base), c.caption) << row.name;
            pane.ctrl.SetActiveSplitter(true);
            EXPECT_EQ(row.style->GetSplitterHeight(ctrl, &base),
                      row.ownSplitter ? 7 : c.splitterActive)
                << row.name;
            pane.ctrl.SetActiveSplitter(false);
            EXPECT_EQ(row.style->GetSplitterHeight(ctrl, &base),
                      row.ownSplitter ? 5 : c.splitterInactive)
                << row.name;
            EXPECT_EQ(row.style->GetStripeHeight(ctrl, &base), c.stripe) << row.name;
            EXPECT_EQ(row.style->GetButtonHeight(ctrl, &base), c.button) << row.name;
            EXPECT_EQ(row.style->GetButtonWidth(ctrl, &base), c.buttonWidth) << row.name;
            EXPECT_EQ(row.style->GetMenuButtonWidth(ctrl, &base), c.menuWidth) << row.name;
            // The default is asked with a null base, and never for the two constants.
            EXPECT_FALSE(base.sawNonNullBase) << row.name;
            // Eight queries are made above, two of them for the splitter. The menu width is not
            // passed on, which leaves 7; style 3 also answers both splitter queries itself, which
            // leaves 5.
            EXPECT_EQ(base.calls, row.ownSplitter ? 5 : 7) << row.name;
        }
    }
}

TEST(StyleMetrics, WithTheControlsOwnDefaults) {
    PelmoraTabCtrlCustom1 s1;
    PelmoraTabCtrlCustom3 s3;
    Pane pane;
    pane.SetFonts();
    // The control's real defaults replace the fixed ones here. Style 1 passes the splitter on and
    // shows the default 6 and 4, while style 3 keeps 7 and 5.
    PelmoraTabCtrl::IRecalc* defaults = pane.ctrl.GetDefaultRecalc();
    pane.ctrl.SetActiveSplitter(true);
    EXPECT_EQ(s1.GetSplitterHeight(&pane.ctrl, defaults), 6);
    EXPECT_EQ(s3.GetSplitterHeight(&pane.ctrl, defaults), 7);
    pane.ctrl.SetActiveSplitter(false);
    EXPECT_EQ(s1.GetSplitterHeight(&pane.ctrl, defaults), 4);
    EXPECT_EQ(s3.GetSplitterHeight(&pane.ctrl, defaults), 5);
    EXPECT_EQ(s1.GetBorderWidth(&pane.ctrl, defaults), 1);
    EXPECT_GE(s1.GetButtonHeight(&pane.ctrl, defaults), 19);
    EXPECT_EQ(s1.GetMenuButtonWidth(&pane.ctrl, defaults), 18);
}

} // namespace
