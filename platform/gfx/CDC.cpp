// CDC's attachment, memory DCs, selections, saved states, colours and modes, and clipping.
#include "platform/gfx/CDC.h"

#include "platform/gfx/CBitmap.h"
#include "platform/gfx/CBrush.h"
#include "platform/gfx/CDCState.h"
#include "platform/gfx/CFont.h"
#include "platform/gfx/CPen.h"
#include "platform/gfx/CRgn.h"
#include "platform/gfx/HandleRegistry.h"
#include "platform/gfx/RegionData.h"
#include "platform/gfx/SurfaceScale.h"

#include <utility>

using namespace gfx::dc;
using gfx::GdiHandleTable;
using gfx::GdiKind;

namespace {

// Live device contexts. Never destroyed: DCs with static storage may detach during exit.
gfx::HandleRegistry<HDC, CDC*>& DcRegistry() {
    static auto* registry = new gfx::HandleRegistry<HDC, CDC*>(0x100);
    return *registry;
}

}  // namespace

// A DC owns its state; the window system keeps the DCs it hands out for paints, with their
// states and the lists' room, so a paint allocates none.
CDC::CDC() : m_state(std::make_unique<State>()) {}

// Takes the handle out of the registry so that FromHandle cannot return a pointer to a destroyed
// DC.
CDC::~CDC() { UnregisterHandle(); }

CDC* CDC::FromHandle(HDC hdc) {
    CDC* const* dc = DcRegistry().Find(hdc);
    return dc ? *dc : nullptr;
}

void CDC::RegisterHandle() {
    // A DC that already has a handle keeps it. Elsewhere a non-null m_hDC is the test for an
    // attached DC, so the attaching methods call this last, once the state is ready.
    if (!m_hDC) m_hDC = DcRegistry().Add(this);
}

void CDC::UnregisterHandle() {
    if (m_hDC) DcRegistry().Remove(m_hDC);
    m_hDC = nullptr;
}

bool CDC::AttachToSurface(cairo_surface_t* surface, POINT origin, const std::vector<RECT>& visibleRects) {
    Detach();
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
    // Fetched after Detach, which may replace the state object and would leave an earlier
    // reference dangling. If SetTarget then fails, the DC stays detached, with no handle.
    State& s = S();
    if (!s.raster.SetTarget(surface)) return false;
    s.raster.origin = origin;
    s.raster.system.assign(visibleRects.begin(), visibleRects.end());
    s.ResetSelections();
    RegisterHandle();
    return true;
}

void CDC::Detach() {
    UnregisterHandle();
    // Kept DCs keep their lists' room for the next attachment, unless it grew far (a window
    // with very many children): then the state is made afresh.
    if (m_state && m_state->Small()) m_state->Reset();
    else m_state = std::make_unique<State>();
}

