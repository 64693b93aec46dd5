// Each style's pane in a right-to-left window is the left-to-right picture reflected, except
// where its texts and pictures are, which read as they are: for the pane at rest, during a
// reorder drag of a stripe and of a button (the dragged picture and the insertion mark),
// collapsed, and with the focus cue and a hovered button, at one and two device pixels per
// point. Texts and pictures are found as the pixels that change when the items have none;
// within each element their outline must be the mirror of the left-to-right one.

#include "styles/PelmoraTabCtrlCustom1.h"
#include "styles/PelmoraTabCtrlCustom2.h"
#include "styles/PelmoraTabCtrlCustom3.h"
#include "styles/PelmoraTabCtrlCustom4.h"
#include "styles/PelmoraTabCtrlCustom5.h"

#include "tests/support/DemoItems.h"
#include "tests/support/SurfacePixels.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Messages.h"
#include "platform/core/WindowApi.h"
#include "platform/gfx/GdiFunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ctrl = PelmoraTabCtrl;

LOGFONT Font(LONG weight) {
    LOGFONT lf{};
    lf.lfHeight = -11;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, "Tahoma", sizeof lf.lfFaceName - 1);
    return lf;
}

// A parent at `x` with the pane at (10, 10), 200 x 400: the demonstration's items, fonts and
// pictures, or (`bare`) the same items without texts and pictures.
struct Pane {
    Pane(PelmoraTabCtrlCustom1& style, bool rtl, bool bare, int x) {
        parent.CreateEx(rtl ? WS_EX_LAYOUTRTL : 0, AfxRegisterWndClass(0), "pane", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                        RECT{x, 0, x + 230, 420}, nullptr, 0);
        ctrl.Create(&parent, WS_CHILD | WS_VISIBLE, RECT{10, 10, 210, 410}, 100);
        ctrl.SetDraw(&style);
        ctrl.SetRecalc(&style);
        // The strips are loaded either way: the metrics follow their cells.
        ctrl.LoadLargeImages();
        ctrl.LoadSmallImages();
        const LOGFONT normal = Font(FW_NORMAL), bold = Font(FW_BOLD);
        ctrl.SetCaptionFont(&bold);
        ctrl.SetStripeFont(&bold);
        ctrl.SetButtonFont(&normal);
        const LPCSTR cls = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        for (const DemoItem& d : kDemoItems) {
            auto w = std::make_unique<CWnd>();
            w->Create(cls, "", WS_CHILD, RECT{0, 0, 10, 10}, &ctrl, static_cast<UINT>(200 + windows.size()));
            Ctrl::Item* item = ctrl.AddItem(w->GetSafeHwnd(), bare ? "" : d.text, bare ? -1 : d.image, bare ? -1 : d.image);
            item->disabled = d.disabled;
            windows.push_back(std::move(w));
        }
        ctrl.SetStripeCount(5);
        ctrl.SetReorder(true);
        ctrl.SetCollapsible(true);
        ctrl.Update();
    }
    ~Pane() {
        ctrl.SetDraw(nullptr);
        ctrl.DestroyWindow();
        parent.DestroyWindow();
    }
    RECT Window() const {
        RECT r{};
        ::GetWindowRect(ctrl.GetSafeHwnd(), &r);
        return r;
    }

    CWnd parent;
    Ctrl ctrl;
    std::vector<std::unique_ptr<CWnd>> windows;
};

// What the test does to every pane: `rel` turns a point of the left-to-right control (relative
// to its window) into the pixel to use in this one.
struct State {
    const char* name;
    std::function<void(HeadlessBackend&, Pane&, const std::function<POINT(POINT)>& rel)> enter;
};

