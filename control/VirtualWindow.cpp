// The double buffer of one paint request.

#include "control/PelmoraTabCtrlPrivate.h"

PelmoraTabCtrl::Private::VirtualWindow::VirtualWindow(CWnd* wnd) : window(wnd) {
    paintDC = window->BeginPaint(&paintStruct);
    window->GetClientRect(&clientRect);
    if (!CreateCompatibleDC(paintDC)) return;
    if (!bitmap.CreateCompatibleBitmap(paintDC ? paintDC : this, clientRect.right - clientRect.left,
                                       clientRect.bottom - clientRect.top))
        return;
    SelectObject(&bitmap);
    SetBkMode(TRANSPARENT);
}

PelmoraTabCtrl::Private::VirtualWindow::~VirtualWindow() {
    if (bitmap.GetSafeHandle() && paintDC)
        paintDC->BitBlt(0, 0, clientRect.right - clientRect.left, clientRect.bottom - clientRect.top, this,
                        0, 0, SRCCOPY);
    window->EndPaint(&paintStruct);
    // Deleting the memory DC first leaves the bitmap selected nowhere when it goes.
    DeleteDC();
}
