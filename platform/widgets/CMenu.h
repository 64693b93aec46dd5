#pragma once
// A menu: loaded from a menu template in the resource store or built by hand,
// its popups reached with GetSubMenu, commands greyed and checked by id or
// position, and shown with TrackPopupMenu as a modal popup.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"
#include "platform/base/Geometry.h"
#include "platform/widgets/ControlConstants.h"

class CWnd;

class PELMORA_API CMenu {
public:
    CMenu() = default;
    // Destroys the menu it holds, as an owner of the menu would.
    virtual ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // The menu object for a handle; the object lives as long as the menu. Null for
    // an unknown handle.
    static CMenu* FromHandle(HMENU menu);
    // The menu held; null while there is none.
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }

    // Takes a menu to hold (and destroy); Detach gives it up and returns it.
    BOOL Attach(HMENU menu);
    HMENU Detach();

    // The menu template `id` (or `name`) from the resource store; FALSE when there is none.
    BOOL LoadMenu(UINT id);
    BOOL LoadMenu(LPCTSTR name);
    // An empty menu bar or popup menu to fill with AppendMenu.
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // Destroys the menu held and its popups.
    BOOL DestroyMenu();
    // Adds a command (MF_STRING with its id), a separator (MF_SEPARATOR) or a popup
    // (MF_POPUP with the popup's HMENU) at the end; MF_GRAYED and MF_CHECKED may join.
    BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, LPCTSTR text = nullptr);

    // The popup at `position`, null when the item there is none.
    CMenu* GetSubMenu(int position) const;
    // How many items the menu has, separators and popups included; -1 without a menu.
    int GetMenuItemCount() const;
    // The command id at `position`; 0 for a separator, -1 for a popup or no item.
    UINT GetMenuItemID(int position) const;
    // The item's text (by command id, or by position with MF_BYPOSITION); returns its length.
    int GetMenuString(UINT item, LPTSTR text, int maxCount, UINT flags) const;
    // The previous state (MF_GRAYED, MF_CHECKED bits), or 0xFFFFFFFF when there is no
    // such item.
    UINT EnableMenuItem(UINT item, UINT enable);
    UINT CheckMenuItem(UINT item, UINT check);
    // The item's MF_ state bits now.
    UINT GetMenuState(UINT item, UINT flags) const;

    // Shows the menu at the screen point and runs until it closes. A chosen command
    // goes to `owner` as WM_COMMAND after the menu has closed; with TPM_RETURNCMD it is
    // returned instead. Returns FALSE (or 0) when nothing was chosen.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);

    // The menu held; null while there is none.
    HMENU m_hMenu = nullptr;

private:
    friend class MenuRegistry;
    bool m_borrowed = false;  // made by FromHandle: the registry owns the menu and this object
};

PELMORA_API HMENU LoadMenu(HINSTANCE module, LPCSTR name);
PELMORA_API HMENU CreatePopupMenu();
PELMORA_API HMENU CreateMenu();
PELMORA_API BOOL DestroyMenu(HMENU menu);
PELMORA_API BOOL IsMenu(HMENU menu);
PELMORA_API HMENU GetSubMenu(HMENU menu, int position);
PELMORA_API int GetMenuItemCount(HMENU menu);
PELMORA_API UINT GetMenuItemID(HMENU menu, int position);
PELMORA_API UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);
PELMORA_API UINT CheckMenuItem(HMENU menu, UINT item, UINT check);
PELMORA_API UINT GetMenuState(HMENU menu, UINT item, UINT flags);
PELMORA_API BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
PELMORA_API BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
