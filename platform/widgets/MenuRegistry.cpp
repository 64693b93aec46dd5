/*
 * Keeps all menus in one process-wide table and hands out its keys as HMENU values, which are
 * never dereferenced. A popup is a table entry of its own, owned through the handle in its
 * parent's item, so building and destroying a tree both recurse.
 */
#include "platform/widgets/MenuRegistry.h"

#include "platform/widgets/CMenu.h"

#include <unordered_map>

struct MenuRegistry::Impl {
    std::unordered_map<std::uintptr_t, Menu> menus;
    std::uintptr_t next = 0x10000;  // handles look nothing like small integers
};

MenuRegistry& MenuRegistry::Instance() {
    static MenuRegistry registry;
    return registry;
}

MenuRegistry::Impl& MenuRegistry::impl() const {
    static Impl instance;
    return instance;
}

HMENU MenuRegistry::Create() {
    std::uintptr_t key = impl().next;
    // The counter only goes up: 0x10000, 0x10004 and so on.
    impl().next += 4;
    impl().menus.emplace(key, Menu{});
    return reinterpret_cast<HMENU>(key);
}

HMENU MenuRegistry::CreateEntries(const std::vector<MenuTemplate::Entry>& entries, int depth) {
    HMENU handle = Create();
    for (const auto& e : entries) {
        Item item;
        item.kind = e.kind;
        item.id = e.id;
        item.text = e.text;
        item.grayed = e.grayed;
        item.checked = e.checked;
        // Templates limit their depth; the check here keeps a hand-built tree safe too.
        if (e.kind == MenuTemplate::Kind::Popup && depth < MenuTemplate::kMaxDepth)
            item.popup = CreateEntries(e.children, depth + 1);
        Find(handle)->items.push_back(std::move(item));
    }
    return handle;
}

HMENU MenuRegistry::CreateFromTemplate(const MenuTemplate& menu) { return CreateEntries(menu.entries, 0); }

bool MenuRegistry::Destroy(HMENU menu) {
    auto it = impl().menus.find(reinterpret_cast<std::uintptr_t>(menu));
    if (it == impl().menus.end()) return false;
    // The menu leaves the table before its parts are taken down, so a nested Destroy of the same
    // handle finds nothing and returns false. The wrapper is deleted when `doomed` goes out of
    // scope.
    Menu doomed = std::move(it->second);
    impl().menus.erase(it);
    if (doomed.wrapper) doomed.wrapper->m_hMenu = nullptr;  // the wrapper must not destroy it again
    for (const Item& item : doomed.items)
        if (item.popup) Destroy(item.popup);
    return true;
}

// The pointer survives the creation of other menus, because unordered_map does not move its
// elements, but not the destruction of this one.
MenuRegistry::Menu* MenuRegistry::Find(HMENU menu) {
    auto it = impl().menus.find(reinterpret_cast<std::uintptr_t>(menu));
    return it == impl().menus.end() ? nullptr : &it->second;
}

// Popups count as menus of their own.
int MenuRegistry::Count() const { return static_cast<int>(impl().menus.size()); }