// A press in the middle of visible item `index` and a drag 45 pixels down or to the left.
void Drag(HeadlessBackend& screen, Pane& pane, const std::function<POINT(POINT)>& rel, int index, POINT by) {
    const RECT r = pane.ctrl.GetItem(static_cast<unsigned>(index))->rect;
    // The item's middle in the left-to-right pane, whose rectangles are the same.
    const POINT at{r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
    const RECT w = pane.Window();
    const auto onScreen = [&](POINT p) {
        const POINT q = rel(p);
        return POINT{w.left + q.x, w.top + q.y};
    };
    screen.MoveMouse(onScreen(at));
    screen.Press();
    screen.MoveMouse(onScreen(POINT{at.x + by.x / 2, at.y + by.y / 2}));
    screen.MoveMouse(onScreen(POINT{at.x + by.x, at.y + by.y}));
}

const State kStates[] = {
    {"AtRest", [](HeadlessBackend&, Pane&, const auto&) {}},
    {"DraggingAStripe", [](HeadlessBackend& s, Pane& p, const auto& rel) { Drag(s, p, rel, 1, POINT{0, 45}); }},
    {"DraggingAButton", [](HeadlessBackend& s, Pane& p, const auto& rel) { Drag(s, p, rel, 6, POINT{-45, 0}); }},
    {"Collapsed", [](HeadlessBackend&, Pane& p, const auto&) { p.ctrl.SetCollapsed(true); }},
    {"FocusCueAndHover",
     [](HeadlessBackend& s, Pane& p, const auto& rel) {
         // The keyboard's focus on a stripe (a key press turns the cues on), the pointer over a button.
         p.ctrl.SetFocus();
         s.Key(VK_SHIFT);
         p.ctrl.SetFocusElement(p.ctrl.GetItem(3));
         const RECT r = p.ctrl.GetItem(6)->rect;
         const POINT at = rel(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
         s.MoveMouse(POINT{p.Window().left + at.x, p.Window().top + at.y});
     }},
};

struct StyleCase {
    const char* name;
    std::function<std::unique_ptr<PelmoraTabCtrlCustom1>()> make;
};
const StyleCase kStyles[] = {
    {"Style1", [] { return std::make_unique<PelmoraTabCtrlCustom1>(); }},
    {"Style2", [] { return std::make_unique<PelmoraTabCtrlCustom2>(); }},
    {"Style3", [] { return std::make_unique<PelmoraTabCtrlCustom3>(); }},
    {"Style4", [] { return std::make_unique<PelmoraTabCtrlCustom4>(); }},
    {"Style5", [] { return std::make_unique<PelmoraTabCtrlCustom5>(); }},
};

class MirroredStyle : public testing::TestWithParam<std::tuple<StyleCase, State, int>> {};

TEST_P(MirroredStyle, TheRightToLeftPictureIsTheLeftToRightOneReflectedSaveTextsAndPictures) {
    const auto& [styleCase, state, k] = GetParam();
    MessageLoop::Instance().Reset();
    // At `k` device pixels per point the pixels are read and compared in device pixels.
    HeadlessBackend screen{SIZE{1000, 440}, static_cast<double>(k)};
    SetBackend(&screen);
    {
        std::unique_ptr<PelmoraTabCtrlCustom1> style = styleCase.make();
        // Left to right with and without texts and pictures, then right to left the same.
        Pane ltr(*style, false, false, 0), ltrBare(*style, false, true, 250);
        Pane rtl(*style, true, false, 500), rtlBare(*style, true, true, 750);
        ASSERT_NE(rtl.ctrl.GetExStyle() & WS_EX_LAYOUTRTL, 0u);
        const int points = ltr.Window().right - ltr.Window().left;
        const int w = points * k;
        const int h = (ltr.Window().bottom - ltr.Window().top) * k;
        const auto same = [](POINT p) { return p; };
        const auto mirror = [points](POINT p) { return POINT{points - 1 - p.x, p.y}; };
        const auto device = [k](RECT r) { return RECT{r.left * k, r.top * k, r.right * k, r.bottom * k}; };
        // Each pane's pixels in the state, taken before the next pane gets the mouse (a drag
        // holds it); a drag is dropped afterwards.
        using Pixels = std::vector<COLORREF>;
        // The elements the texts and pictures belong to, as the state shows them.
        std::vector<std::pair<std::string, RECT>> elements;
        const auto take = [&](Pane& pane, const std::function<POINT(POINT)>& rel) {
            state.enter(screen, pane, rel);
            screen.Pump();
            if (elements.empty()) {
                const Ctrl& c = pane.ctrl;
                for (int i = 0; i < c.GetItemCount(); ++i)
                    elements.emplace_back(kDemoItems[i].text, device(c.GetItem(static_cast<unsigned>(i))->rect));
                elements.emplace_back("caption", device(c.GetCaptionRect()));
                elements.emplace_back("band", device(c.GetBandRect()));
            }
            gfx::SurfacePtr shot = screen.ScreenPicture();
            Pixels out;
            const RECT r = device(pane.Window());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) out.push_back(pixels::Colour(shot.get(), r.left + x, r.top + y));
            screen.Release();
            screen.Pump();
            return out;
        };
        const Pixels ltrP = take(ltr, same), ltrB = take(ltrBare, same);
        const Pixels rtlP = take(rtl, mirror), rtlB = take(rtlBare, mirror);
        const auto at = [&](const Pixels& p, int x, int y) { return p[static_cast<std::size_t>(y * w + x)]; };
        // Text or picture ink: a pixel that differs from the pane without them; right to left
        // looked up at the mirror of (x, y).
        const auto ltrInk = [&](int x, int y) { return at(ltrP, x, y) != at(ltrB, x, y); };
        const auto rtlInk = [&](int x, int y) { return at(rtlP, w - 1 - x, y) != at(rtlB, w - 1 - x, y); };

        int bareDiffer = 0, differ = 0, ink = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int m = w - 1 - x;
                bareDiffer += at(ltrB, x, y) != at(rtlB, m, y);
                ink += ltrInk(x, y);
                if (!ltrInk(x, y) && !rtlInk(x, y)) differ += at(ltrP, x, y) != at(rtlP, m, y);
            }
        }
        EXPECT_EQ(bareDiffer, 0) << "pixels of the pane without texts and pictures not mirrored";
        EXPECT_EQ(differ, 0) << "pixels beside the texts and pictures not mirrored";
        EXPECT_GT(ink, 500 * k * k) << "the texts and pictures were drawn";

        // Within each element the ink spans the mirror of its left-to-right span: the text
        // and the picture trade ends and read as they are, so their outlines agree to the
        // glyphs' and pictures' own margins.
        const auto span = [&](const RECT& r, const auto& inkAt) {
            RECT box{w, h, -1, -1};
            for (int y = std::max<LONG>(0, r.top); y < std::min<LONG>(h, r.bottom); ++y)
                for (int x = std::max<LONG>(0, r.left); x < std::min<LONG>(w, r.right); ++x)
                    if (inkAt(x, y)) box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                                                std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
            return box;
        };
        for (const auto& [name, r] : elements) {
            const RECT a = span(r, ltrInk), b = span(r, rtlInk);
            EXPECT_LE(std::abs(a.left - b.left), 3 * k) << name << ": " << a.left << " left to right, " << b.left;
            EXPECT_LE(std::abs(a.right - b.right), 3 * k) << name << ": " << a.right << " left to right, " << b.right;
            EXPECT_LE(std::abs(a.top - b.top), k) << name;
            EXPECT_LE(std::abs(a.bottom - b.bottom), k) << name;
        }
    }
    SetBackend(nullptr);
    MessageLoop::Instance().Reset();
}

INSTANTIATE_TEST_SUITE_P(Table, MirroredStyle,
                         testing::Combine(testing::ValuesIn(kStyles), testing::ValuesIn(kStates), testing::Values(1, 2)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name +
                                    "_Scale" + std::to_string(std::get<2>(info.param));
                         });

} // namespace
