// What one repaint of the styles' elements costs: the frame, eight stripes and buttons, and the
// menu button glyph, painted into a memory surface as the control's paint does.

#include "demo/DemoPaneRecipe.h"
#include "styles/PelmoraTabCtrlCustom1.h"
#include "styles/PelmoraTabCtrlCustom2.h"
#include "styles/PelmoraTabCtrlCustom3.h"
#include "styles/PelmoraTabCtrlCustom4.h"


#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int Width = 200;
constexpr int Height = 420;

// A control without a window, its eight items laid out by hand as the layout would place them.
struct Scene {
    PelmoraTabCtrl ctrl;
    CDC dc;
    CBitmap bitmap;
    CBitmap* previous = nullptr;

    Scene() {
        const LOGFONT normal = DemoPaneRecipe::Font(FW_NORMAL);
        const LOGFONT bold = DemoPaneRecipe::Font(FW_BOLD);
        ctrl.SetCaptionFont(&bold);
        ctrl.SetStripeFont(&bold);
        ctrl.SetButtonFont(&normal);
        // The demo's texts without pictures: the styles' own painting alone.
        for (int i = 0; i < DemoPaneRecipe::ItemCount; ++i) {
            PelmoraTabCtrl::Item* item = ctrl.AddItem(nullptr, DemoPaneRecipe::Items[i].text, -1, -1);
            item->inButtonBar = i >= 6;
            item->rect = i < 6 ? RECT{1, 200 + 31 * i, Width - 1, 231 + 31 * i}
                               : RECT{1 + 28 * (i - 6), 390, 29 + 28 * (i - 6), 412};
        }
        ctrl.PreviewState(ctrl.GetSelected(), ctrl.GetItem(3), nullptr);
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, Width, Height);
        previous = dc.SelectObject(&bitmap);
        dc.SetBkMode(TRANSPARENT);
    }
    ~Scene() { dc.SelectObject(previous); }

    // DrawBegin and DrawEnd bracket the other calls. The caption, stripe and button fonts are
    // selected here, just before the elements that use them, so moving a draw call past a
    // SelectObject changes its font. The bar (x = 57 to 181) and the menu button (181 to 199) meet
    // without overlapping, and the buttons fill the row to their left.
    void Paint(PelmoraTabCtrl::Draw& draw) {
        const RECT client{0, 0, Width, Height};
        const RECT caption{1, 1, Width - 1, 22};
        const RECT splitter{1, 190, Width - 1, 196};
        const RECT bar{57, 390, Width - 19, 412};
        const RECT menu{Width - 19, 390, Width - 1, 412};
        draw.DrawBegin(&ctrl, &dc);
        draw.DrawBorder(&ctrl, &dc, &client);
        dc.SelectObject(ctrl.GetCaptionFont());
        draw.DrawCaption(&ctrl, &dc, &caption);
        draw.DrawSplitter(&ctrl, &dc, &splitter);
        draw.DrawMenuButton(&ctrl, &dc, &menu);
        draw.DrawButtonBar(&ctrl, &dc, &bar);
        dc.SelectObject(ctrl.GetStripeFont());
        // The split at 6 must match the inButtonBar flags and rectangles set in the constructor.
        for (int i = 0; i < 6; ++i)
            draw.DrawStripe(&ctrl, &dc, ctrl.GetItem(i), true);
        dc.SelectObject(ctrl.GetButtonFont());
        for (int i = 6; i < 8; ++i)
            draw.DrawButton(&ctrl, &dc, ctrl.GetItem(i));
        draw.DrawEnd(&ctrl, &dc);
    }
};

// The scene is built once, outside the timed loop, and repainted over the same bitmap.
// ClobberMemory makes the compiler treat the written pixels as observed.
template <class Style> void BM_PaintControl(benchmark::State& state) {
    Scene scene;
    Style style;
    for (auto _ : state) {
        scene.Paint(style);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_TEMPLATE(BM_PaintControl, PelmoraTabCtrlCustom1);
BENCHMARK_TEMPLATE(BM_PaintControl, PelmoraTabCtrlCustom2);
BENCHMARK_TEMPLATE(BM_PaintControl, PelmoraTabCtrlCustom3);
BENCHMARK_TEMPLATE(BM_PaintControl, PelmoraTabCtrlCustom4);

void BM_MenuButton(benchmark::State& state) {
    Scene scene;
    PelmoraTabCtrlCustom1 style;
    // Same 18 x 22 size as the menu rectangle in Paint, moved to the origin, so the glyph is timed
    // apart from the rest of the frame.
    const RECT menu{0, 0, 18, 22};
    for (auto _ : state)
        style.DrawMenuButton(&scene.ctrl, &scene.dc, &menu);
}
BENCHMARK(BM_MenuButton);

} // namespace
