/*
 * Wraps the tooltip window by filling a TOOLINFO, or passing plain values, and sending the
 * matching TTM_ message. A tool is identified by its window handle together with its id, so later
 * calls must pass the same pair that AddTool was given. Create has to succeed before tools can be
 * added, and mouse messages must then be passed to RelayEvent for tips to appear.
 */
#include "platform/widgets/CToolTipCtrl.h"

#include "platform/widgets/ToolTipControl.h"

CToolTipCtrl::~CToolTipCtrl() {
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    ToolTipControl::RegisterClass();
    CWnd* owner = parent ? parent->GetTopLevelParent() : nullptr;
    // Only the low 16 bits of style, where the TTS_ flags lie, are taken, so a caller cannot add
    // WS_ window styles. The parent itself becomes the owner if it has no top-level window.
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, ToolTipControl::kClassName, "", WS_POPUP | (style & 0xFFFF), RECT{0, 0, 0, 0},
                    owner ? owner : parent, 0);
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rect, UINT_PTR id) {
    TOOLINFO ti;
    ti.hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    ti.uId = id;
    if (rect) ti.rect = *rect;
    else if (wnd) wnd->GetClientRect(&ti.rect);
    ti.lpszText = const_cast<LPTSTR>(text);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id) {
    TOOLINFO ti;
    ti.hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    ti.uId = id;
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

int CToolTipCtrl::GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT, 0, 0)); }

BOOL CToolTipCtrl::GetToolInfo(TOOLINFO* info, CWnd* wnd, UINT_PTR id) const {
    if (!info) return FALSE;
    // The caller's structure carries the question as well as the answer: its window and id are
    // overwritten to name the tool.
    info->hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    info->uId = id;
    return static_cast<BOOL>(SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(info)));
}

void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT rect) {
    TOOLINFO ti;
    ti.hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    ti.uId = id;
    if (rect) ti.rect = *rect;
    SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR id) {
    TOOLINFO ti;
    ti.hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    ti.uId = id;
    ti.lpszText = const_cast<LPTSTR>(text);
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
void CToolTipCtrl::Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, activate, 0); }
void CToolTipCtrl::SetDelayTime(DWORD which, int ms) { SendMessage(TTM_SETDELAYTIME, which, ms); }
void CToolTipCtrl::Pop() { SendMessage(TTM_POP, 0, 0); }


