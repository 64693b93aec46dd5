#pragma once
// A DC for answering WM_PAINT: BeginPaint on construction, EndPaint on destruction.

#include "platform/core/CWnd.h"
#include "platform/gfx/CDC.h"

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

private:
    HWND hwnd_ = nullptr;
};
