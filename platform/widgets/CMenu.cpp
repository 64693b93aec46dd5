#include "platform/widgets/CMenu.h"

#include "platform/core/CWnd.h"

#include "platform/widgets/MenuRegistry.h"
#include "platform/widgets/MenuTemplate.h"

#include "platform/app/TextDomain.h"
#include "platform/widgets/PopupMenuWindow.h"

#include "platform/res/ResourceStore.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kNoItem = 0xFFFFFFFF;

// The item named by command id (searching popups too) or by position.
MenuRegistry::Item* FindItem(HMENU menu, UINT item, UINT flags, int depth = 0) {
    auto* m = MenuRegistry::Instance().Find(menu);
    // The depth limit also ends the search if popups contain each other in a loop.
    if (!m || depth > MenuTemplate::kMaxDepth) return nullptr;
    if (flags & MF_BYPOSITION) return item < m->items.size() ? &m->items[item] : nullptr;
    // Depth first in item order, so the first match wins when an id occurs twice. Only commands
    // match; separators and popup entries are passed over. A position, in contrast, counts in the
    // given menu alone and never reaches into popups.
    for (auto& i : m->items) {
        if (i.kind == MenuTemplate::Kind::Command && i.id == item) return &i;
        if (i.popup)
            if (auto* found = FindItem(i.popup, item, flags, depth + 1)) return found;
    }
    return nullptr;
}

// Disabled and greyed share one flag, so an item set with MF_DISABLED reads back as MF_GRAYED. A
// plain enabled, unchecked command gives 0.
UINT StateOf(const MenuRegistry::Item& i) {
    UINT s = 0;
    if (i.grayed) s |= MF_GRAYED;
    if (i.checked) s |= MF_CHECKED;
    if (i.kind == MenuTemplate::Kind::Separator) s |= MF_SEPARATOR;
    if (i.popup) s |= MF_POPUP;
    return s;
}

// The program's resources are written in English; they show in the user's language.
void TranslateEntries(std::vector<MenuTemplate::Entry>& entries) {
    for (auto& entry : entries) {
        entry.text = TextDomain::Resource(entry.text);
        TranslateEntries(entry.children);
    }
}

}  // namespace

// --- free functions ---

HMENU LoadMenu(HINSTANCE module, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return nullptr;  // menus are found by number
    auto menu = MenuTemplate::Load(module, static_cast<int>(reinterpret_cast<std::uintptr_t>(name)));
    if (!menu) return nullptr;
    TranslateEntries(menu->entries);
    return MenuRegistry::Instance().CreateFromTemplate(*menu);
}

HMENU CreatePopupMenu() { return MenuRegistry::Instance().Create(); }
HMENU CreateMenu() { return MenuRegistry::Instance().Create(); }
BOOL DestroyMenu(HMENU menu) { return MenuRegistry::Instance().Destroy(menu) ? TRUE : FALSE; }
BOOL IsMenu(HMENU menu) { return MenuRegistry::Instance().Find(menu) ? TRUE : FALSE; }

