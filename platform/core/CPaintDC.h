#pragma once
// A DC for answering WM_PAINT: BeginPaint on construction, EndPaint on destruction.

#include "platform/base/Export.h"
#include "platform/core/CWnd.h"
#include "platform/gfx/CDC.h"

class PELMORA_API CPaintDC : public CDC {
public:
    // Only while `wnd` handles WM_PAINT.
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    // What BeginPaint filled in: the part to repaint and whether to erase it.
    PAINTSTRUCT m_ps{};

private:
    HWND hwnd_ = nullptr;
};
