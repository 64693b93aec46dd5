// The double buffer of a paint request, over the control's kept back buffer and memory DC.

#include "control/PelmoraTabCtrlPrivate.h"

PelmoraTabCtrl::Private::VirtualWindow::VirtualWindow(CWnd* wnd, CBitmap& backBuffer, SIZE& backBufferSize,
                                                      CDC& backBufferDC)
    : window(wnd), dc(backBufferDC) {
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
        // Outside the update area the window shows what it showed; only the area is copied.
        const RECT area = PaintArea();
        paintDC->BitBlt(area.left, area.top, area.right - area.left, area.bottom - area.top, &dc, area.left,
                        area.top, SRCCOPY);
    }
    window->EndPaint(&paintStruct);
    // Back to the state of a new memory DC for the next paint; a DC whose saved state a
    // drawing restored away is made anew then.
    if (savedLevel > 0 && !dc.RestoreDC(savedLevel)) dc.DeleteDC();
}
