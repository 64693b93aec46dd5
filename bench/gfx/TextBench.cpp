// Text is the dominant cost of a repaint: shaping a label against drawing one
// that is already shaped, and a whole repaint's worth of labels.

#include "platform/gfx/Gdi.h"
#include "platform/gfx/CairoPtr.h"
#include "platform/gfx/TextLayoutCache.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr UINT kLabel = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;

struct Canvas {
    gfx::SurfacePtr surface{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 40)};
    CDC dc;
    Canvas() {
        dc.AttachToSurface(surface.get(), POINT{}, {RECT{0, 0, 200, 40}});
        dc.SelectObject(CFont::FromHandle(::GetStockObject(DEFAULT_GUI_FONT)));
        dc.SetBkMode(TRANSPARENT);
    }
};

// Every iteration draws a label the cache has not seen, so it is shaped first.
void BM_DrawTextShaping(benchmark::State& state) {
    Canvas c;
    RECT r{0, 0, 150, 24};
    std::uint64_t n = 0;
    std::string text;
    for (auto _ : state) {
        text = "Calendar " + std::to_string(n++);
        c.dc.DrawText(text, &r, kLabel);
    }
}
BENCHMARK(BM_DrawTextShaping);

// The same label again: drawn from the cache.
void BM_DrawTextCached(benchmark::State& state) {
    Canvas c;
    RECT r{0, 0, 150, 24};
    c.dc.DrawText("Calendar", &r, kLabel);
    for (auto _ : state) c.dc.DrawText("Calendar", &r, kLabel);
}
BENCHMARK(BM_DrawTextCached);

// A repaint of eight unchanged labels, as a pane with eight items does.
void BM_RepaintEightLabels(benchmark::State& state) {
    Canvas c;
    const char* labels[] = {"Mail", "Calendar", "Contacts", "Tasks", "Notes", "Folders", "Shortcuts", "Journal"};
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            RECT r{0, 0, 150, 24};
            c.dc.DrawText(labels[i], -1, &r, kLabel);
        }
    }
}
BENCHMARK(BM_RepaintEightLabels);

void BM_GetTextExtentCached(benchmark::State& state) {
    CDC dc;
    dc.AttachToScreen();
    dc.SelectObject(CFont::FromHandle(::GetStockObject(DEFAULT_GUI_FONT)));
    for (auto _ : state) benchmark::DoNotOptimize(dc.GetTextExtent("H"));
}
BENCHMARK(BM_GetTextExtentCached);

void BM_FillSolidRect(benchmark::State& state) {
    Canvas c;
    const RECT r{0, 0, 200, 40};
    for (auto _ : state) c.dc.FillSolidRect(&r, RGB(240, 240, 240));
}
BENCHMARK(BM_FillSolidRect);

// Style 3's element background: a vertical gradient over the same rectangle as the solid fill.
void BM_GradientFill(benchmark::State& state) {
    Canvas c;
    TRIVERTEX v[2]{};
    v[1].x = 200;
    v[1].y = 40;
    v[0].Red = v[0].Green = v[0].Blue = 0xFF00;
    v[1].Red = 0xD500;
    v[1].Green = 0xD100;
    v[1].Blue = 0xC900;
    GRADIENT_RECT mesh{0, 1};
    for (auto _ : state) c.dc.GradientFill(v, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}
BENCHMARK(BM_GradientFill);

}  // namespace
