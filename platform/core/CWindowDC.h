#pragma once
// A DC on a whole window, frame included; for no window, a DC of the whole screen that is
// used for measuring text.

#include "platform/base/Export.h"
#include "platform/core/CWnd.h"
#include "platform/gfx/CDC.h"

class PELMORA_API CWindowDC : public CDC {
public:
    // `wnd` null: the screen. Releases the DC when the object ends.
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

private:
    HWND hwnd_ = nullptr;
    HDC hdc_ = nullptr;
};
