#pragma once
// An open popup menu on the accessibility bus: a menu whose children are its entries as
// menu items (separators as separators), the highlighted entry selected and focused, greyed
// commands not sensitive, and "click" on an entry choosing it as a click would.

#include "platform/base/Export.h"
#include "platform/core/WindowAccessible.h"

#include <memory>
#include <vector>

class PopupMenuWindow;

class PELMORA_API MenuAccessible : public WindowAccessible {
public:
    MenuAccessible(HWND hwnd, PopupMenuWindow& menu);
    ~MenuAccessible() override;

    AccessibleRole Role() const override { return AccessibleRole::Menu; }
    std::vector<AccessibleNode*> Children() const override;
    AccessibleNode* FocusedPart() override;
    bool SelectChild(std::size_t index) override;

private:
    class Entry;
    void MakeEntries() const;

    PopupMenuWindow& menu_;
    mutable std::vector<std::unique_ptr<Entry>> entries_;
};
