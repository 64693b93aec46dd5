// The control's focus cue over each style's painting: the dotted rectangle one pixel
// inside the focused element, shown once a key was pressed while the control has the
// focus, gone after a click; a style with its own cue paints it instead.

#include "styles/PelmoraTabCtrlCustom1.h"
#include "styles/PelmoraTabCtrlCustom2.h"
#include "styles/PelmoraTabCtrlCustom3.h"
#include "styles/PelmoraTabCtrlCustom4.h"

#include "tests/control/CtrlWindowHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

using ctrltest::CtrlWindowHarness;
using Pixels = std::map<std::pair<int, int>, COLORREF>;

Pixels Around(CtrlWindowHarness& h, RECT r) {
    h.Pump();
    Pixels out;
    for (int y = r.top - 1; y <= r.bottom; ++y)
        for (int x = r.left - 1; x <= r.right; ++x) out[{x, y}] = h.screen->Pixel(h.ctrl.GetSafeHwnd(), POINT{x, y});
    return out;
}

bool OnCueOutline(const RECT& r, int x, int y) {
    const RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    const bool inside = x >= in.left && x < in.right && y >= in.top && y < in.bottom;
    return inside && (x == in.left || x == in.right - 1 || y == in.top || y == in.bottom - 1);
}

TEST(StyleFocusCue, ADottedRectangleInsideTheElementWhileKeyboardCuesShow) {
    PelmoraTabCtrlCustom1 style1;
    PelmoraTabCtrlCustom2 style2;
    PelmoraTabCtrlCustom3 style3;
    PelmoraTabCtrlCustom4 style4;
    PelmoraTabCtrlCustom1* styles[] = {&style1, &style2, &style3, &style4};
    for (int s = 0; s < 4; ++s) {
        for (bool onMenu : {false, true}) {
            const std::string what = "style " + std::to_string(s + 1) + (onMenu ? " menu button" : " stripe");
            CtrlWindowHarness h;
            h.ctrl.SetDraw(styles[s]);
            h.ctrl.Update();
            h.ctrl.SetFocus();
            if (onMenu) h.ctrl.SetFocusElement(PelmoraTabCtrl::HitMenuButton);
            const RECT r = onMenu ? h.ctrl.GetMenuButtonRect() : h.Item(0)->rect;
            const Pixels plain = Around(h, r);

            h.screen->Key(VK_SHIFT); // any key shows the cues
            const Pixels cue = Around(h, r);
            int changed = 0;
            for (const auto& [at, colour] : cue) {
                const COLORREF before = plain.at(at);
                if (colour == before) continue;
                ++changed;
                EXPECT_TRUE(OnCueOutline(r, at.first, at.second)) << what << " at " << at.first << "," << at.second;
                EXPECT_EQ(colour, before ^ 0xFFFFFFu) << what << ": the dots invert";
            }
            const int outline = 2 * (r.right - r.left - 2) + 2 * (r.bottom - r.top - 4);
            EXPECT_EQ(changed, outline / 2) << what << ": every other pixel of the outline";

            h.MoveTo(POINT{250, 100}); // in the parent, beside the control
            h.LeftDown();
            h.LeftUp();
            EXPECT_EQ(::GetFocus(), h.ctrl.GetSafeHwnd()) << what;
            EXPECT_EQ(Around(h, r), plain) << what << ": a click hides the cue";

        }
    }
}

// A style taking the cue over: called with the element and its whole rectangle, and
// nothing of the control's own rectangle is painted.
class OwnCue : public PelmoraTabCtrlCustom2, public PelmoraTabCtrl::FocusCue {
public:
    std::vector<std::string> calls;
    void DrawFocusCue(PelmoraTabCtrl*, CDC* dc, PelmoraTabCtrl::HitResult element, const RECT* rect) override {
        calls.push_back((element.GetItem() ? element.GetItem()->text : "menu") + " " + ctrltest::RectText(*rect));
        dc->FillSolidRect(rect->left, rect->top, 1, 1, RGB(255, 0, 255));
    }
};

TEST(StyleFocusCue, AStyleWithItsOwnCuePaintsItInstead) {
    OwnCue style;
    CtrlWindowHarness h;
    h.ctrl.SetDraw(&style);
    h.ctrl.Update();
    h.ctrl.SetFocus();
    h.ctrl.SetFocusElement(h.Item(7));
    h.Pump();
    EXPECT_TRUE(style.calls.empty()) << "no cue before a key";
    h.screen->Key(VK_SHIFT);
    h.Pump();
    ASSERT_FALSE(style.calls.empty());
    EXPECT_EQ(style.calls.back(), "Item 7 " + ctrltest::RectText(h.Item(7)->rect));
    const RECT r = h.Item(7)->rect;
    EXPECT_EQ(h.ClientPixel(POINT{r.left, r.top}), RGB(255, 0, 255));
}

} // namespace
