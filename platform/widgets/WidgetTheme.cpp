/*
 * Answers colour queries from the system colours or the current palette, and draws the shapes that
 * controls share. Colours are looked up on each call and nothing is cached here, so a repaint
 * shows what those sources hold at that moment. Straight shapes are built from solid fills on the
 * DC, while the tick and the radio button go through cairo inside a CairoScope. The shape methods
 * take their colours from the same getters, except where the caller passes one in.
 */
#include "platform/widgets/WidgetTheme.h"

#include "platform/gfx/CDC.h"
#include "platform/gfx/SysColors.h"
#include "platform/gfx/ThemePalette.h"

#include <algorithm>

namespace {

// Cairo takes channels from 0 to 1, so a byte of 128 becomes about 0.502.
void SetSource(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// A cairo context on the DC bracketed by save/restore; null when the DC cannot draw.
class CairoScope {
public:
    explicit CairoScope(CDC& dc) : cr_(dc.GetCairoContext()) {
        if (cr_) cairo_save(cr_);
    }
    ~CairoScope() {
        if (cr_) cairo_restore(cr_);
    }
    // A copy would restore the context a second time for a single save.
    CairoScope(const CairoScope&) = delete;
    CairoScope& operator=(const CairoScope&) = delete;
    cairo_t* get() const { return cr_; }

private:
    cairo_t* cr_;
};

}  // namespace

COLORREF WidgetTheme::DialogFace() { return GetSysColor(COLOR_BTNFACE); }
COLORREF WidgetTheme::Text() { return GetSysColor(COLOR_BTNTEXT); }
COLORREF WidgetTheme::DisabledText() { return GetSysColor(COLOR_GRAYTEXT); }
COLORREF WidgetTheme::Accent() { return GetSysColor(COLOR_HIGHLIGHT); }
COLORREF WidgetTheme::AccentText() { return GetSysColor(COLOR_HIGHLIGHTTEXT); }
COLORREF WidgetTheme::InactiveSelection() { return ThemePalette::Current().inactiveSelection; }
COLORREF WidgetTheme::Window() { return GetSysColor(COLOR_WINDOW); }
COLORREF WidgetTheme::GridLine() { return ThemePalette::Current().gridLine; }
COLORREF WidgetTheme::MenuFace() { return GetSysColor(COLOR_MENU); }
COLORREF WidgetTheme::MenuHighlight() { return ThemePalette::Current().menuHighlight; }
COLORREF WidgetTheme::MenuHighlightText() { return ThemePalette::Current().menuHighlightText; }
COLORREF WidgetTheme::ToolTipFace() { return GetSysColor(COLOR_INFOBK); }
COLORREF WidgetTheme::ToolTipFrame() { return ThemePalette::Current().toolTipFrame; }
COLORREF WidgetTheme::ToolTipText() { return GetSysColor(COLOR_INFOTEXT); }
COLORREF WidgetTheme::Shadow() { return ThemePalette::Current().shadow; }

// The Look value is the array index, so reordering the enum changes which colour each look gets.
COLORREF WidgetTheme::Frame(Look look) { return ThemePalette::Current().frame[static_cast<std::size_t>(look)]; }

COLORREF WidgetTheme::Face(Look look) { return ThemePalette::Current().face[static_cast<std::size_t>(look)]; }

// The thickness is cut to half the shorter side, rounded up, so the strips stay inside the
// rectangle: 3 x 3 with thickness 5 gets 2 and is filled solid. An empty or inverted rectangle
// draws nothing.
void WidgetTheme::FrameRect(CDC& dc, const RECT& r, COLORREF color, int thickness) {
    int w = RectWidth(r), h = RectHeight(r);
    if (w <= 0 || h <= 0) return;
    thickness = std::min({thickness, (w + 1) / 2, (h + 1) / 2});
    dc.FillSolidRect(r.left, r.top, w, thickness, color);
    dc.FillSolidRect(r.left, r.bottom - thickness, w, thickness, color);
    dc.FillSolidRect(r.left, r.top, thickness, h, color);
    dc.FillSolidRect(r.right - thickness, r.top, thickness, h, color);
}

void WidgetTheme::FocusRect(CDC& dc, const RECT& r) {
    // Every other pixel along the edges, starting at the corner.
    COLORREF c = Text();
    // Right and bottom are exclusive, hence the - 1 for the far edges. From 0 to 10 the dots fall
    // at 0, 2, 4, 6 and 8.
    for (int x = r.left; x < r.right; x += 2) {
        dc.FillSolidRect(x, r.top, 1, 1, c);
        dc.FillSolidRect(x, r.bottom - 1, 1, 1, c);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        dc.FillSolidRect(r.left, y, 1, 1, c);
        dc.FillSolidRect(r.right - 1, y, 1, 1, c);
    }
}

void WidgetTheme::PushButton(CDC& dc, const RECT& r, Look look, bool isDefault) {
    dc.FillSolidRect(&r, Face(look));
    // A default button keeps the 2-pixel frame when hovered or pressed but then takes that look's
    // frame colour; a disabled one drops to the plain 1-pixel frame.
    if (isDefault && look != Look::Disabled) {
        FrameRect(dc, r, look == Look::Normal ? Accent() : Frame(look), 2);
    } else {
        FrameRect(dc, r, Frame(look));
    }
}

void WidgetTheme::CheckBox(CDC& dc, const RECT& box, Look look, Mark mark) {
    RECT r{box.left, box.top, box.left + kCheckSize, box.top + kCheckSize};
    bool on = mark == Mark::On;
    // A checked box is one solid colour, since its frame reuses the fill; an unchecked one gets a
    // frame colour of its own.
    COLORREF fill = on ? (look == Look::Disabled ? Frame(Look::Disabled) : look == Look::Normal ? Accent() : Frame(look))
                       : (look == Look::Disabled ? Face(Look::Disabled) : look == Look::Normal ? Window() : Face(look));
    dc.FillSolidRect(&r, fill);
    FrameRect(dc, r, on ? fill : Frame(look == Look::Normal ? Look::Normal : look));
    if (!on) return;
    CairoScope cr(dc);
    // Without a cairo context the box stays filled but has no tick.
    if (!cr.get()) return;
    // The tick is a sign, not a direction: in a right-to-left layout the box takes the mirrored
    // place but the tick inside it reads as everywhere else.
    const double left = dc.UnmirrorCairoContext(cr.get(), r.left, kCheckSize);
    SetSource(cr.get(), AccentText());
    cairo_set_line_width(cr.get(), 1.6);
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr.get(), left + 3.0, r.top + 6.5);
    cairo_line_to(cr.get(), left + 5.5, r.top + 9.0);
    cairo_line_to(cr.get(), left + 10.0, r.top + 4.0);
    cairo_stroke(cr.get());
}

