#pragma once
// The menus behind HMENU handles. A handle is a key that is never reused, so a
// call through the handle of a destroyed menu fails quietly.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"
#include "platform/widgets/MenuTemplate.h"

#include <memory>
#include <string>
#include <vector>

class CMenu;

class PELMORA_API MenuRegistry {
public:
    struct Item {
        MenuTemplate::Kind kind = MenuTemplate::Kind::Command;
        UINT id = 0;
        std::string text;
        bool grayed = false;
        bool checked = false;
        HMENU popup = nullptr;  // owned: destroyed with this menu
    };
    struct Menu {
        std::vector<Item> items;
        std::unique_ptr<CMenu> wrapper;  // handed out by CMenu::FromHandle
    };

    static MenuRegistry& Instance();

    HMENU Create();
    // Builds the menu tree of a template; its top-level entries become the menu's items.
    HMENU CreateFromTemplate(const MenuTemplate& menu);
    // Destroys the menu and its popups; false for an unknown handle.
    bool Destroy(HMENU menu);
    Menu* Find(HMENU menu);
    int Count() const;

private:
    MenuRegistry() = default;
    HMENU CreateEntries(const std::vector<MenuTemplate::Entry>& entries, int depth);
    struct Impl;
    Impl& impl() const;
};
