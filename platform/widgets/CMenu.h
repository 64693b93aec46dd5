#pragma once
// A menu: loaded from a menu template in the resource store or built by hand,
// its popups reached with GetSubMenu, commands greyed and checked by id or
// position, and shown with TrackPopupMenu as a modal popup.

#include "platform/base/BaseTypes.h"
#include "platform/base/Geometry.h"
#include "platform/widgets/ControlConstants.h"

class CWnd;

class CMenu {
public:
    CMenu() = default;
    // Destroys the menu it holds, as an owner of the menu would.
    virtual ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // The menu object for a handle; the object lives as long as the menu. Null for
    // an unknown handle.
    static CMenu* FromHandle(HMENU menu);
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }

    BOOL Attach(HMENU menu);
    HMENU Detach();

    BOOL LoadMenu(UINT id);
    BOOL LoadMenu(LPCTSTR name);
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, LPCTSTR text = nullptr);

    CMenu* GetSubMenu(int position) const;
    int GetMenuItemCount() const;
    // The command id at `position`; 0 for a separator, -1 for a popup or no item.
    UINT GetMenuItemID(int position) const;
    int GetMenuString(UINT item, LPTSTR text, int maxCount, UINT flags) const;
    // The previous state (MF_GRAYED, MF_CHECKED bits), or 0xFFFFFFFF when there is no
    // such item.
    UINT EnableMenuItem(UINT item, UINT enable);
    UINT CheckMenuItem(UINT item, UINT check);
    UINT GetMenuState(UINT item, UINT flags) const;

    // Shows the menu at the screen point and runs until it closes. A chosen command
    // goes to `owner` as WM_COMMAND after the menu has closed; with TPM_RETURNCMD it is
    // returned instead. Returns FALSE (or 0) when nothing was chosen.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);

    HMENU m_hMenu = nullptr;

private:
    friend class MenuRegistry;
    bool m_borrowed = false;  // made by FromHandle: the registry owns the menu and this object
};

HMENU LoadMenu(HINSTANCE module, LPCSTR name);
HMENU CreatePopupMenu();
HMENU CreateMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);
UINT CheckMenuItem(HMENU menu, UINT item, UINT check);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
