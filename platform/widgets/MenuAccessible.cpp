#include "platform/widgets/MenuAccessible.h"

#include "platform/core/WindowApi.h"
#include "platform/widgets/PopupMenuWindow.h"
#include "platform/widgets/StandardControls.h"

// One entry of the menu.
class MenuAccessible::Entry : public AccessibleNode {
public:
    Entry(MenuAccessible& owner, std::size_t index) : owner_(owner), index_(index) {}

    AccessibleRole Role() const override {
        return Info().kind == MenuLayout::Kind::Separator ? AccessibleRole::Separator : AccessibleRole::MenuItem;
    }
    std::string Name() const override {
        const std::string& text = Info().text;
        // What follows a tab is the shortcut's text, not the entry's name.
        return WithoutMnemonic(text.substr(0, text.find('\t')));
    }
    AccessibleStates States() const override {
        const MenuPainter::Entry& e = Info();
        const AccessibleStates window = owner_.WindowStates();
        AccessibleStates s = window & (AccessibleState::Visible | AccessibleState::Showing);
        if (e.kind == MenuLayout::Kind::Separator) return s;
        s |= AccessibleState::Selectable | AccessibleState::Focusable;
        if (!e.grayed) s |= AccessibleState::Enabled | AccessibleState::Sensitive;
        if (e.checked) s |= AccessibleState::Checkable | AccessibleState::Checked;
        if (owner_.menu_.highlighted_ == static_cast<int>(index_)) {
            s |= AccessibleState::Selected;
            if (::GetFocus() == owner_.hwnd_) s |= AccessibleState::Focused;
        }
        return s;
    }
    RECT ScreenRect() const override {
        if (!owner_.menu_.layout_) return RECT{};
        return StandardControls::ClientToScreen(owner_.hwnd_, owner_.menu_.layout_->EntryRect(static_cast<int>(index_)));
    }
    AccessibleNode* Parent() const override { return &owner_; }
    std::vector<std::string> ActionNames() const override {
        if (Info().kind == MenuLayout::Kind::Separator) return {};
        return {"click"};
    }
    bool DoAction(std::size_t action) override {
        if (action != 0 || !owner_.menu_.layout_) return false;
        const MenuPainter::Entry& e = Info();
        if (e.kind == MenuLayout::Kind::Separator || e.grayed) return false;
        const int index = static_cast<int>(index_);
        owner_.menu_.Highlight(index);
        if (e.kind == MenuLayout::Kind::Popup) owner_.menu_.OpenChild(index, true);
        else owner_.menu_.Choose(index);
        return true;
    }
    // The highlight, as the arrow keys move it.
    bool GrabFocus() override {
        const int index = static_cast<int>(index_);
        if (!owner_.menu_.layout_ || !owner_.menu_.Selectable(index)) return false;
        owner_.menu_.Highlight(index);
        return owner_.menu_.highlighted_ == index;
    }

private:
    const MenuPainter::Entry& Info() const {
        // Stands in for an index past the end of the menu's entries. Being a greyed separator, it
        // offers no actions and DoAction refuses it.
        static const MenuPainter::Entry none{MenuLayout::Kind::Separator, {}, true, false};
        const auto& all = owner_.menu_.entries_;
        return index_ < all.size() ? all[index_] : none;
    }

    MenuAccessible& owner_;
    std::size_t index_;
};

MenuAccessible::MenuAccessible(HWND hwnd, PopupMenuWindow& menu) : WindowAccessible(hwnd), menu_(menu) {}

// Defined here because destroying the unique_ptrs needs the complete Entry type.
MenuAccessible::~MenuAccessible() = default;


void MenuAccessible::MakeEntries() const {
    // Nodes are only added, and each lives in its own allocation, so pointers given out earlier
    // survive the vector's growth.
    while (entries_.size() < menu_.entries_.size())
        entries_.push_back(std::make_unique<Entry>(const_cast<MenuAccessible&>(*this), entries_.size()));
}

std::vector<AccessibleNode*> MenuAccessible::Children() const {
    MakeEntries();
    std::vector<AccessibleNode*> out;
    for (const auto& e : entries_) out.push_back(e.get());
    return out;
}

// With no entry highlighted, the menu itself is the focused part.
AccessibleNode* MenuAccessible::FocusedPart() {
    MakeEntries();
    const int h = menu_.highlighted_;
    if (h >= 0 && h < static_cast<int>(entries_.size())) return entries_[static_cast<std::size_t>(h)].get();
    return this;
}

// Selecting only moves the highlight; it neither opens nor chooses. Greyed entries are accepted,
// separators are not.
bool MenuAccessible::SelectChild(std::size_t index) {
    if (index >= menu_.entries_.size() || menu_.entries_[index].kind == MenuLayout::Kind::Separator) return false;
    menu_.Highlight(static_cast<int>(index));
    return true;
}