cairo_surface_t* CDC::ScreenSurface() {
    // A single pixel shared by the DCs attached to the screen; what is drawn on it does not reach
    // a display.
    static const gfx::SurfacePtr screen(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    return screen.get();
}

bool CDC::AttachToScreen() {
    static const std::vector<RECT> whole{RECT{0, 0, 1, 1}};
    return AttachToSurface(ScreenSurface(), POINT{}, whole);
}

// Callers bracket their drawing with save/restore; one that leaves another clip behind is
// caught by the clip's extents at the next primitive.
cairo_t* CDC::GetCairoContext() { return S().raster.Cairo(); }

cairo_surface_t* CDC::GetTargetSurface() const { return S().raster.Surface(); }

POINT CDC::GetSurfaceOrigin() const { return S().raster.origin; }

void CDC::SetLayoutWidth(LONG width) {
    S().layoutWidth = std::max<LONG>(width, 0);
    S().ApplyLayout();
}

LONG CDC::GetLayoutWidth() const { return S().raster.MirrorWidth(); }

DWORD CDC::SetLayout(DWORD layout) {
    // Any bit beyond the two known flags refuses the whole call and leaves the layout unchanged.
    if (!m_hDC || (layout & ~(LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED))) return GDI_ERROR;
    const DWORD previous = std::exchange(S().a.layout, layout);
    S().ApplyLayout();
    return previous;
}

DWORD CDC::GetLayout() const { return m_hDC ? S().a.layout : GDI_ERROR; }

double CDC::UnmirrorCairoContext(cairo_t* cr, double x, double width) const {
    const gfx::RasterTarget& raster = S().raster;
    if (!cr || !raster.Mirrored()) return x;
    raster.Unmirror(cr);
    // Reflects a box and returns its new left edge, which was its right edge: with a mirror width
    // of 200, a box at 10 that is 30 wide starts at 200 - 10 - 30 = 160. The context itself has
    // been changed by now, so callers that go on using it need their own save and restore. An
    // unmirrored DC returns x and leaves the context alone.
    return static_cast<double>(raster.MirrorWidth()) - x - width;
}

int CDC::GetDeviceCaps(int index) const {
    cairo_surface_t* surface = S().raster.Surface();
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    // The size is in logical pixels, not device pixels, and is 0 when the target is not a pixel
    // surface.
    case HORZRES: return gfx::RasterTarget::IsPixelSurface(surface) ? gfx::LogicalWidth(surface) : 0;
    case VERTRES: return gfx::RasterTarget::IsPixelSurface(surface) ? gfx::LogicalHeight(surface) : 0;
    default: return 0;
    }
}

// --- Memory DCs ---

BOOL CDC::CreateCompatibleDC(CDC* compatible) {
    // Read before Detach because `compatible` may be this very DC, whose layout the reset would
    // lose.
    const DWORD layout = compatible && compatible->GetSafeHdc() ? compatible->GetLayout() : LAYOUT_LTR;
    Detach();
    State& s = S();
    s.a.layout = layout;
    s.memory = true;
    s.ResetSelections();
    // A memory DC starts with the default stock bitmap selected, so it has something to draw on at
    // once. If that cannot be made the target, the DC is detached again and gets no handle.
    s.a.bitmap.Set(::GetStockObject(gfx::kDefaultBitmapStock));
    if (!s.TargetBitmap()) {
        Detach();
        return FALSE;
    }
    RegisterHandle();
    return TRUE;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    Detach();
    return TRUE;
}

// --- Selection ---

HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
    if (!m_hDC || !object) return nullptr;
    const auto data = GdiHandleTable::Instance().Find(object);
    if (!data) return nullptr;
    State& s = S();
    switch (data->Kind()) {
    case GdiKind::Font: {
        const HGDIOBJ previous = s.a.font.handle;
        s.a.font.Set(object, data);
        return previous;
    }
    case GdiKind::Pen: {
        const HGDIOBJ previous = s.a.pen.handle;
        s.a.pen.Set(object, data);
        return previous;
    }
    case GdiKind::Brush: {
        const HGDIOBJ previous = s.a.brush.handle;
        s.a.brush.Set(object, data);
        return previous;
    }
    case GdiKind::Bitmap: {
        auto bitmap = std::static_pointer_cast<gfx::BitmapData>(data);
        // Only a memory DC can change its bitmap, and a monochrome bitmap has no surface to draw
        // on; both cases return null with the selection untouched.
        if (!s.memory || !bitmap->Surface()) return nullptr;
        const auto previous = s.a.bitmap;
        s.a.bitmap.Set(object, data);
        if (!s.TargetBitmap()) {
            // Puts the former bitmap back and targets it again, so the selected handle and the
            // surface drawn on do not part ways.
            s.a.bitmap = previous;
            s.TargetBitmap();
            return nullptr;
        }
        return previous.handle;
    }
    case GdiKind::Region: {
        const int result = ExtSelectClipRgn(static_cast<HRGN>(object), RGN_COPY);
        // For a region the return value is the clip's result code carried in a pointer, not the
        // handle of a previous object; it must not be selected back or dereferenced.
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(result));
    }
    }
    return nullptr;
}

