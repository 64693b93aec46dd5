#include "platform/gfx/CDC.h"

#include "platform/gfx/CairoPtr.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace {

// Live device contexts by handle. Handles are never reused, so a stale HDC of a
// released DC finds nothing instead of another DC.
class DcRegistry {
public:
    static DcRegistry& Instance() {
        static DcRegistry registry;
        return registry;
    }
    HDC Add(CDC* dc) {
        const auto h = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(++m_next) << 4);
        m_dcs.emplace(h, dc);
        return h;
    }
    void Remove(HDC h) { m_dcs.erase(h); }
    CDC* Find(HDC h) const {
        const auto it = m_dcs.find(h);
        return it == m_dcs.end() ? nullptr : it->second;
    }

private:
    std::uint64_t m_next = 0x100;
    std::unordered_map<HDC, CDC*> m_dcs;
};

void SetSource(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

}  // namespace

struct CDC::State {
    gfx::SurfacePtr target;
    gfx::ContextPtr cr;
    POINT origin{};
    std::vector<RECT> system;  // surface coordinates
    bool hasUserClip = false;
    RECT userClip{};  // DC coordinates
    bool clipDirty = true;

    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;

    // The context with a clean transform (DC coordinates), no antialiasing and the
    // current clip, or null without a surface.
    cairo_t* Prepare() {
        if (!cr) return nullptr;
        cairo_identity_matrix(cr.get());
        if (clipDirty) {
            cairo_reset_clip(cr.get());
            cairo_new_path(cr.get());
            for (const RECT& s : system) {
                RECT r = s;
                if (hasUserClip) {
                    RECT u = userClip;
                    OffsetRect(&u, origin.x, origin.y);
                    if (!IntersectRect(&r, &s, &u)) continue;
                }
                if (IsRectEmpty(&r)) continue;
                cairo_rectangle(cr.get(), r.left, r.top, RectWidth(r), RectHeight(r));
            }
            cairo_clip(cr.get());
            clipDirty = false;
        }
        cairo_translate(cr.get(), origin.x, origin.y);
        cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
        cairo_set_line_width(cr.get(), 1.0);
        return cr.get();
    }

    // Whether the surface pixel at (x, y) lies in the part this DC may touch.
    bool Visible(int sx, int sy) const {
        const POINT p{sx, sy};
        bool inSystem = std::any_of(system.begin(), system.end(),
                                    [&](const RECT& r) { return PtInRect(&r, p) != FALSE; });
        if (!inSystem) return false;
        if (!hasUserClip) return true;
        RECT u = userClip;
        OffsetRect(&u, origin.x, origin.y);
        return PtInRect(&u, p) != FALSE;
    }
};

CDC::CDC() : m_state(std::make_unique<State>()) {}

CDC::~CDC() { Detach(); }

CDC* CDC::FromHandle(HDC hdc) { return hdc ? DcRegistry::Instance().Find(hdc) : nullptr; }

void CDC::RegisterHandle() {
    if (!m_hDC) m_hDC = DcRegistry::Instance().Add(this);
}

void CDC::UnregisterHandle() {
    if (m_hDC) DcRegistry::Instance().Remove(m_hDC);
    m_hDC = nullptr;
}

bool CDC::AttachToSurface(cairo_surface_t* surface, POINT origin, std::vector<RECT> visibleRects) {
    Detach();
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
    gfx::ContextPtr cr(cairo_create(surface));
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return false;
    State& s = S();
    s = State{};
    s.target = gfx::RefSurface(surface);
    s.cr = std::move(cr);
    s.origin = origin;
    s.system = std::move(visibleRects);
    RegisterHandle();
    return true;
}

void CDC::Detach() {
    UnregisterHandle();
    if (m_state) *m_state = State{};
}

cairo_surface_t* CDC::ScreenSurface() {
    static const gfx::SurfacePtr screen(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    return screen.get();
}

bool CDC::AttachToScreen() { return AttachToSurface(ScreenSurface(), POINT{}, {RECT{0, 0, 1, 1}}); }

cairo_t* CDC::GetCairoContext() { return S().Prepare(); }

cairo_surface_t* CDC::GetTargetSurface() const { return S().target.get(); }

POINT CDC::GetSurfaceOrigin() const { return S().origin; }

COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(S().textColor, color & 0xFFFFFF); }
COLORREF CDC::GetTextColor() const { return S().textColor; }
COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(S().bkColor, color & 0xFFFFFF); }
COLORREF CDC::GetBkColor() const { return S().bkColor; }

int CDC::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return std::exchange(S().bkMode, mode);
}
int CDC::GetBkMode() const { return S().bkMode; }

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
    SetBkColor(color);
    if (!rect || IsRectEmpty(rect)) return;
    cairo_t* cr = S().Prepare();
    if (!cr) return;
    SetSource(cr, color);
    cairo_rectangle(cr, rect->left, rect->top, RectWidth(*rect), RectHeight(*rect));
    cairo_fill(cr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

COLORREF CDC::GetPixel(int x, int y) const {
    cairo_surface_t* surface = S().target.get();
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return CLR_INVALID;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return CLR_INVALID;
    const int sx = x + S().origin.x;
    const int sy = y + S().origin.y;
    if (sx < 0 || sy < 0 || sx >= cairo_image_surface_get_width(surface) ||
        sy >= cairo_image_surface_get_height(surface) || !S().Visible(sx, sy))
        return CLR_INVALID;
    cairo_surface_flush(surface);
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + sy * cairo_image_surface_get_stride(surface);
    std::uint32_t px = reinterpret_cast<const std::uint32_t*>(row)[sx];
    std::uint32_t a = format == CAIRO_FORMAT_ARGB32 ? px >> 24 : 255;
    auto channel = [&](int shift) -> BYTE {
        const std::uint32_t v = (px >> shift) & 0xFF;
        if (a == 255) return static_cast<BYTE>(v);
        if (a == 0) return 0;
        return static_cast<BYTE>(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
    };
    return RGB(channel(16), channel(8), channel(0));
}
