/*
 * Implements the handle-based drawing functions on top of the handle table and the CDC class.
 * Creation functions build a data object, add it to the table and return its handle; later calls
 * look the data up by handle and kind, and return a failure value when nothing fits. Functions
 * that take an HDC turn it into its CDC through Dc and forward the call, adding argument checks
 * where the result needs them. Two maps last across calls: the stock objects made so far, and the
 * memory DCs that CreateCompatibleDC made and DeleteDC must release.
 */
#include "platform/gfx/GdiFunctions.h"

#include "platform/gfx/BitmapData.h"
#include "platform/gfx/BrushData.h"
#include "platform/gfx/CBrush.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/FontData.h"
#include "platform/gfx/FontResolver.h"
#include "platform/gfx/GdiHandleTable.h"
#include "platform/gfx/PenData.h"
#include "platform/gfx/RegionData.h"
#include "platform/gfx/SurfaceScale.h"

#include <cstring>
#include <map>
#include <memory>

using gfx::GdiHandleTable;
using gfx::GdiKind;

namespace {

// The default UI face at 8 points (11 pixels at 96 dpi).
LOGFONT DefaultGuiLogFont() {
    LOGFONT lf;
    // 8 points at 96 dpi are 8 * 96 / 72 = 10.67 pixels, rounded to 11. The minus sign makes
    // FontData take it as the em size directly, without first measuring a trial size.
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    const std::string family = gfx::FontResolver::DefaultUiFamily();
    // Copies at most 31 characters; the array starts zeroed, so the last byte stays a terminator
    // even when a long family name is cut.
    std::strncpy(lf.lfFaceName, family.c_str(), LF_FACESIZE - 1);
    return lf;
}

// Builds the data behind one stock index, or returns null for an index not listed. It makes a new
// object at each call; GetStockObject is what keeps one per index.
std::shared_ptr<gfx::GdiObject> MakeStock(int index) {
    switch (index) {
    case WHITE_BRUSH: return gfx::BrushData::Solid(RGB(255, 255, 255));
    case LTGRAY_BRUSH: return gfx::BrushData::Solid(RGB(192, 192, 192));
    case GRAY_BRUSH: return gfx::BrushData::Solid(RGB(128, 128, 128));
    case DKGRAY_BRUSH: return gfx::BrushData::Solid(RGB(64, 64, 64));
    case BLACK_BRUSH: return gfx::BrushData::Solid(RGB(0, 0, 0));
    case NULL_BRUSH: return gfx::BrushData::Hollow();
    case WHITE_PEN: return std::make_shared<gfx::PenData>(PS_SOLID, 1, RGB(255, 255, 255));
    case BLACK_PEN: return std::make_shared<gfx::PenData>(PS_SOLID, 1, RGB(0, 0, 0));
    case NULL_PEN: return std::make_shared<gfx::PenData>(PS_NULL, 1, RGB(0, 0, 0));
    // Both indexes describe the same font but are cached separately, so their handles come from
    // two table entries.
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: return std::make_shared<gfx::FontData>(DefaultGuiLogFont());
    case gfx::kDefaultBitmapStock: return gfx::BitmapData::Create(1, 1, 32, nullptr);
    default: return nullptr;
    }
}

CDC* Dc(HDC dc) { return CDC::FromHandle(dc); }

// Memory DCs made through the handle functions, owned until DeleteDC.
std::map<HDC, std::unique_ptr<CDC>>& LooseDcs() {
    // The map is allocated once and never destroyed, so DCs still in it when the program ends are
    // not torn down during static destruction, when other statics they use may be gone.
    static auto* dcs = new std::map<HDC, std::unique_ptr<CDC>>;
    return *dcs;
}

}  // namespace

// Makes a stock object at its first request and returns the same handle from then on. An unknown
// index gives null and is not remembered.
HGDIOBJ GetStockObject(int index) {
    static std::map<int, HGDIOBJ> stock;
    if (const auto it = stock.find(index); it != stock.end()) return it->second;
    auto object = MakeStock(index);
    if (!object) return nullptr;
    // The Stock mark is what lets CGdiObject::Attach recognise the handle and borrow it, so that
    // many wrappers can hold it at once.
    HGDIOBJ handle = GdiHandleTable::Instance().Add(std::move(object), gfx::Ownership::Stock);
    stock.emplace(index, handle);
    return handle;
}