HMENU GetSubMenu(HMENU menu, int position) {
    auto* m = MenuRegistry::Instance().Find(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return nullptr;
    return m->items[position].popup;
}

int GetMenuItemCount(HMENU menu) {
    auto* m = MenuRegistry::Instance().Find(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    auto* m = MenuRegistry::Instance().Find(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return kNoItem;
    const auto& i = m->items[position];
    if (i.popup) return kNoItem;
    return i.kind == MenuTemplate::Kind::Separator ? 0 : i.id;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    auto* i = FindItem(menu, item, enable);
    if (!i) return kNoItem;
    UINT previous = StateOf(*i) & (MF_GRAYED | MF_DISABLED);
    // Disabled and greyed both make a command inert; greyed also draws it grey.
    i->grayed = (enable & (MF_GRAYED | MF_DISABLED)) != 0;
    return previous;
}

UINT CheckMenuItem(HMENU menu, UINT item, UINT check) {
    auto* i = FindItem(menu, item, check);
    if (!i) return kNoItem;
    UINT previous = StateOf(*i) & MF_CHECKED;
    i->checked = (check & MF_CHECKED) != 0;
    return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    auto* i = FindItem(menu, item, flags);
    return i ? StateOf(*i) : kNoItem;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    auto* m = MenuRegistry::Instance().Find(menu);
    if (!m) return FALSE;
    MenuRegistry::Item item;
    // MF_SEPARATOR is tested first and wins over MF_POPUP. idOrPopup is read as a handle for a
    // popup, as an id for a command, and not at all for a separator.
    if (flags & MF_SEPARATOR) {
        item.kind = MenuTemplate::Kind::Separator;
    } else if (flags & MF_POPUP) {
        HMENU popup = reinterpret_cast<HMENU>(idOrPopup);
        if (!IsMenu(popup) || popup == menu) return FALSE;
        item.kind = MenuTemplate::Kind::Popup;
        item.popup = popup;
    } else {
        item.id = static_cast<UINT>(idOrPopup);
    }
    if (text) item.text = text;
    item.grayed = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
    item.checked = (flags & MF_CHECKED) != 0;
    m->items.push_back(std::move(item));
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    if (!IsMenu(menu)) return FALSE;
    // With TPM_RETURNCMD the value is the command id itself, so the BOOL can be 1001 and must not
    // be compared with TRUE.
    UINT chosen = PopupMenuWindow::Track(menu, flags, POINT{x, y}, owner);
    return static_cast<BOOL>(chosen);
}

// --- CMenu ---

CMenu::~CMenu() {
    // The registry owns a borrowed menu and this wrapper with it, so destroying the menu from here
    // would be wrong.
    if (m_hMenu && !m_borrowed) ::DestroyMenu(m_hMenu);
}

CMenu* CMenu::FromHandle(HMENU menu) {
    auto* m = MenuRegistry::Instance().Find(menu);
    if (!m) return nullptr;
    // The wrapper is made on first use and kept in the menu's entry, so later calls return the
    // same pointer. Callers must not delete it.
    if (!m->wrapper) {
        m->wrapper = std::make_unique<CMenu>();
        m->wrapper->m_hMenu = menu;
        m->wrapper->m_borrowed = true;
    }
    return m->wrapper.get();
}

BOOL CMenu::Attach(HMENU menu) {
    // A second menu is refused, since overwriting the handle would lose the first without
    // destroying it.
    if (m_hMenu || !IsMenu(menu)) return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::LoadMenu(UINT id) { return LoadMenu(MAKEINTRESOURCE(static_cast<int>(id))); }

BOOL CMenu::LoadMenu(LPCTSTR name) {
    if (m_hMenu) return FALSE;
    m_hMenu = ::LoadMenu(AfxGetResourceHandle(), name);
    return m_hMenu ? TRUE : FALSE;
}

// The && stops before the assignment when a menu is already held, so that handle is kept and the
// result is FALSE.
BOOL CMenu::CreateMenu() { return !m_hMenu && (m_hMenu = ::CreateMenu()) ? TRUE : FALSE; }
BOOL CMenu::CreatePopupMenu() { return !m_hMenu && (m_hMenu = ::CreatePopupMenu()) ? TRUE : FALSE; }

BOOL CMenu::DestroyMenu() {
    // The handle is cleared first, so the destructor cannot destroy the menu a second time.
    HMENU h = Detach();
    return h ? ::DestroyMenu(h) : FALSE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, LPCTSTR text) {
    return ::AppendMenu(m_hMenu, flags, idOrPopup, text);
}

CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
UINT CMenu::EnableMenuItem(UINT item, UINT enable) { return ::EnableMenuItem(m_hMenu, item, enable); }
UINT CMenu::CheckMenuItem(UINT item, UINT check) { return ::CheckMenuItem(m_hMenu, item, check); }
UINT CMenu::GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }

int CMenu::GetMenuString(UINT item, LPTSTR text, int maxCount, UINT flags) const {
    auto* i = FindItem(m_hMenu, item, flags);
    if (!i) return 0;
    // Without a buffer the full length comes back, so a caller can allocate that plus one for the
    // terminator. With one, the text is cut to fit: "Open" with maxCount 3 copies "Op" and returns
    // 2.
    if (!text || maxCount <= 0) return static_cast<int>(i->text.size());
    int n = std::min(static_cast<int>(i->text.size()), maxCount - 1);
    std::memcpy(text, i->text.data(), static_cast<std::size_t>(n));
    text[n] = '\0';
    return n;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->GetSafeHwnd() : nullptr, rect);
}
