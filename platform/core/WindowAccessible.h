#pragma once
// The node of a window: role from its kind (frame, dialog, menu, tooltip, plain child),
// name from its text, states from its style, focus and activation, extents from its
// rectangle, children from its child windows front to back (a dialog's tab order). The window
// system makes one for each window that does not answer WM_GETOBJECT itself; standard
// controls derive their own nodes from it.

#include "platform/base/Export.h"
#include "platform/core/AccessibleNode.h"

class PELMORA_API WindowAccessible : public AccessibleNode {
public:
    explicit WindowAccessible(HWND hwnd) : hwnd_(hwnd) {}

    AccessibleRole Role() const override;
    std::string Name() const override;
    AccessibleStates States() const override;
    RECT ScreenRect() const override;
    AccessibleNode* Parent() const override;
    std::vector<AccessibleNode*> Children() const override;
    // A child window that is a tab stop takes the focus.
    bool GrabFocus() override;
    HWND Window() const override { return hwnd_; }
    // A window without text inside a page tab (a pane item's window) is labelled by the tab.
    std::vector<AccessibleRelation> Relations() const override;

protected:
    // The states every window has: enabled, visible, showing, focused, active.
    AccessibleStates WindowStates() const;
    bool IsAlive() const;
    AccessibleNode* PageTabAbove() const;

    HWND hwnd_;
};