BOOL DeleteObject(HGDIOBJ object) { return GdiHandleTable::Instance().Remove(object) ? TRUE : FALSE; }

// Copies the description of a pen, brush, font or bitmap. With a null buffer it returns the size
// needed, so a caller can ask first and allocate afterwards; an unknown handle gives 0.
int GetObject(HGDIOBJ object, int size, void* buffer) {
    const auto data = GdiHandleTable::Instance().Find(object);
    if (!data) return 0;
    // The type of `value` sets the size. A buffer even one byte short gets nothing and 0 is
    // returned, so a record is never copied in part; a larger buffer is filled only up to the
    // record's size.
    auto fill = [&](const auto& value) -> int {
        const int needed = static_cast<int>(sizeof(value));
        if (!buffer) return needed;
        if (size < needed) return 0;
        std::memcpy(buffer, &value, sizeof(value));
        return needed;
    };
    // The static casts below rest on Kind() matching the real class, so a new kind needs its own
    // case with the right type.
    switch (data->Kind()) {
    case GdiKind::Font: return fill(static_cast<const gfx::FontData&>(*data).LogFont());
    case GdiKind::Pen: {
        const auto& pen = static_cast<const gfx::PenData&>(*data);
        return fill(LOGPEN{static_cast<UINT>(pen.style), POINT{pen.width, 0}, pen.color});
    }
    case GdiKind::Brush: {
        const auto& brush = static_cast<const gfx::BrushData&>(*data);
        // The last member is always 0, so a pattern brush does not reveal its bitmap here.
        return fill(LOGBRUSH{brush.style, brush.color, 0});
    }
    case GdiKind::Bitmap: {
        const auto& bmp = static_cast<const gfx::BitmapData&>(*data);
        BITMAP bm;
        bm.bmWidth = bmp.Width();
        bm.bmHeight = bmp.Height();
        // The length of one row in bytes, which callers need to step through pixels from
        // GetBitmapBits.
        bm.bmWidthBytes = bmp.RowBytes();
        bm.bmPlanes = 1;
        bm.bmBitsPixel = static_cast<WORD>(bmp.BitsPerPixel());
        return fill(bm);
    }
    // Regions have no description record; GetRgnBox reads their rectangle.
    case GdiKind::Region: return 0;
    }
    return 0;
}

HFONT CreateFontIndirect(const LOGFONT* logFont) {
    if (!logFont) return nullptr;
    return GdiHandleTable::Instance().Add(std::make_shared<gfx::FontData>(*logFont));
}

HPEN CreatePen(int style, int width, COLORREF color) {
    // Other styles are refused here, before any data is made, so the table holds no pen of an
    // unknown style from this function.
    if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL) return nullptr;
    return GdiHandleTable::Instance().Add(std::make_shared<gfx::PenData>(style, width, color));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return GdiHandleTable::Instance().Add(gfx::BrushData::Solid(color));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    const auto data = GdiHandleTable::Instance().FindAs<gfx::BitmapData>(bitmap, GdiKind::Bitmap);
    if (!data) return nullptr;
    // The brush gets its own copy, so the caller may delete the bitmap or draw into it afterwards
    // without changing the brush.
    auto copy = data->Clone();
    if (!copy) return nullptr;
    return GdiHandleTable::Instance().Add(gfx::BrushData::Pattern(std::move(copy)));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // Only single-plane bitmaps exist here; colour depth is given by `bitsPerPixel` alone.
    if (planes != 1) return nullptr;
    auto data = gfx::BitmapData::Create(width, height, static_cast<int>(bitsPerPixel), bits);
    return data ? GdiHandleTable::Instance().Add(std::move(data)) : nullptr;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    // Every surface here is 32 bits deep; a DC drawing at a device scale gets a bitmap at
    // that scale, so what is composed off screen is as sharp as what is drawn directly.
    const CDC* compatible = dc ? CDC::FromHandle(dc) : nullptr;
    // Without a DC, or when the handle has no CDC, the scale is 1.0. Width and height are passed
    // on unchanged; the scale travels beside them.
    const double scale = compatible ? gfx::SurfaceScale(compatible->GetTargetSurface()) : 1.0;
    auto data = gfx::BitmapData::Create(width, height, 32, nullptr, scale);
    return data ? GdiHandleTable::Instance().Add(std::move(data)) : nullptr;
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits) {
    const auto data = GdiHandleTable::Instance().FindAs<gfx::BitmapData>(bitmap, GdiKind::Bitmap);
    // FindAs gives null for a handle of another kind, so a pen or font passed here returns 0
    // instead of being read as a bitmap.
    return data ? data->SetBits(bits, count) : 0;
}

LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits) {
    const auto data = GdiHandleTable::Instance().FindAs<gfx::BitmapData>(bitmap, GdiKind::Bitmap);
    // The sign is tested before the cast: -1 as a size_t would be the largest possible count.
    if (!data || count < 0) return 0;
    return data->GetBits(bits, static_cast<std::size_t>(count));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return GdiHandleTable::Instance().Add(std::make_shared<gfx::RegionData>(RECT{left, top, right, bottom}));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    // Changes the rectangle inside the existing data, so the handle stays the same for everyone
    // who holds it. The pointer is used only within this call and not kept.
    auto* const data = GdiHandleTable::Instance().PeekAs<gfx::RegionData>(region, GdiKind::Region);
    if (!data) return FALSE;
    data->Set(RECT{left, top, right, bottom});
    return TRUE;
}

int GetRgnBox(HRGN region, RECT* rect) {
    auto* const data = GdiHandleTable::Instance().PeekAs<gfx::RegionData>(region, GdiKind::Region);
    if (!data || !rect) return RGN_ERROR;
    *rect = data->rect;
    // The rectangle is copied out even when it is empty: 10, 10, 10, 20 has no width and returns
    // NULLREGION. A region is one rectangle, so COMPLEXREGION is not returned here.
    return IsRectEmpty(&data->rect) ? NULLREGION : SIMPLEREGION;
}

// Ignores the DC passed in. The new CDC belongs to LooseDcs, since the caller receives only a
// handle and has no object to keep; if creation fails, the CDC is freed on return.
HDC CreateCompatibleDC(HDC /*dc*/) {
    auto dc = std::make_unique<CDC>();
    if (!dc->CreateCompatibleDC(nullptr)) return nullptr;
    // Read before the move below, which leaves `dc` empty.
    HDC handle = dc->GetSafeHdc();
    LooseDcs().emplace(handle, std::move(dc));
    return handle;
}

// A DC from CreateCompatibleDC is destroyed by erasing its map entry. For other handles the CDC
// object belongs to someone else, so only its own DeleteDC is called.
BOOL DeleteDC(HDC dc) {
    auto& loose = LooseDcs();
    if (const auto it = loose.find(dc); it != loose.end()) {
        loose.erase(it);
        return TRUE;
    }
    CDC* d = Dc(dc);
    return d ? d->DeleteDC() : FALSE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    CDC* d = Dc(dc);
    // Returns what CDC::SelectObject returns; callers normally keep this previous object and
    // select it back before deleting theirs.
    return d ? d->SelectObject(object) : nullptr;
}

int GetDeviceCaps(HDC dc, int index) {
    CDC* d = Dc(dc);
    return d ? d->GetDeviceCaps(index) : 0;
}

int SaveDC(HDC dc) {
    CDC* d = Dc(dc);
    return d ? d->SaveDC() : 0;
}

BOOL RestoreDC(HDC dc, int saved) {
    CDC* d = Dc(dc);
    return d ? d->RestoreDC(saved) : FALSE;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    CDC* d = Dc(dc);
    // CLR_INVALID marks a missing DC. It has a nonzero high byte, unlike an RGB colour, so black
    // (0) remains a valid answer.
    return d ? d->SetTextColor(color) : CLR_INVALID;
}
COLORREF GetTextColor(HDC dc) {
    CDC* d = Dc(dc);
    return d ? d->GetTextColor() : CLR_INVALID;
}
COLORREF SetBkColor(HDC dc, COLORREF color) {
    CDC* d = Dc(dc);
    return d ? d->SetBkColor(color) : CLR_INVALID;
}
COLORREF GetBkColor(HDC dc) {
    CDC* d = Dc(dc);
    return d ? d->GetBkColor() : CLR_INVALID;
}
int SetBkMode(HDC dc, int mode) {
    CDC* d = Dc(dc);
    return d ? d->SetBkMode(mode) : 0;
}
int GetBkMode(HDC dc) {
    CDC* d = Dc(dc);
    return d ? d->GetBkMode() : 0;
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous) {
    CDC* d = Dc(dc);
    if (!d) return FALSE;
    // The old origin is read from the setter's result, so the origin changes even when the caller
    // passes no place for the old one.
    const POINT old = d->SetBrushOrg(x, y);
    if (previous) *previous = old;
    return TRUE;
}

