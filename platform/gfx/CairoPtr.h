#pragma once
// Owning smart pointers for the cairo, Pango and GLib objects the drawing layer
// keeps. Each releases its object with the library's own unref function.

#include "platform/base/Export.h"
#include <cairo.h>
#include <glib-object.h>
#include <pango/pango.h>

#include <memory>

namespace gfx {

struct PELMORA_API CairoSurfaceUnref {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct PELMORA_API CairoContextUnref {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PELMORA_API CairoPatternUnref {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
struct PELMORA_API GObjectUnref {
    void operator()(void* o) const { g_object_unref(o); }
};
struct PELMORA_API PangoFontDescriptionFree {
    void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
struct PELMORA_API PangoAttrListUnref {
    void operator()(PangoAttrList* l) const { pango_attr_list_unref(l); }
};
struct PELMORA_API PangoFontMetricsUnref {
    void operator()(PangoFontMetrics* m) const { pango_font_metrics_unref(m); }
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceUnref>;
using ContextPtr = std::unique_ptr<cairo_t, CairoContextUnref>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, CairoPatternUnref>;
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectUnref>;
using PangoContextPtr = std::unique_ptr<PangoContext, GObjectUnref>;
using FontMapPtr = std::unique_ptr<PangoFontMap, GObjectUnref>;
using FontPtr = std::unique_ptr<PangoFont, GObjectUnref>;
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, PangoFontDescriptionFree>;
using AttrListPtr = std::unique_ptr<PangoAttrList, PangoAttrListUnref>;
using FontMetricsPtr = std::unique_ptr<PangoFontMetrics, PangoFontMetricsUnref>;

// Takes a new reference to a surface someone else owns.
inline SurfacePtr RefSurface(cairo_surface_t* s) {
    return SurfacePtr(s ? cairo_surface_reference(s) : nullptr);
}

}  // namespace gfx
