#pragma once
// A device context: drawing state (colours, modes, selected objects, clip,
// origin) over a cairo image surface. Coordinates are integer pixels with right
// and bottom edges exclusive; rectangles and one-pixel lines are drawn without
// antialiasing so every edge lands on whole pixels.
//
// A DC gets its surface in one of three ways: the window system attaches it to
// a window's pixel buffer (AttachToSurface), it becomes a memory DC whose
// surface is the bitmap selected into it (CreateCompatibleDC), or it measures
// on the screen surface (AttachToScreen).

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"
#include "platform/base/CRect.h"
#include "platform/base/Geometry.h"
#include "platform/gfx/GdiDefs.h"

#include <cairo.h>

#include <memory>
#include <string_view>
#include <vector>

class CBitmap;
class CBrush;
class CFont;
class CGdiObject;
class CPen;
class CRgn;

class PELMORA_API CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // The live device context behind a handle, or null for an unknown or released handle.
    static CDC* FromHandle(HDC hdc);
    // The handle; null while the DC draws nowhere.
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    // --- Attachment (platform-internal: the window system and the image layer use it) ---

    // Makes this DC draw onto `surface` with its (0, 0) at `origin` (surface pixels).
    // `visibleRects` (surface coordinates) is the part of the surface this DC may touch;
    // clip regions selected later are intersected with it. An empty list paints nothing.
    // Any previous attachment or memory surface is released first.
    bool AttachToSurface(cairo_surface_t* surface, POINT origin, const std::vector<RECT>& visibleRects);
    // Releases the surface and every selection; the handle stops being valid. Safe to repeat.
    void Detach();
    // A DC for the whole screen, used for measuring text; drawing on it has no visible effect.
    bool AttachToScreen();
    // The surface behind such screen DCs.
    static cairo_surface_t* ScreenSurface();
    // The cairo context of this DC with the origin applied as translation (and the mirror of a
    // right-to-left layout: shapes drawn through it mirror) and the current clip set; null
    // when the DC has no surface. Callers bracket their drawing with
    // cairo_save/cairo_restore so the DC's state stays as it was.
    cairo_t* GetCairoContext();
    // The surface drawn on (a memory DC's is its selected bitmap's), or null.
    cairo_surface_t* GetTargetSurface() const;
    // Where this DC's (0, 0) lies on that surface.
    POINT GetSurfaceOrigin() const;
    // The bounding box of the surface's device pixels this DC may paint, as its drawing clips
    // them (reflected on the device with a right-to-left layout), and GetClipBox's kind of
    // region for them.
    int GetDeviceClipBox(RECT* device) const;

    // The width (logical pixels) a right-to-left layout mirrors about: the window system gives
    // its DCs the client's (or the whole window's) width; without it (0) a DC mirrors about what
    // it may touch right of its origin. A memory DC mirrors about its selected bitmap's width
    // and ignores this.
    void SetLayoutWidth(LONG width);
    // The width mirrored about now.
    LONG GetLayoutWidth() const;
    // For text and pictures drawn through GetCairoContext, which read normally in any layout:
    // in a right-to-left DC takes the mirror out of `cr`'s transform and returns where the
    // logical span [x, x + width) starts without it; elsewhere changes nothing and returns x.
    double UnmirrorCairoContext(cairo_t* cr, double x, double width) const;

    // 96 pixels per inch, 32 bits per pixel; HORZRES/VERTRES are the surface's size.
    int GetDeviceCaps(int index) const;

    // --- Memory DCs ---
    // A memory DC; `compatible` may be null. Its surface is the bitmap selected into it
    // (a 1 x 1 bitmap until then).
    BOOL CreateCompatibleDC(CDC* compatible);
    // Ends a memory DC: its selections go back and the handle stops being valid.
    BOOL DeleteDC();

    // --- Selection ---
    // Each returns the object selected before (to be selected again later), or null on failure.
    CFont* SelectObject(CFont* font);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    // Only memory DCs take bitmaps, and only 32-bit ones.
    CBitmap* SelectObject(CBitmap* bitmap);
    // Same as SelectClipRgn.
    int SelectObject(CRgn* region);
    // Any of the above by handle; returns the handle selected before.
    HGDIOBJ SelectObject(HGDIOBJ object);
    // Selects the stock object `index` (NULL_BRUSH, BLACK_PEN, DEFAULT_GUI_FONT, ...).
    CGdiObject* SelectStockObject(int index);
    // What is selected now.
    CFont* GetCurrentFont() const;
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CBitmap* GetCurrentBitmap() const;

    // --- Saved states: colours, modes, selections, clip, positions ---
    // Saves the current state and returns its level (0 on failure).
    int SaveDC();
    // `saved` > 0 restores that level; < 0 goes back that many levels.
    BOOL RestoreDC(int saved);

    // --- Layout ---
    // LAYOUT_LTR or LAYOUT_RTL (optionally with LAYOUT_BITMAPORIENTATIONPRESERVED); returns the
    // previous layout, GDI_ERROR on failure. Part of the saved states. A memory DC made
    // compatible with a DC starts with that DC's layout.
    DWORD SetLayout(DWORD layout);
    DWORD GetLayout() const;

    // --- Colours and modes ---
    // The colour of text; the setter returns the previous one.
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    // The colour behind text and hatches in OPAQUE mode; the setter returns the previous one.
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    // OPAQUE or TRANSPARENT: whether text fills its cells with the background colour.
    int SetBkMode(int mode);
    int GetBkMode() const;
    // Where pattern brushes start, in DC coordinates; the setter returns the previous origin.
    CPoint SetBrushOrg(int x, int y);
    CPoint SetBrushOrg(POINT pt) { return SetBrushOrg(pt.x, pt.y); }
    CPoint GetBrushOrg() const;

    // --- Clipping (regions are rectangles in DC coordinates) ---
    // Null removes the clip region. The region is copied; changing it later has no effect.
    int SelectClipRgn(CRgn* region);
    // RGN_COPY replaces the clip (null removes it); RGN_AND intersects with it.
    // Other modes would need non-rectangular regions and fail with RGN_ERROR.
    int SelectClipRgn(CRgn* region, int mode) { return ExtSelectClipRgn(region, mode); }
    int ExtSelectClipRgn(CRgn* region, int mode);
    int ExtSelectClipRgn(HRGN region, int mode);
    // The clip becomes its overlap with the rectangle.
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const RECT* rect);
    // The clip region becomes part of the meta region, which every later clip is
    // intersected with, and the clip is removed; without a clip region nothing changes.
    // The meta region is part of the saved states, as the clip is.
    int SetMetaRgn();
    // The bounding box of everything this DC may paint, in DC coordinates.
    int GetClipBox(RECT* rect) const;
    // Whether painting at the point would show.
    BOOL PtVisible(int x, int y) const;

    // --- Filling and frames ---
    // Fills with one colour and leaves that colour as the background colour.
    void FillSolidRect(const RECT* rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    // Fills with the brush; nothing else changes.
    void FillRect(const RECT* rect, CBrush* brush);
    // `brush` may also be a system colour index plus one (COLOR_WINDOW + 1).
    void FillRect(const RECT* rect, HBRUSH brush);
    // A one-pixel frame just inside the rectangle, in the brush.
    void FrameRect(const RECT* rect, CBrush* brush);
    // Inverts every pixel of the rectangle.
    void InvertRect(const RECT* rect);
    // Top row and left column in `topLeft`, right column and bottom row in `bottomRight`.
    void Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    // A dotted frame that inverts its pixels; drawing it twice removes it.
    void DrawFocusRect(const RECT* rect);
    // Interior in the brush, outline in the pen (right and bottom exclusive).
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const RECT* rect) { return rect && Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(const RECT* rect) { return rect && Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL RoundRect(int left, int top, int right, int bottom, int width, int height);
    BOOL Polygon(const POINT* points, int count);
    // Lines from point to point in the pen; nothing is filled.
    BOOL Polyline(const POINT* points, int count);

    // --- Lines: the end point is not drawn ---
    // Sets the current position without drawing and returns the previous one.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT pt) { return MoveTo(pt.x, pt.y); }
    // Draws with the current pen from the current position to the point, which becomes the
    // current position.
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT pt) { return LineTo(pt.x, pt.y); }
    // Where the next LineTo starts.
    CPoint GetCurrentPosition() const;

    // --- Pixels ---
    // CLR_INVALID outside the surface or the visible part of it.
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT pt) const { return GetPixel(pt.x, pt.y); }
    // Sets one pixel and returns the colour it got; CLR_INVALID where it cannot be set.
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF SetPixel(POINT pt, COLORREF color) { return SetPixel(pt.x, pt.y, color); }

    // --- Text (UTF-8) ---
    // DT_SINGLELINE, DT_VCENTER, DT_BOTTOM, DT_LEFT/DT_CENTER/DT_RIGHT, DT_WORDBREAK,
    // DT_END_ELLIPSIS, DT_CALCRECT, DT_NOPREFIX, DT_HIDEPREFIX, DT_NOCLIP. Unless DT_NOPREFIX
    // is given, "&x" underlines x and "&&" shows "&". Returns the height of the text.
    int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format);
    int DrawText(std::string_view text, LPRECT rect, UINT format);
    // One line of text with its top-left corner at (x, y), in the text colour.
    BOOL TextOut(int x, int y, LPCTSTR text, int count);
    BOOL TextOut(int x, int y, std::string_view text);
    // cx is the advance width, cy the font's height.
    CSize GetTextExtent(LPCTSTR text, int count) const;
    CSize GetTextExtent(std::string_view text) const;
    CSize GetOutputTextExtent(std::string_view text) const { return GetTextExtent(text); }
    // The selected font's ascent, descent, height and average width.
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;

    // --- Copies between surfaces ---
    // SRCCOPY copies the source unchanged; PATCOPY, BLACKNESS, WHITENESS and DSTINVERT
    // need no source. Other operations fail.
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                    int sourceWidth, int sourceHeight, DWORD rop);
    // Copies (and scales) leaving out every source pixel of the key colour.
    BOOL TransparentBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                        int sourceWidth, int sourceHeight, UINT keyColor);
    // GRADIENT_FILL_RECT_V / _H: the first and last row (column) show the two vertex colours
    // exactly, the rows between a linear blend.
    BOOL GradientFill(const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount,
                      ULONG mode);

    // The handle of this device context, for the functions that take an HDC.
    HDC m_hDC = nullptr;

private:
    struct State;
    State& S() const { return *m_state; }
    void RegisterHandle();
    void UnregisterHandle();
    bool FillWithBrush(const RECT& rect, HBRUSH brush);
    void StrokeLine(POINT from, POINT to);
    void StrokeClosedOutline(const POINT* points, int count);
    int ClipResult() const;
    // Copies `src` of `source` scaled onto `dest`, leaving out pixels of `*key` if given.
    BOOL CopyScaled(const RECT& dest, CDC* source, const RECT& src, const COLORREF* key);

    std::unique_ptr<State> m_state;
};