CFont* CDC::SelectObject(CFont* font) {
    // The wrapper overloads go through the handle form and look up the wrapper of the object that
    // was selected before. A null argument selects nothing.
    return font ? CFont::FromHandle(SelectObject(font->GetSafeHandle())) : nullptr;
}
CPen* CDC::SelectObject(CPen* pen) {
    return pen ? CPen::FromHandle(SelectObject(pen->GetSafeHandle())) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* brush) {
    return brush ? CBrush::FromHandle(SelectObject(brush->GetSafeHandle())) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return bitmap ? CBitmap::FromHandle(SelectObject(bitmap->GetSafeHandle())) : nullptr;
}
// Unlike the overloads above, null has an effect here: it lifts the user clip. The result is a
// region code.
int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }

CGdiObject* CDC::SelectStockObject(int index) {
    return CGdiObject::FromHandle(SelectObject(::GetStockObject(index)));
}

CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(S().a.font.handle); }
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(S().a.pen.handle); }
CBrush* CDC::GetCurrentBrush() const { return CBrush::FromHandle(S().a.brush.handle); }
CBitmap* CDC::GetCurrentBitmap() const { return CBitmap::FromHandle(S().a.bitmap.handle); }

// --- Saved states ---

int CDC::SaveDC() {
    if (!m_hDC) return 0;
    // Copies the whole attribute set, including selections, colours, modes, layout and clip. The
    // result is the depth after the push, so the first save returns 1.
    S().saved.push_back(S().a);
    return static_cast<int>(S().saved.size());
}

BOOL CDC::RestoreDC(int saved) {
    State& s = S();
    if (!m_hDC || saved == 0) return FALSE;
    const int depth = static_cast<int>(s.saved.size());
    // A negative number counts back from the newest save: at depth 3, -1 is level 3 and -3 is
    // level 1, while -4 gives 0 and is refused.
    const int level = saved > 0 ? saved : depth + saved + 1;
    if (level < 1 || level > depth) return FALSE;
    // Compared before the attributes are overwritten, so that the surface is targeted again only
    // when the bitmap differs.
    const bool bitmapChanged = s.saved[level - 1].bitmap.handle != s.a.bitmap.handle;
    s.a = s.saved[level - 1];
    // Drops the restored level and those above it: restoring level 2 of 3 leaves one saved state.
    s.saved.resize(level - 1);
    if (s.memory && bitmapChanged) s.TargetBitmap();
    s.ApplyLayout();
    return TRUE;
}

// --- Colours and modes ---

COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(S().a.textColor, color & 0xFFFFFF); }
COLORREF CDC::GetTextColor() const { return S().a.textColor; }
// Like the text colour, keeps the low 24 bits: 0x01FFFFFF is stored as 0xFFFFFF.
COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(S().a.bkColor, color & 0xFFFFFF); }
COLORREF CDC::GetBkColor() const { return S().a.bkColor; }

int CDC::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return std::exchange(S().a.bkMode, mode);
}
int CDC::GetBkMode() const { return S().a.bkMode; }

CPoint CDC::SetBrushOrg(int x, int y) { return CPoint(std::exchange(S().a.brushOrg, POINT{x, y})); }
CPoint CDC::GetBrushOrg() const { return CPoint(S().a.brushOrg); }

// --- Clipping ---

