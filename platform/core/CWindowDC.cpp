/*
 * Takes a whole-window DC, or attaches to the screen without a window, leaving hdc_ null and
 * nothing to release.
 */
#include "platform/core/CWindowDC.h"

#include "platform/core/WindowSystem.h"

CWindowDC::CWindowDC(CWnd* wnd) : hwnd_(wnd ? wnd->GetSafeHwnd() : nullptr) {
    if (hwnd_)
        hdc_ = WindowSystem::Instance().GetDC(hwnd_, true, this);
    else
        AttachToScreen();
}

CWindowDC::~CWindowDC() {
    if (hdc_)
        WindowSystem::Instance().ReleaseDC(hwnd_, hdc_);
}
