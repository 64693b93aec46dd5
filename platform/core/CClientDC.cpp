/*
 * Gets a client-area DC from the window system on construction and releases it on destruction.
 */
#include "platform/core/CClientDC.h"

#include "platform/core/WindowSystem.h"

CClientDC::CClientDC(CWnd* wnd) : hwnd_(wnd ? wnd->GetSafeHwnd() : nullptr) {
    hdc_ = WindowSystem::Instance().GetDC(hwnd_, false, this);
}

CClientDC::~CClientDC() {
    if (hdc_)
        WindowSystem::Instance().ReleaseDC(hwnd_, hdc_);
}