// RGN_COPY replaces the current clip instead of combining with it.
int SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

int ExtSelectClipRgn(HDC dc, HRGN region, int mode) {
    CDC* d = Dc(dc);
    return d ? d->ExtSelectClipRgn(region, mode) : RGN_ERROR;
}

int GetClipBox(HDC dc, RECT* rect) {
    CDC* d = Dc(dc);
    return d ? d->GetClipBox(rect) : RGN_ERROR;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    CDC* d = Dc(dc);
    if (!d || !rect) return 0;
    d->FillRect(rect, brush);
    // Reports that the arguments were usable; the outcome of the fill itself is not passed back.
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    CDC* d = Dc(dc);
    // Unlike FillRect, which hands the brush handle on, this needs the CBrush wrapper, so a handle
    // without one fails with 0.
    CBrush* b = CBrush::FromHandle(brush);
    if (!d || !rect || !b) return 0;
    d->FrameRect(rect, b);
    return 1;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    CDC* d = Dc(dc);
    if (!d) return FALSE;
    const POINT old = d->MoveTo(x, y);
    if (previous) *previous = old;
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    CDC* d = Dc(dc);
    return d ? d->LineTo(x, y) : FALSE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    CDC* d = Dc(dc);
    return d ? d->Rectangle(left, top, right, bottom) : FALSE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
    CDC* d = Dc(dc);
    return d ? d->Polygon(points, count) : FALSE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
    CDC* d = Dc(dc);
    return d ? d->Polyline(points, count) : FALSE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    CDC* d = Dc(dc);
    return d ? d->GetPixel(x, y) : CLR_INVALID;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    CDC* d = Dc(dc);
    return d ? d->SetPixel(x, y, color) : CLR_INVALID;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    CDC* d = Dc(dc);
    if (!d || !rect) return FALSE;
    d->DrawFocusRect(rect);
    return TRUE;
}

int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
    CDC* d = Dc(dc);
    return d ? d->DrawText(text, count, rect, format) : 0;
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    CDC* d = Dc(dc);
    return d ? d->TextOut(x, y, text, count) : FALSE;
}

BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, SIZE* size) {
    CDC* d = Dc(dc);
    // Null text is accepted only with a count of 0, and is then measured as an empty string. A
    // negative count is refused, so -1 cannot be used here to mean the whole string.
    if (!d || !size || count < 0 || (!text && count > 0)) return FALSE;
    *size = d->GetTextExtent(text ? text : "", count);
    return TRUE;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
    CDC* d = Dc(dc);
    return d ? d->GetTextMetrics(metrics) : FALSE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop) {
    CDC* d = Dc(dest);
    // A source handle without a CDC is passed on as null rather than failed here, because
    // operations such as PATCOPY or BLACKNESS need no source.
    return d ? d->BitBlt(x, y, width, height, Dc(source), xSource, ySource, rop) : FALSE;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource,
                int sourceWidth, int sourceHeight, DWORD rop) {
    CDC* d = Dc(dest);
    return d ? d->StretchBlt(x, y, width, height, Dc(source), xSource, ySource, sourceWidth, sourceHeight, rop)
             : FALSE;
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource,
                    int sourceWidth, int sourceHeight, UINT keyColor) {
    CDC* d = Dc(dest);
    CDC* s = Dc(source);
    // Both DCs are required, since the key colour is compared with source pixels.
    return d && s ? d->TransparentBlt(x, y, width, height, s, xSource, ySource, sourceWidth, sourceHeight,
                                      keyColor)
                  : FALSE;
}

BOOL GradientFill(HDC dc, const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount,
                  ULONG mode) {
    CDC* d = Dc(dc);
    // `mesh` stays untyped because its element type depends on `mode`; for the two rectangle modes
    // it is an array of GRADIENT_RECT with `meshCount` entries.
    return d ? d->GradientFill(vertices, vertexCount, mesh, meshCount, mode) : FALSE;
}
