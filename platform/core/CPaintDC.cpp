/*
 * Pairs BeginPaint with EndPaint through m_ps, whose hdc decides whether the destructor ends
 * painting.
 */
#include "platform/core/CPaintDC.h"

#include "platform/core/WindowSystem.h"

CPaintDC::CPaintDC(CWnd* wnd) : hwnd_(wnd ? wnd->GetSafeHwnd() : nullptr) {
    WindowSystem::Instance().BeginPaint(hwnd_, &m_ps, this);
}

CPaintDC::~CPaintDC() {
    if (m_ps.hdc)
        WindowSystem::Instance().EndPaint(hwnd_, &m_ps);
}
