#pragma once
// A device context: drawing state (colours, modes, selected objects, clip,
// origin) over a cairo image surface. Coordinates are integer pixels with right
// and bottom edges exclusive; rectangles and one-pixel lines are drawn without
// antialiasing so every edge lands on whole pixels.

#include "platform/core/BaseTypes.h"
#include "platform/core/CRect.h"
#include "platform/core/Geometry.h"
#include "platform/gfx/GdiDefs.h"

#include <cairo.h>

#include <memory>
#include <string_view>
#include <vector>

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // The live device context behind a handle, or null for an unknown or released handle.
    static CDC* FromHandle(HDC hdc);
    HDC GetSafeHdc() const { return m_hDC; }

    // --- Attachment (platform-internal: the window system and the image layer use it) ---

    // Makes this DC draw onto `surface` with its (0, 0) at `origin` (surface pixels).
    // `visibleRects` (surface coordinates) is the part of the surface this DC may touch;
    // clip regions selected later are intersected with it. An empty list paints nothing.
    // Any previous attachment or memory surface is released first.
    bool AttachToSurface(cairo_surface_t* surface, POINT origin, std::vector<RECT> visibleRects);
    // Releases the surface and every selection; the handle stops being valid. Safe to repeat.
    void Detach();
    // A DC for the whole screen, used for measuring text; drawing on it has no visible effect.
    bool AttachToScreen();
    static cairo_surface_t* ScreenSurface();
    // The cairo context of this DC with the origin applied as translation and the current
    // clip set; null when the DC has no surface. Callers bracket their drawing with
    // cairo_save/cairo_restore so the DC's state stays as it was.
    cairo_t* GetCairoContext();
    // The surface drawn on (may be the selected memory bitmap's), or null.
    cairo_surface_t* GetTargetSurface() const;
    POINT GetSurfaceOrigin() const;

    // --- Colours and modes ---
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;

    // --- Filling ---
    // Fills with one colour and leaves that colour as the background colour.
    void FillSolidRect(const RECT* rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);

    // --- Pixels ---
    // CLR_INVALID outside the surface or the visible part of it.
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT pt) const { return GetPixel(pt.x, pt.y); }

    HDC m_hDC = nullptr;

protected:
    struct State;
    State& S() const { return *m_state; }

private:
    void RegisterHandle();
    void UnregisterHandle();

    std::unique_ptr<State> m_state;
};
