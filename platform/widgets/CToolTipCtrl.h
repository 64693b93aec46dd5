#pragma once
// The tooltip control as an object. Create makes a popup window of class
// "tooltips_class32" (ToolTipControl) owned by the parent's top-level window; every
// call is a message to it (TTM_ADDTOOL, TTM_DELTOOL, TTM_GETTOOLCOUNT,
// TTM_RELAYEVENT, ...). Deleting the object destroys the window.

#include "platform/core/CWnd.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/ToolTipInfo.h"

class CToolTipCtrl : public CWnd {
public:
    CToolTipCtrl() = default;
    ~CToolTipCtrl() override;

    // TTS_ALWAYSTIP shows tips whether or not the owner is active.
    virtual BOOL Create(CWnd* parent, DWORD style = 0);

    // Registers (or replaces) the tool for `wnd` and `id`; a null rect covers the
    // window's whole client area. FALSE without a tool window or a tooltip window.
    BOOL AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rect = nullptr, UINT_PTR id = 0);
    void DelTool(CWnd* wnd, UINT_PTR id = 0);
    int GetToolCount() const;
    BOOL GetToolInfo(TOOLINFO* info, CWnd* wnd, UINT_PTR id = 0) const;
    void SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT rect);
    void UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR id = 0);
    void RelayEvent(MSG* msg);
    void Activate(BOOL activate);
    // TTDT_INITIAL, TTDT_AUTOPOP, TTDT_RESHOW, or TTDT_AUTOMATIC (all from one value).
    void SetDelayTime(DWORD which, int ms);
    void Pop();

private:
    // A tooltip is made only as one; the window's own Create stays out of reach.
    using CWnd::Create;
};
