// The control's own metrics follow from the height of "H" in each font and from the
// loaded image sizes, measured anew at every layout.

#include "tests/control/PaneFixture.h"

#include "platform/core/CWindowDC.h"
#include "platform/gfx/CFont.h"
#include "platform/gfx/GdiDefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace pane_test {
namespace {

// Checks the built-in sizes by measuring the same fonts independently and adding the expected
// padding. SetUp swaps the fixture's metrics for the control's own and creates three fonts of
// falling size; the tests then write image sizes or new fonts straight into the private data.
// Asking Defaults() gives the value of that moment, while the stored rectangles keep their old
// size until the next Update(), so a layout check needs that call after each change.
int HeightOfH(CFont* font) {
    CWindowDC dc(nullptr);
    CFont* old = font && font->GetSafeHandle() ? dc.SelectObject(font) : nullptr;
    const int h = dc.GetTextExtent("H", 1).cy;
    if (old) dc.SelectObject(old);
    return h;
}

// A negative lfHeight asks for a character height without internal leading, so HeightOfH may
// return more than `pixelHeight`; the tests measure it instead of assuming it. A failed
// ASSERT_TRUE returns from this helper, not from the test that called it.
void MakeFont(CFont& font, int pixelHeight) {
    LOGFONT lf{};
    lf.lfHeight = -pixelHeight;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    font.DeleteObject();
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
}

class DefaultMetricsTest : public PaneTest {
protected:
    // The base fixture goes first because it installs metrics of its own; the null recalc after it
    // brings the control's built-in ones back.
    void SetUp() override {
        PaneTest::SetUp();
        ctrl.SetRecalc(nullptr);
        p = ctrl.GetPrivate();
        MakeFont(p->captionFont, 20);
        MakeFont(p->stripeFont, 12);
        MakeFont(p->buttonFont, 9);
    }
    PelmoraTabCtrl::Private* p = nullptr;
    Ctrl::IRecalc& Defaults() { return *ctrl.GetRecalc(); }
};

TEST_F(DefaultMetricsTest, FollowTheFontsWithoutImages) {
    const int caption = HeightOfH(&p->captionFont);
    const int stripe = HeightOfH(&p->stripeFont);
    const int button = HeightOfH(&p->buttonFont);
    // Three different heights are a precondition: with equal ones a metric that measured the wrong
    // font would still pass.
    ASSERT_GT(caption, stripe);
    ASSERT_GT(stripe, button);
    ASSERT_GT(button, 0);
    EXPECT_EQ(Defaults().GetBorderWidth(&ctrl, nullptr), 1);
    EXPECT_EQ(Defaults().GetCaptionHeight(&ctrl, nullptr), caption + 8);
    EXPECT_EQ(Defaults().GetStripeHeight(&ctrl, nullptr), stripe + 6);
    EXPECT_EQ(Defaults().GetButtonHeight(&ctrl, nullptr), button + 6);
    EXPECT_EQ(Defaults().GetButtonWidth(&ctrl, nullptr), 12);
    EXPECT_EQ(Defaults().GetMenuButtonWidth(&ctrl, nullptr), 6);
}

TEST_F(DefaultMetricsTest, TakeTheLargerOfTextAndImage) {
    const int stripe = HeightOfH(&p->stripeFont);
    const int button = HeightOfH(&p->buttonFont);
    struct Case {
        int largeHeight, smallWidth, smallHeight;
    };
    // With 60 and 40 x 50 the images win: stripe 66, button 52 x 56, menu button 46 wide. Heights
    // of 2 and 1 lose to the text, yet the widths still follow the 16-pixel image, 28 and 22.
    for (const Case c : {Case{24, 16, 16}, Case{2, 16, 1}, Case{60, 40, 50}}) {
        p->largeImageWidth = 24;
        p->largeImageHeight = c.largeHeight;
        p->smallImageWidth = c.smallWidth;
        p->smallImageHeight = c.smallHeight;
        EXPECT_EQ(Defaults().GetStripeHeight(&ctrl, nullptr), std::max(stripe, c.largeHeight) + 6);
        EXPECT_EQ(Defaults().GetButtonHeight(&ctrl, nullptr), std::max(button, c.smallHeight) + 6);
        EXPECT_EQ(Defaults().GetButtonWidth(&ctrl, nullptr), c.smallWidth + 12);
        EXPECT_EQ(Defaults().GetMenuButtonWidth(&ctrl, nullptr), c.smallWidth + 6);
    }
}

TEST_F(DefaultMetricsTest, SplitterFollowsTheOptionAtTheNextLayout) {
    AddItems("SB");
    ctrl.Update();
    EXPECT_EQ(Defaults().GetSplitterHeight(&ctrl, nullptr), 6);
    // Has to be a reference: it shows the stored rectangle again after the second Update(), which
    // a copy would not.
    const RECT& s = ctrl.GetSplitterRect();
    EXPECT_EQ(s.bottom - s.top, 6);
    ctrl.SetActiveSplitter(false);
    EXPECT_EQ(Defaults().GetSplitterHeight(&ctrl, nullptr), 4);
    EXPECT_EQ(s.bottom - s.top, 6);
    ctrl.Update();
    EXPECT_EQ(s.bottom - s.top, 4);
}

TEST_F(DefaultMetricsTest, AreMeasuredAnewAtEveryLayout) {
    AddItems("SB");
    ctrl.Update();
    const int before = ctrl.GetCaptionRect().bottom - ctrl.GetCaptionRect().top;
    EXPECT_EQ(before, HeightOfH(&p->captionFont) + 8);
    // The font is replaced behind the control's back, so a height cached at the first layout would
    // show up here.
    MakeFont(p->captionFont, 40);
    ctrl.Update();
    const int after = ctrl.GetCaptionRect().bottom - ctrl.GetCaptionRect().top;
    EXPECT_EQ(after, HeightOfH(&p->captionFont) + 8);
    EXPECT_GT(after, before);
}

TEST_F(DefaultMetricsTest, LayoutUsesThemWith24And16PixelImages) {
    p->largeImageWidth = 24;
    p->largeImageHeight = 24;
    p->smallImageWidth = 16;
    p->smallImageHeight = 16;
    MakeFont(p->captionFont, 13);
    AddItems("SSSSSSBB");
    ctrl.Update();
    const int caption = HeightOfH(&p->captionFont) + 8;
    const int stripe = std::max(HeightOfH(&p->stripeFont), 24) + 6;
    EXPECT_EQ(ctrl.GetCaptionRect().bottom, 1 + caption);
    // The inner right edge is 199, one border pixel inside a width of 200, and the menu button
    // takes 16 + 6 = 22, so it starts at 177.
    EXPECT_EQ(ctrl.GetMenuButtonRect().left, 199 - 22);
    // Each stripe takes one extra pixel; if the 24-pixel image is the taller part, that is 6 * (30
    // + 1) = 186.
    EXPECT_EQ(ctrl.GetStripesRect().bottom - ctrl.GetStripesRect().top, 6 * (stripe + 1));
    EXPECT_EQ(ctrl.GetButtonBarRect().bottom - ctrl.GetButtonBarRect().top,
              std::max(HeightOfH(&p->buttonFont), 16) + 6);
}

} // namespace
} // namespace pane_test
