// Costs of the image paths a repaint uses: decoding a strip, drawing one cell of it
// (premultiplied copy kept), and drawing right after the pixels changed (copy rebuilt).

#include "platform/gfx/CDC.h"
#include "platform/gfx/CairoPtr.h"
#include "platform/image/Gdiplus.h"
#include "platform/image/PngDecoder.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// DrawCells declares this first, so it is destroyed last: GDI+ is up before the Bitmap and
// Graphics are built and shuts down after both are gone.
struct Library {
    Library() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    }
    ~Library() { Gdiplus::GdiplusShutdown(token); }
    ULONG_PTR token = 0;
};

// Cairo may hand over the PNG in several chunks, so each call adds to the end of the vector passed
// as closure. Returning success lets the encoder carry on.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<BYTE>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// A 168 x 24 strip of seven soft-edged discs, encoded as PNG, like the program's strips.
std::vector<BYTE> LargeStrip() {
    gfx::SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 168, 24));
    gfx::ContextPtr cr(cairo_create(s.get()));
    for (int i = 0; i < 7; ++i) {
        cairo_set_source_rgba(cr.get(), i / 7.0, 0.5, 1 - i / 7.0, 0.9);
        // Disc i is centred in its own 24-pixel cell. For i = 3 the centre is x = 84 and the disc
        // spans 73.5 to 94.5, inside the cell 72 to 96, so drawing one cell picks up nothing of
        // its neighbours.
        cairo_arc(cr.get(), i * 24 + 12, 12, 10.5, 0, 6.2832);
        cairo_fill(cr.get());
    }
    std::vector<BYTE> png;
    cairo_surface_write_to_png_stream(s.get(), Append, &png);
    return png;
}

void BM_DecodeLargeStrip(benchmark::State& state) {
    const auto bytes = LargeStrip();
    for (auto _ : state) {
        PngImage img;
        benchmark::DoNotOptimize(DecodePng(bytes, img));
    }
}
BENCHMARK(BM_DecodeLargeStrip);

void DrawCells(benchmark::State& state, bool touchPixels) {
    Library lib;
    const auto bytes = LargeStrip();
    Gdiplus::Bitmap strip(std::span<const BYTE>(bytes.data(), bytes.size()));
    gfx::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 40));
    CDC dc;
    dc.AttachToSurface(surface.get(), POINT{}, {RECT{0, 0, 200, 40}});
    Gdiplus::Graphics g(dc.GetSafeHdc());
    int cell = 0;
    for (auto _ : state) {
        // The corner lies outside the first disc and is already transparent, so this marks the
        // pixels as changed while the picture stays the same in both benchmarks.
        if (touchPixels) strip.SetPixel(0, 0, Gdiplus::Color(0, 0, 0, 0));
        // The source column steps through the strip: cell 6 reads x = 144 to 168, its right edge,
        // and the next pass wraps to 0.
        g.DrawImage(&strip, 4, 8, cell * 24, 0, 24, 24, Gdiplus::UnitPixel);
        cell = (cell + 1) % 7;
    }
}

void BM_DrawCell(benchmark::State& state) { DrawCells(state, false); }
BENCHMARK(BM_DrawCell);

void BM_DrawCellAfterChange(benchmark::State& state) { DrawCells(state, true); }
BENCHMARK(BM_DrawCellAfterChange);

}  // namespace
