// The double buffer of a paint request, over the control's kept back buffer and memory DC.

#include "control/PelmoraTabCtrlPrivate.h"

#include "platform/core/WindowApi.h"
#include "platform/gfx/SurfaceScale.h"

#include <cmath>

PelmoraTabCtrl::Private::VirtualWindow::VirtualWindow(CWnd* wnd, CBitmap& backBuffer, SIZE& backBufferSize,
                                                      CDC& backBufferDC)
    : window(wnd), dc(backBufferDC) {
    // At a fractional scale the device rows and columns at an area's edges are shared with its
    // neighbours, and a style's drawing of either may reach them: the paint takes the logical
    // pixel around the area, so they come out as in a whole paint.
    if (dc.GetSafeHdc()) {
        const double scale = gfx::SurfaceScale(dc.GetTargetSurface());
        RECT update{};
        if (scale != std::floor(scale) && ::GetUpdateRect(window->GetSafeHwnd(), &update, FALSE)) {
            InflateRect(&update, 1, 1);
            window->InvalidateRect(&update, FALSE);
        }
    }
    paintDC = window->BeginPaint(&paintStruct);
    window->GetClientRect(&clientRect);
    const SIZE size{clientRect.right - clientRect.left, clientRect.bottom - clientRect.top};
    // A window turned right to left or back draws the other way: the DC takes its layout
    // from the paint DC when it is made.
    const bool turned = paintDC && dc.GetSafeHdc() && dc.GetLayout() != paintDC->GetLayout();
    if (!dc.GetSafeHdc() || !backBuffer.GetSafeHandle() || size.cx != backBufferSize.cx ||
        size.cy != backBufferSize.cy || turned) {
        // A new size needs a new image; the old one goes first so that two never coexist,
        // and the DC with it, so that the image is selected nowhere when it goes.
        dc.DeleteDC();
        backBuffer.DeleteObject();
        backBufferSize = SIZE{};
        if (!dc.CreateCompatibleDC(paintDC)) return;
        dc.SetBkMode(TRANSPARENT);
        if (backBuffer.CreateCompatibleBitmap(paintDC ? paintDC : &dc, size.cx, size.cy)) {
            backBufferSize = size;
            dc.SelectObject(&backBuffer);
        }
    }
    if (backBuffer.GetSafeHandle()) bitmap = &backBuffer;
    savedLevel = dc.SaveDC();
    // The buffer keeps the rest from the paints before, so drawing touches only the area
    // this paint copies out, whatever each element's own clip.
    const RECT area = PaintArea();
    dc.IntersectClipRect(&area);
    dc.SetMetaRgn();
}

RECT PelmoraTabCtrl::Private::VirtualWindow::PaintArea() const {
    RECT area{};
    if (IsRectEmpty(&paintStruct.rcPaint) || !IntersectRect(&area, &paintStruct.rcPaint, &clientRect))
        area = clientRect;
    return area;
}

PelmoraTabCtrl::Private::VirtualWindow::~VirtualWindow() {
    if (bitmap && paintDC && savedLevel > 0) {
        // Outside the update area the window shows what it showed: the paint DC's clip keeps
        // the copy to it. The copy is of the whole buffer, so that at a fractional scale its
        // device pixels meet the window's as a whole paint's do; a copy of the area alone
        // starts at the area's own rounded edges, which may be a device row or column off.
        paintDC->BitBlt(clientRect.left, clientRect.top, clientRect.right - clientRect.left,
                        clientRect.bottom - clientRect.top, &dc, clientRect.left, clientRect.top, SRCCOPY);
    }
    window->EndPaint(&paintStruct);
    // Back to the state of a new memory DC for the next paint; a DC whose saved state a
    // drawing restored away is made anew then.
    if (savedLevel > 0 && !dc.RestoreDC(savedLevel)) dc.DeleteDC();
}