void WidgetTheme::RadioButton(CDC& dc, const RECT& box, Look look, Mark mark) {
    CairoScope cr(dc);
    if (!cr.get()) return;
    double cx = box.left + kCheckSize / 2.0, cy = box.top + kCheckSize / 2.0;
    bool on = mark == Mark::On;
    COLORREF ring = on && look != Look::Disabled ? (look == Look::Normal ? Accent() : Frame(look)) : Frame(look);
    // The radius is 13 / 2 - 0.5 = 6, so the 1-pixel stroke reaches 6.5 and just fills the
    // 13-pixel box. The path is kept after the fill because the stroke outlines the same circle.
    cairo_arc(cr.get(), cx, cy, kCheckSize / 2.0 - 0.5, 0, 6.283185307);
    SetSource(cr.get(), look == Look::Disabled ? Face(Look::Disabled) : look == Look::Normal ? Window() : Face(look));
    cairo_fill_preserve(cr.get());
    SetSource(cr.get(), ring);
    cairo_set_line_width(cr.get(), 1.0);
    cairo_stroke(cr.get());
    if (!on) return;
    cairo_arc(cr.get(), cx, cy, 3.0, 0, 6.283185307);
    SetSource(cr.get(), ring);
    cairo_fill(cr.get());
}

void WidgetTheme::ArrowGlyph(CDC& dc, const RECT& r, Arrow arrow, COLORREF color) {
    // A solid triangle 7 pixels wide and 4 high, centred, drawn row by row so its
    // edges stay crisp.
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        // half runs 3, 2, 1, 0, giving strips 7, 5, 3 and 1 pixels long. Down covers rows cy - 2
        // to cy + 1 from base to tip, and Up covers the same rows from the bottom.
        int half = 3 - i;
        switch (arrow) {
        case Arrow::Down: dc.FillSolidRect(cx - half, cy - 2 + i, 2 * half + 1, 1, color); break;
        case Arrow::Up: dc.FillSolidRect(cx - half, cy + 1 - i, 2 * half + 1, 1, color); break;
        case Arrow::Right: dc.FillSolidRect(cx - 2 + i, cy - half, 1, 2 * half + 1, color); break;
        case Arrow::Left: dc.FillSolidRect(cx + 1 - i, cy - half, 1, 2 * half + 1, color); break;
        }
    }
}
