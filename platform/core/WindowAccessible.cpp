#include "platform/core/WindowAccessible.h"

#include "platform/core/Accessibility.h"
#include "platform/core/WindowSystem.h"

#include <cctype>

namespace {

// Compares without regard to case. Both names must end together, so a mere prefix does not match.
bool ClassIs(const WindowRecord& r, const char* name) {
    if (!r.cls) return false;
    const std::string& n = r.cls->name;
    std::size_t i = 0;
    for (; name[i] && i < n.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(n[i])) != std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return !name[i] && i == n.size();
}

} // namespace

bool WindowAccessible::IsAlive() const {
    const WindowRecord* r = WindowSystem::Instance().Find(hwnd_);
    return r && !r->destroying;
}

AccessibleRole WindowAccessible::Role() const {
    WindowSystem& ws = WindowSystem::Instance();
    const WindowRecord* r = ws.Find(hwnd_);
    if (!r) return AccessibleRole::Unknown;
    // The order matters: a child is a panel whatever its class, and the class tests precede the
    // caption test so that a dialog with a caption stays a dialog.
    if (!ws.IsTopLevel(*r)) return AccessibleRole::Panel;
    if (ClassIs(*r, "tooltips_class32")) return AccessibleRole::ToolTip;
    if (ClassIs(*r, "#32768")) return AccessibleRole::Menu;
    if (ClassIs(*r, "#32770")) return AccessibleRole::Dialog;
    // WS_CAPTION combines two style bits, so both must be set; a border alone does not make a
    // frame.
    if ((r->style & WS_CAPTION) == WS_CAPTION) return AccessibleRole::Frame;
    return AccessibleRole::Window;
}

std::string WindowAccessible::Name() const {
    const WindowRecord* r = WindowSystem::Instance().Find(hwnd_);
    if (!r) return {};
    if (!r->text.empty()) return WithoutMnemonic(r->text);
    // A page's window goes by its page tab, an owned window without a title (a popup menu)
    // by its owner.
    if (AccessibleNode* tab = PageTabAbove()) return tab->Name();
    WindowSystem& ws = WindowSystem::Instance();
    if (ws.IsTopLevel(*r) && r->owner && r->owner != hwnd_)
        if (const WindowRecord* owner = ws.Find(r->owner); owner && !owner->text.empty())
            return WithoutMnemonic(owner->text);
    return {};
}

AccessibleNode* WindowAccessible::PageTabAbove() const {
    AccessibleNode* parent = Parent();
    return parent && parent->Role() == AccessibleRole::PageTab ? parent : nullptr;
}

std::vector<AccessibleRelation> WindowAccessible::Relations() const {
    if (AccessibleNode* tab = PageTabAbove()) return {AccessibleRelation{AccessibleRelationType::LabelledBy, {tab}}};
    return {};
}

AccessibleStates WindowAccessible::WindowStates() const {
    WindowSystem& ws = WindowSystem::Instance();
    const WindowRecord* r = ws.Find(hwnd_);
    if (!r) return 0;
    AccessibleStates s = 0;
    // A control in a disabled window (the owner of an open modal box) takes no input either.
    bool enabled = true;
    for (const WindowRecord* w = r; w && enabled; w = ws.Find(w->parent)) enabled = !(w->style & WS_DISABLED);
    if (enabled) s |= AccessibleState::Enabled | AccessibleState::Sensitive;
    if (r->style & WS_VISIBLE) s |= AccessibleState::Visible;
    if (ws.IsVisible(hwnd_)) s |= AccessibleState::Showing;
    // A window whose focus is on a part of it (a pane's tab, a table's row) leaves the
    // focused state to that part: one object has the focus.
    if (ws.Focus() == hwnd_ && const_cast<WindowAccessible*>(this)->FocusedPart() == this)
        s |= AccessibleState::Focused;
    if (ws.IsTopLevel(*r) && ws.Active() == hwnd_) s |= AccessibleState::Active;
    if (!ws.IsTopLevel(*r) && (r->style & WS_TABSTOP)) s |= AccessibleState::Focusable;
    return s;
}

AccessibleStates WindowAccessible::States() const { return WindowStates(); }

RECT WindowAccessible::ScreenRect() const {
    WindowSystem& ws = WindowSystem::Instance();
    const WindowRecord* r = ws.Find(hwnd_);
    return r ? ws.WindowRectOnScreen(*r) : RECT{};
}

AccessibleNode* WindowAccessible::Parent() const {
    const WindowRecord* r = WindowSystem::Instance().Find(hwnd_);
    if (!r || !r->parent) return nullptr;
    AccessibleNode* parent = Accessibility::NodeOf(r->parent);
    // The parent's node decides what is returned, so it can name another node than itself for this
    // child.
    return parent ? parent->ParentOfChildWindow(hwnd_) : nullptr;
}

std::vector<AccessibleNode*> WindowAccessible::Children() const {
    WindowSystem& ws = WindowSystem::Instance();
    const WindowRecord* r = ws.Find(hwnd_);
    if (!r) return {};
    // Front to back, the order GW_CHILD and GW_HWNDNEXT walk: a dialog's tab order.
    const ZOrderList children = r->children;
    std::vector<AccessibleNode*> out;
    for (HWND c : children) {
        const WindowRecord* cr = ws.Find(c);
        if (!cr || cr->destroying) continue;
        AccessibleNode* n = Accessibility::NodeOf(c);
        // A hidden painted rectangle (a placeholder) is nothing a reader could use.
        if (n && !(cr->style & WS_VISIBLE) && n->Role() == AccessibleRole::Filler) continue;
        if (n) out.push_back(n);
    }
    return out;
}

bool WindowAccessible::GrabFocus() {
    WindowSystem& ws = WindowSystem::Instance();
    const WindowRecord* r = ws.Find(hwnd_);
    if (!r || r->destroying || ws.IsTopLevel(*r) || !(States() & AccessibleState::Focusable)) return false;
    ws.SetFocus(hwnd_);
    return ws.Focus() == hwnd_;
}
