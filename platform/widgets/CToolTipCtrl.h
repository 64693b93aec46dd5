#pragma once
// The tooltip control as an object. Create makes a popup window of class
// "tooltips_class32" (ToolTipControl) owned by the parent's top-level window; every
// call is a message to it (TTM_ADDTOOL, TTM_DELTOOL, TTM_GETTOOLCOUNT,
// TTM_RELAYEVENT, ...). Deleting the object destroys the window.

#include "platform/base/Export.h"
#include "platform/core/CWnd.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/ToolTipInfo.h"

class PELMORA_API CToolTipCtrl : public CWnd {
public:
    CToolTipCtrl() = default;
    ~CToolTipCtrl() override;

    // TTS_ALWAYSTIP shows tips whether or not the owner is active.
    virtual BOOL Create(CWnd* parent, DWORD style = 0);

    // Registers (or replaces) the tool for `wnd` and `id`; a null rect covers the
    // window's whole client area. FALSE without a tool window or a tooltip window.
    BOOL AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rect = nullptr, UINT_PTR id = 0);
    // Removes that tool; nothing happens when there is none.
    void DelTool(CWnd* wnd, UINT_PTR id = 0);
    // How many tools are registered.
    int GetToolCount() const;
    // Fills `info` with that tool's window, id, rectangle and text; FALSE when there is none.
    BOOL GetToolInfo(TOOLINFO* info, CWnd* wnd, UINT_PTR id = 0) const;
    // The tool's rectangle and text, changed in place.
    void SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT rect);
    void UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR id = 0);
    // Shows the tooltip the mouse message `msg` calls for (hand it every mouse message of
    // the tools' windows, from PreTranslateMessage).
    void RelayEvent(MSG* msg);
    // Turns tips on or off; off hides a tip that shows.
    void Activate(BOOL activate);
    // TTDT_INITIAL, TTDT_AUTOPOP, TTDT_RESHOW, or TTDT_AUTOMATIC (all from one value).
    void SetDelayTime(DWORD which, int ms);
    // Hides the tip that shows now.
    void Pop();

private:
    // A tooltip is made only as one; the window's own Create stays out of reach.
    using CWnd::Create;
};
