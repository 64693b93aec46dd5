#pragma once
// One object on the desktop's accessibility bus, as the toolkit describes it: a window, a
// standard control's part (a table row, a menu entry) or a part of a custom control (a pane
// item). Windows, widgets and controls implement it; the bridge to the bus (a separate
// folder, started only on a desktop) wraps each node in the bus's own object and reads
// everything through this interface, so nothing here knows the bus or its library.
//
// A node belongs to whoever made it (the window system, a control). Its destructor tells
// Accessibility, which reports it gone before the memory goes.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"
#include "platform/base/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class AccessibleRole {
    Unknown,
    Frame,        // a top-level window with a caption
    Dialog,
    Alert,        // a message box
    Window,       // a top-level window without a caption
    Panel,        // a plain child window
    Filler,       // a painted rectangle without text
    Label,
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Table,
    TableRow,
    TableCell,
    Menu,
    MenuItem,
    Separator,
    ToolTip,
    PageTabList,
    PageTab,
};

// State bits; a node reports the ones that hold now.
namespace AccessibleState {
enum : std::uint32_t {
    Enabled = 1u << 0,
    Sensitive = 1u << 1,
    Visible = 1u << 2,
    Showing = 1u << 3,
    Focusable = 1u << 4,
    Focused = 1u << 5,
    Selectable = 1u << 6,
    Selected = 1u << 7,
    Checkable = 1u << 8,
    Checked = 1u << 9,
    Active = 1u << 10,
    Modal = 1u << 11,
    Horizontal = 1u << 12,
    Vertical = 1u << 13,
    Default = 1u << 14, // the default push button
    Expandable = 1u << 15, // can be collapsed and expanded
    Expanded = 1u << 16,
    Collapsed = 1u << 17,
};
}
using AccessibleStates = std::uint32_t;

struct AccessibleValue {
    double minimum = 0;
    double maximum = 0;
    double current = 0;
    double step = 1;
};

// MemberOf: the targets are the group the node belongs to (a set of radio buttons), itself
// among them. ParentOf: the node's logical children, when its children hold other parts too
// (the pane's page tabs beside its caption and buttons).
enum class AccessibleRelationType { LabelledBy, LabelFor, MemberOf, ParentOf };

struct AccessibleRelation {
    AccessibleRelationType type = AccessibleRelationType::LabelledBy;
    std::vector<class AccessibleNode*> targets;
};

class PELMORA_API AccessibleNode {
public:
    AccessibleNode() = default;
    virtual ~AccessibleNode();
    AccessibleNode(const AccessibleNode&) = delete;
    AccessibleNode& operator=(const AccessibleNode&) = delete;

    virtual AccessibleRole Role() const = 0;
    virtual std::string Name() const = 0;
    virtual std::string Description() const { return {}; }
    virtual AccessibleStates States() const = 0;
    // Where the object is on the screen (its states tell whether it shows).
    virtual RECT ScreenRect() const = 0;
    // Null for a top-level window: its parent is the application.
    virtual AccessibleNode* Parent() const = 0;
    virtual std::vector<AccessibleNode*> Children() const { return {}; }
    // One child without building the list; nodes with many children (the pane's page tabs)
    // answer these from what they keep.
    virtual std::size_t ChildCount() const { return Children().size(); }
    virtual AccessibleNode* ChildAt(std::size_t index) const;
    // The index of `child` among the children, or -1.
    virtual std::ptrdiff_t IndexOfChild(const AccessibleNode* child) const;

    // Actions by index; DoAction runs it at once (the bridge defers it to the message loop,
    // since an action may run a modal loop of its own). False for an unknown index.
    virtual std::vector<std::string> ActionNames() const { return {}; }
    virtual bool DoAction(std::size_t /*index*/) { return false; }

    // A value the user can read (and maybe set), such as the pane's splitter position.
    virtual std::optional<AccessibleValue> Value() const { return std::nullopt; }
    virtual bool SetValue(double /*value*/) { return false; }
    // The value in words ("5 of 8 items as stripes"); empty when the number says it all.
    virtual std::string ValueText() const { return {}; }

    virtual std::vector<AccessibleRelation> Relations() const { return {}; }

    // Containers with selectable children (the pane, a table): selects child `index`
    // the way the user would; false when it cannot be selected.
    virtual bool SelectChild(std::size_t /*index*/) { return false; }

    // Moves the keyboard focus to this object as a click or Tab would; false when it cannot
    // take the focus.
    virtual bool GrabFocus() { return false; }

    // The part that has the keyboard focus when this node's window has it (the pane's
    // focused item); itself for most nodes.
    virtual AccessibleNode* FocusedPart() { return this; }
    // The accessible parent of a child window of this node's window; the pane hands its
    // items' windows to their page tabs.
    virtual AccessibleNode* ParentOfChildWindow(HWND /*child*/) { return this; }
    // The window this node stands for; null for parts of a window.
    virtual HWND Window() const { return nullptr; }

    // `text` without the mnemonic markers: "&Yes" is "Yes", "&&" stays one "&".
    static std::string WithoutMnemonic(const std::string& text);
};
