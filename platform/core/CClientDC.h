#pragma once
// A DC on a window's client area for drawing outside WM_PAINT.

#include "platform/base/Export.h"
#include "platform/core/CWnd.h"
#include "platform/gfx/CDC.h"

class PELMORA_API CClientDC : public CDC {
public:
    // Releases the DC when the object ends.
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

private:
    HWND hwnd_ = nullptr;
    HDC hdc_ = nullptr;
};