int CDC::ClipResult() const {
    const std::size_t rects = S().raster.EffectiveClipBox(nullptr);
    // The code describes the clip in effect, not just the user's part: no rectangle is null, one
    // is simple, and more are complex.
    if (rects == 0) return NULLREGION;
    return rects == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CDC::SelectClipRgn(CRgn* region) { return ExtSelectClipRgn(region, RGN_COPY); }

int CDC::ExtSelectClipRgn(CRgn* region, int mode) {
    return ExtSelectClipRgn(region ? static_cast<HRGN>(region->GetSafeHandle()) : nullptr, mode);
}

int CDC::ExtSelectClipRgn(HRGN region, int mode) {
    if (!m_hDC) return RGN_ERROR;
    State& s = S();
    const auto* data = GdiHandleTable::Instance().PeekAs<gfx::RegionData>(region, GdiKind::Region);
    // A null handle is a valid request, "no region", but a handle that does not name a region is
    // an error.
    if (region && !data) return RGN_ERROR;
    switch (mode) {
    case RGN_COPY:
        // Copying from no region removes the user clip only; the visible rectangles and the meta
        // clip still bound the drawing. The region's rectangle is copied, so later changes to the
        // region do not move the clip.
        s.a.clip.hasUser = data != nullptr;
        s.a.clip.user = data ? Sane(data->rect) : RECT{};
        break;
    case RGN_AND:
        if (!data) return RGN_ERROR;
        if (s.a.clip.hasUser) {
            RECT r{};
            const RECT rect = Sane(data->rect);
            IntersectRect(&r, &s.a.clip.user, &rect);
            // When the two do not overlap, the result is an empty rectangle with hasUser still
            // true, so nothing can be drawn. Clearing the flag would lift the clip instead.
            s.a.clip.user = r;
        } else {
            s.a.clip.hasUser = true;
            s.a.clip.user = Sane(data->rect);
        }
        break;
    default: return RGN_ERROR;
    }
    return ClipResult();
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    if (!m_hDC) return RGN_ERROR;
    State& s = S();
    const RECT r = Sane(Normalized(left, top, right, bottom));
    // The clip can only shrink here: a user clip of (0,0,100,100) intersected with (50,50,200,200)
    // becomes (50,50,100,100). Without a user clip, the rectangle becomes the clip as it is.
    if (s.a.clip.hasUser) {
        RECT out{};
        IntersectRect(&out, &s.a.clip.user, &r);
        s.a.clip.user = out;
    } else {
        s.a.clip.hasUser = true;
        s.a.clip.user = r;
    }
    return ClipResult();
}

int CDC::IntersectClipRect(const RECT* rect) {
    return rect ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom) : RGN_ERROR;
}

int CDC::SetMetaRgn() {
    if (!m_hDC) return RGN_ERROR;
    State& s = S();
    if (s.a.clip.hasUser) {
        RECT meta = s.a.clip.user;
        // Folds the user clip into the meta clip. If they are disjoint, the meta clip becomes
        // empty but stays set, which hides everything.
        if (s.a.clip.hasMeta && !IntersectRect(&meta, &meta, &s.a.clip.meta)) meta = RECT{};
        s.a.clip.hasMeta = true;
        s.a.clip.meta = meta;
        // The user clip starts afresh, and a later RGN_COPY cannot reach outside the meta clip.
        // Both are saved attributes, so RestoreDC can bring back the wider state.
        s.a.clip.hasUser = false;
        s.a.clip.user = RECT{};
    }
    return ClipResult();
}

int CDC::GetClipBox(RECT* rect) const {
    if (!rect) return RGN_ERROR;
    *rect = RECT{};
    if (!m_hDC) return RGN_ERROR;
    RECT box{};
    // The box is found in surface coordinates and converted below to the DC's own. When nothing is
    // visible, the caller's rectangle stays all zero.
    const std::size_t rects = S().raster.EffectiveClipBox(&box);
    if (rects == 0) return NULLREGION;
    *rect = S().raster.FromSurface(box);
    return rects == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CDC::GetDeviceClipBox(RECT* device) const {
    if (!device) return RGN_ERROR;
    *device = RECT{};
    if (!m_hDC || !S().raster.Surface()) return RGN_ERROR;
    std::size_t rects = 0;
    S().raster.ForEachDeviceRect(gfx::SurfaceScale(S().raster.Surface()), [&](const RECT& d) {
        // Rectangles empty in device pixels are left out of both the union and the count. Two
        // separate ones, (0,0,10,10) and (20,0,30,10), give the box (0,0,30,10) and COMPLEXREGION,
        // so the box can cover pixels outside the clip.
        if (IsRectEmpty(&d)) return;
        UnionRect(device, device, &d);
        ++rects;
    });
    return rects == 0 ? NULLREGION : rects == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL CDC::PtVisible(int x, int y) const {
    if (!m_hDC) return FALSE;
    // The raster tests visibility in surface coordinates, so the DC's point is converted first.
    const POINT p = S().raster.ToSurface(Sane(POINT{x, y}));
    return S().raster.Visible(p.x, p.y);
}
