// Temporary bodies for the control's window side so the library links while that side
// is being written. This whole file is deleted when the real window, mouse, painting,
// persistence and image-conversion sources land; nothing here is meant to last.

#include "control/PelmoraTabCtrl.h"

#include "control/PelmoraTabCtrlPrivate.h"

#include "platform/core/WindowApi.h"

// Selection, hover, press, stripe range and timer start from nothing before the window exists,
// because creation itself can send messages whose handlers, OnSize among them, already use this
// state.
bool PelmoraTabCtrl::Create(CWnd* parent, DWORD style, const RECT& rect, UINT id) {
    Private& p = *priv_;
    p.selected = nullptr;
    p.hover = nullptr;
    p.pushed = nullptr;
    p.toolTipCtrl = nullptr;
    p.firstStripe = nullptr;
    p.lastStripe = nullptr;
    p.hoverTimer = 0;
    // CS_DBLCLKS is needed for Windows to send client-area double clicks. The null brush means the
    // class erases no background.
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    return CWnd::Create(cls, "", style | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent,
                        id) != FALSE;
}

// The class name, window name and context pointer are ignored, so both overloads create the same
// window class with an empty title.
BOOL PelmoraTabCtrl::Create(LPCTSTR, LPCTSTR, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                            void*) {
    return Create(parent, style, rect, id) ? TRUE : FALSE;
}

// The setters report failure for every argument, null or valid, and leave the stored fonts as they
// were.
bool PelmoraTabCtrl::SetCaptionFont(CFont*) { return false; }
bool PelmoraTabCtrl::SetStripeFont(CFont*) { return false; }
bool PelmoraTabCtrl::SetButtonFont(CFont*) { return false; }
bool PelmoraTabCtrl::SetCaptionFont(const LOGFONT*) { return false; }
bool PelmoraTabCtrl::SetStripeFont(const LOGFONT*) { return false; }
bool PelmoraTabCtrl::SetButtonFont(const LOGFONT*) { return false; }

bool PelmoraTabCtrl::LoadSplitterCursor() { return false; }
bool PelmoraTabCtrl::LoadLargeImages() { return false; }
bool PelmoraTabCtrl::LoadSmallImages() { return false; }
bool PelmoraTabCtrl::LoadImageFromResource(int, std::unique_ptr<Gdiplus::Bitmap>& bitmap) {
    // Resetting first releases any image the caller passed in, so a failed load leaves null and
    // not an older picture.
    bitmap.reset();
    return false;
}

// Nothing reaches the profile, and LoadState leaves the current order, visibility and selection
// alone.
bool PelmoraTabCtrl::SaveState(CWinApp*) { return false; }
bool PelmoraTabCtrl::LoadState(CWinApp*) { return false; }

bool PelmoraTabCtrl::CreateImageListFromStrip(Gdiplus::Bitmap*, int, COLORREF, CImageList*) {
    return false;
}

BOOL PelmoraTabCtrl::PreTranslateMessage(MSG* msg) { return CWnd::PreTranslateMessage(msg); }

void PelmoraTabCtrl::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // The layout follows the client size, so it is redone on each change. The whole area is then
    // invalidated, since any rectangle may have moved.
    priv_->Recalc();
    InvalidateRect(nullptr, FALSE);
}
void PelmoraTabCtrl::OnDestroy() {
    Private& p = *priv_;
    // The tooltip control goes back to the provider that created it, and the pointer is cleared so
    // later code cannot reach it. The items go before the base handler runs.
    if (p.toolTip && p.toolTipCtrl) p.toolTip->DestroyToolTip(p.toolTipCtrl);
    p.toolTipCtrl = nullptr;
    DeleteAllItems();
    CWnd::OnDestroy();
}
// Default handling validates the update region without drawing, so the same WM_PAINT is not sent
// again.
void PelmoraTabCtrl::OnPaint() { CWnd::OnPaint(); }
// The default answer inside the client area is HTCLIENT, so clicks there arrive at the client
// handlers further down and not at the OnNc ones.
LRESULT PelmoraTabCtrl::OnNcHitTest(CPoint point) { return CWnd::OnNcHitTest(point); }
BOOL PelmoraTabCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    return CWnd::OnSetCursor(wnd, hitTest, message);
}
void PelmoraTabCtrl::OnNcLButtonDown(UINT hitTest, CPoint point) { CWnd::OnNcLButtonDown(hitTest, point); }
void PelmoraTabCtrl::OnNcLButtonDblClk(UINT hitTest, CPoint point) {
    CWnd::OnNcLButtonDblClk(hitTest, point);
}
// These mouse handlers change no hover, pushed or selected state and take no capture.
void PelmoraTabCtrl::OnLButtonDown(UINT flags, CPoint point) { CWnd::OnLButtonDown(flags, point); }
void PelmoraTabCtrl::OnLButtonUp(UINT flags, CPoint point) { CWnd::OnLButtonUp(flags, point); }
void PelmoraTabCtrl::OnMButtonDown(UINT flags, CPoint point) { CWnd::OnMButtonDown(flags, point); }
void PelmoraTabCtrl::OnRButtonDown(UINT flags, CPoint point) { CWnd::OnRButtonDown(flags, point); }
void PelmoraTabCtrl::OnRButtonUp(UINT flags, CPoint point) { CWnd::OnRButtonUp(flags, point); }
void PelmoraTabCtrl::OnMouseMove(UINT flags, CPoint point) { CWnd::OnMouseMove(flags, point); }
void PelmoraTabCtrl::OnTimer(UINT_PTR id) { CWnd::OnTimer(id); }
void PelmoraTabCtrl::OnCaptureChanged(CWnd* wnd) { CWnd::OnCaptureChanged(wnd); }

PelmoraTabCtrl::Private::VirtualWindow::VirtualWindow(CWnd* wnd) : window(wnd) {}
// The constructor only stores the window and begins no paint, so there is nothing to end here.
PelmoraTabCtrl::Private::VirtualWindow::~VirtualWindow() = default;
