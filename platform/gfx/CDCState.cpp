/*
 * Puts the state's selections to use: stock objects fill the starting slots, the selected bitmap
 * becomes the raster target, and a brush becomes the cairo source.
 */
#include "platform/gfx/CDCState.h"

using namespace gfx::dc;

void CDC::State::ResetSelections() {
    const StartSelections& start = DcStartSelections();
    a.font.Set(start.font, start.fontData);
    a.pen.Set(start.pen, start.penData);
    a.brush.Set(start.brush, start.brushData);
}

bool CDC::State::TargetBitmap() {
    if (!a.bitmap.data || !a.bitmap.data->Surface()) return false;
    raster.origin = POINT{};
    raster.system = {RECT{0, 0, a.bitmap.data->Width(), a.bitmap.data->Height()}};
    // Without `memory` or a layout width, this reads the origin and system rectangles, so both are
    // set first.
    ApplyLayout();
    return raster.SetTarget(a.bitmap.data->Surface());
}

bool CDC::State::SetBrushSource(cairo_t* c, const gfx::BrushData* brush) const {
    if (!brush || brush->style == BS_NULL) return false;
    if (brush->style == BS_SOLID) {
        SetSource(c, brush->color);
        return true;
    }
    if (!brush->pattern) return false;
    gfx::SurfacePtr tile = brush->pattern->Render(a.textColor, a.bkColor);
    if (!tile) return false;
    // Cairo holds its own references, so tile and pattern may be released on return.
    const gfx::PatternPtr pattern(cairo_pattern_create_for_surface(tile.get()));
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    // Maps user space to tile space: with brushOrg.x 3, x = 5 reads tile column 2.
    cairo_matrix_init_translate(&m, -a.brushOrg.x, -a.brushOrg.y);
    cairo_pattern_set_matrix(pattern.get(), &m);
    cairo_set_source(c, pattern.get());
    return true;
}
