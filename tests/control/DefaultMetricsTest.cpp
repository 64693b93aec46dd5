// The control's own metrics follow from the height of "H" in each font and from the
// loaded image sizes, measured anew at every layout.

#include "tests/control/PaneFixture.h"

#include "platform/core/CWindowDC.h"
#include "platform/gfx/CFont.h"
#include "platform/gfx/GdiDefs.h"
#include "platform/image/GdiplusBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace pane_test {
namespace {

// Gives the tests their expected text height on its own path, without asking the control. The DC
// belongs to no window. A null font, or one without a handle, is not selected, so the result is
// then the height in the DC's own font. The old font goes back before the DC is released.
int HeightOfH(CFont* font) {
    CWindowDC dc(nullptr);
    CFont* old = font && font->GetSafeHandle() ? dc.SelectObject(font) : nullptr;
    const int h = dc.GetTextExtent("H", 1).cy;
    if (old) dc.SelectObject(old);
    return h;
}

// The negative height asks for a character height, not a cell height, so the measured height of
// "H" need not equal the number passed in. This is why the tests compare with HeightOfH() and not
// with 20, 12 or 9.
LOGFONT FontOf(int pixelHeight) {
    LOGFONT lf{};
    lf.lfHeight = -pixelHeight;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    return lf;
}

// A strip of three cells of `cell`, with nothing drawn: only its size counts here.
std::unique_ptr<Gdiplus::Bitmap> BlankStrip(SIZE cell) {
    // A cell of 24 x 24 gives a bitmap of 72 x 24.
    return std::make_unique<Gdiplus::Bitmap>(3 * cell.cx, cell.cy, Gdiplus::PixelFormat32bppARGB);
}

class DefaultMetricsTest : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        // Null brings back the control's own metrics, which Defaults() then dereferences. It has
        // to follow the base SetUp(), which prepares the control.
        ctrl.SetRecalc(nullptr);
        // Three different sizes, so that a metric measured in the wrong font gives a wrong number.
        const LOGFONT caption = FontOf(20), stripe = FontOf(12), button = FontOf(9);
        ASSERT_TRUE(ctrl.SetCaptionFont(&caption));
        ASSERT_TRUE(ctrl.SetStripeFont(&stripe));
        ASSERT_TRUE(ctrl.SetButtonFont(&button));
    }
    Ctrl::IRecalc& Defaults() { return *ctrl.GetRecalc(); }
};

TEST_F(DefaultMetricsTest, FollowTheFontsWithoutImages) {
    const int caption = HeightOfH(ctrl.GetCaptionFont());
    const int stripe = HeightOfH(ctrl.GetStripeFont());
    const int button = HeightOfH(ctrl.GetButtonFont());
    // If two fonts had equal heights, the checks below could not tell which one was used.
    ASSERT_GT(caption, stripe);
    ASSERT_GT(stripe, button);
    ASSERT_GT(button, 0);
    EXPECT_EQ(Defaults().GetBorderWidth(&ctrl, nullptr), 1);
    EXPECT_EQ(Defaults().GetCaptionHeight(&ctrl, nullptr), caption + 8);
    EXPECT_EQ(Defaults().GetStripeHeight(&ctrl, nullptr), stripe + 6);
    EXPECT_EQ(Defaults().GetButtonHeight(&ctrl, nullptr), button + 6);
    // No image is loaded, so these widths are padding alone: 12 and 6.
    EXPECT_EQ(Defaults().GetButtonWidth(&ctrl, nullptr), 12);
    EXPECT_EQ(Defaults().GetMenuButtonWidth(&ctrl, nullptr), 6);
}

TEST_F(DefaultMetricsTest, TakeTheLargerOfTextAndImage) {
    const int stripe = HeightOfH(ctrl.GetStripeFont());
    const int button = HeightOfH(ctrl.GetButtonFont());
    struct Case {
        int largeHeight, smallWidth, smallHeight;
    };
    // The second case has images lower than the text, so the text decides the height; in the third
    // the images do, giving 60 + 6 and 50 + 6. Widths take no share from the text: 40 gives 52 and
    // 46.
    for (const Case c : {Case{24, 16, 16}, Case{2, 16, 1}, Case{60, 40, 50}}) {
        const SIZE large{24, c.largeHeight}, small{c.smallWidth, c.smallHeight};
        ASSERT_TRUE(ctrl.SetLargeImages(BlankStrip(large), nullptr, large));
        ASSERT_TRUE(ctrl.SetSmallImages(BlankStrip(small), nullptr, small));
        // No Update() comes first: the metrics answer from the images set at the time of the call.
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
    // Held by reference, so the checks below read the rectangle as the control has it at that
    // moment.
    const RECT& s = ctrl.GetSplitterRect();
    EXPECT_EQ(s.bottom - s.top, 6);
    ctrl.SetActiveSplitter(false);
    EXPECT_EQ(Defaults().GetSplitterHeight(&ctrl, nullptr), 4);
    // The metric already says 4, but the rectangle keeps its old height until the next Update().
    EXPECT_EQ(s.bottom - s.top, 6);
    ctrl.Update();
    EXPECT_EQ(s.bottom - s.top, 4);
}

TEST_F(DefaultMetricsTest, AreMeasuredAnewAtEveryLayout) {
    AddItems("SB");
    ctrl.Update();
    const int before = ctrl.GetCaptionRect().bottom - ctrl.GetCaptionRect().top;
    EXPECT_EQ(before, HeightOfH(ctrl.GetCaptionFont()) + 8);
    const LOGFONT larger = FontOf(40);
    ASSERT_TRUE(ctrl.SetCaptionFont(&larger));
    ctrl.Update();
    const int after = ctrl.GetCaptionRect().bottom - ctrl.GetCaptionRect().top;
    EXPECT_EQ(after, HeightOfH(ctrl.GetCaptionFont()) + 8);
    EXPECT_GT(after, before);
}

TEST_F(DefaultMetricsTest, LayoutUsesThemWith24And16PixelImages) {
    ASSERT_TRUE(ctrl.SetLargeImages(BlankStrip({24, 24}), nullptr, {24, 24}));
    ASSERT_TRUE(ctrl.SetSmallImages(BlankStrip({16, 16}), nullptr, {16, 16}));
    const LOGFONT captionFont = FontOf(13);
    ASSERT_TRUE(ctrl.SetCaptionFont(&captionFont));
    AddItems("SSSSSSBB");
    ctrl.Update();
    const int caption = HeightOfH(ctrl.GetCaptionFont()) + 8;
    const int stripe = std::max(HeightOfH(ctrl.GetStripeFont()), 24) + 6;
    EXPECT_EQ(ctrl.GetCaptionRect().bottom, 1 + caption);
    // 199 is the inner right edge, the width of 200 less the border of 1; 22 is the image width of
    // 16 plus 6.
    EXPECT_EQ(ctrl.GetMenuButtonRect().left, 199 - 22);
    // Each stripe takes one more pixel than its height. With the image deciding, that is 24 + 6 +
    // 1 = 31, and 186 for six; the two buttons add nothing here.
    EXPECT_EQ(ctrl.GetStripesRect().bottom - ctrl.GetStripesRect().top, 6 * (stripe + 1));
    EXPECT_EQ(ctrl.GetButtonBarRect().bottom - ctrl.GetButtonBarRect().top,
              std::max(HeightOfH(ctrl.GetButtonFont()), 16) + 6);
}

} // namespace
} // namespace pane_test
