// The double buffer of a paint request, over the control's kept back buffer.

#include "control/PelmoraTabCtrlPrivate.h"

PelmoraTabCtrl::Private::VirtualWindow::VirtualWindow(CWnd* wnd, CBitmap& backBuffer, SIZE& backBufferSize)
    : window(wnd) {
    paintDC = window->BeginPaint(&paintStruct);
    window->GetClientRect(&clientRect);
    if (!CreateCompatibleDC(paintDC)) return;
    const SIZE size{clientRect.right - clientRect.left, clientRect.bottom - clientRect.top};
    if (!backBuffer.GetSafeHandle() || size.cx != backBufferSize.cx || size.cy != backBufferSize.cy) {
        // A new size needs a new image; the old one goes first so that two never coexist.
        backBuffer.DeleteObject();
        backBufferSize = SIZE{};
        if (!backBuffer.CreateCompatibleBitmap(paintDC ? paintDC : this, size.cx, size.cy)) return;
        backBufferSize = size;
    }
    SelectObject(&backBuffer);
    bitmap = &backBuffer;
    // The buffer keeps the rest from the paints before, so drawing touches only the area
    // this paint copies out, whatever each element's own clip.
    const RECT area = PaintArea();
    IntersectClipRect(&area);
    SetMetaRgn();
    SetBkMode(TRANSPARENT);
}

RECT PelmoraTabCtrl::Private::VirtualWindow::PaintArea() const {
    RECT area{};
    if (IsRectEmpty(&paintStruct.rcPaint) || !IntersectRect(&area, &paintStruct.rcPaint, &clientRect))
        area = clientRect;
    return area;
}

PelmoraTabCtrl::Private::VirtualWindow::~VirtualWindow() {
    if (bitmap && paintDC) {
        // Outside the update area the window shows what it showed; only the area is copied.
        const RECT area = PaintArea();
        paintDC->BitBlt(area.left, area.top, area.right - area.left, area.bottom - area.top, this, area.left,
                        area.top, SRCCOPY);
    }
    window->EndPaint(&paintStruct);
    // Deleting the memory DC first leaves the back buffer selected nowhere.
    DeleteDC();
}
