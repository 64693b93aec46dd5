/*
 * Turns accessibility events into lines of text that tests can compare. The constructor makes the
 * object the event sink; each handler then appends one line to `events_`, and Take hands the lines
 * out and empties the list. Walk marks nodes as observed and stores their description in `known_`,
 * so it belongs before the actions whose events are wanted. Handlers for renamed, removed or
 * vanished nodes write that stored description. Find and Tree look at the tree directly and leave
 * the recorded events alone.
 */
#include "support/AccessibleRecorder.h"

#include <sstream>

AccessibleRecorder::AccessibleRecorder() { Accessibility::SetSink(this); }

// Clears the sink whichever recorder is installed, so only one should be alive at a time.
AccessibleRecorder::~AccessibleRecorder() { Accessibility::SetSink(nullptr); }

// A parent is handled before its children. Null stands for the application and gets no entry in
// `known_`; walking a node again refreshes its stored text.
void AccessibleRecorder::Walk(AccessibleNode* node) {
    Accessibility::Observe(node);
    if (node) known_[node] = Describe(node);
    for (AccessibleNode* child : Accessibility::ChildrenOf(node)) Walk(child);
}

// Lines without the filter text are dropped too, not kept for the next call: after Take("PageTab")
// a recorded focus on a Label is lost.
AccessibleRecorder::Lines AccessibleRecorder::Take(const std::string& filter) {
    Lines out;
    for (std::string& line : events_)
        if (filter.empty() || line.find(filter) != std::string::npos) out.push_back(std::move(line));
    events_.clear();
    return out;
}

// There is no default label, so a compiler can warn when a new role has no case; a value outside
// the list gives "?".
std::string AccessibleRecorder::RoleName(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::Unknown: return "Unknown";
    case AccessibleRole::Frame: return "Frame";
    case AccessibleRole::Dialog: return "Dialog";
    case AccessibleRole::Alert: return "Alert";
    case AccessibleRole::Window: return "Window";
    case AccessibleRole::Panel: return "Panel";
    case AccessibleRole::Filler: return "Filler";
    case AccessibleRole::Label: return "Label";
    case AccessibleRole::PushButton: return "PushButton";
    case AccessibleRole::CheckBox: return "CheckBox";
    case AccessibleRole::RadioButton: return "RadioButton";
    case AccessibleRole::GroupBox: return "GroupBox";
    case AccessibleRole::Table: return "Table";
    case AccessibleRole::TableRow: return "TableRow";
    case AccessibleRole::TableCell: return "TableCell";
    case AccessibleRole::Menu: return "Menu";
    case AccessibleRole::MenuItem: return "MenuItem";
    case AccessibleRole::Separator: return "Separator";
    case AccessibleRole::ToolTip: return "ToolTip";
    case AccessibleRole::PageTabList: return "PageTabList";
    case AccessibleRole::PageTab: return "PageTab";
    }
    return "?";
}

// Names follow the order of the table, and expected lines depend on it: Selected with Enabled
// gives "enabled selected". No states give an empty string, and a bit missing from the table is
// left out.
std::string AccessibleRecorder::StateNames(AccessibleStates states) {
    static const std::pair<AccessibleStates, const char*> kNames[] = {
        {AccessibleState::Enabled, "enabled"},     {AccessibleState::Sensitive, "sensitive"},
        {AccessibleState::Visible, "visible"},     {AccessibleState::Showing, "showing"},
        {AccessibleState::Focusable, "focusable"}, {AccessibleState::Focused, "focused"},
        {AccessibleState::Selectable, "selectable"}, {AccessibleState::Selected, "selected"},
        {AccessibleState::Checkable, "checkable"}, {AccessibleState::Checked, "checked"},
        {AccessibleState::Active, "active"},       {AccessibleState::Modal, "modal"},
        {AccessibleState::Horizontal, "horizontal"}, {AccessibleState::Vertical, "vertical"},
        {AccessibleState::Default, "default"},
        {AccessibleState::Expandable, "expandable"}, {AccessibleState::Expanded, "expanded"},
        {AccessibleState::Collapsed, "collapsed"},
    };
    std::string out;
    for (const auto& [bit, name] : kNames)
        if (states & bit) {
            if (!out.empty()) out += ' ';
            out += name;
        }
    return out;
}

std::string AccessibleRecorder::Describe(AccessibleNode* node) {
    if (!node) return "application";
    return RoleName(node->Role()) + " '" + node->Name() + "'";
}

// A child is compared before its own subtree, and that subtree before the next sibling, so a deep
// match under the first child wins over a direct match further on. `root` itself is not compared.
AccessibleNode* AccessibleRecorder::Find(AccessibleNode* root, AccessibleRole role, const std::string& name) {
    for (AccessibleNode* child : Accessibility::ChildrenOf(root)) {
        if (child->Role() == role && child->Name() == name) return child;
        if (AccessibleNode* found = Find(child, role, name)) return found;
    }
    return nullptr;
}

AccessibleRecorder::Lines AccessibleRecorder::Tree(AccessibleNode* node, int depth) {
    Lines out;
    for (AccessibleNode* child : Accessibility::ChildrenOf(node)) {
        out.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + Describe(child) + " [" +
                      StateNames(child->States()) + "]");
        for (std::string& line : Tree(child, depth + 1)) out.push_back(std::move(line));
    }
    return out;
}

// Uses the pointer only as a key and does not call the node, so it also works for one that is
// being destroyed.
std::string AccessibleRecorder::Known(AccessibleNode* node) {
    if (!node) return "application";
    auto it = known_.find(node);
    return it != known_.end() ? it->second : "(unseen)";
}

void AccessibleRecorder::Add(std::string line) { events_.push_back(std::move(line)); }

void AccessibleRecorder::NameChanged(AccessibleNode* node) {
    // Written before `known_` is refreshed, so the old name stands on the left: name PageTab
    // 'Mail' -> 'Tasks'.
    Add("name " + Known(node) + " -> '" + node->Name() + "'");
    known_[node] = Describe(node);
}

void AccessibleRecorder::DescriptionChanged(AccessibleNode* node) {
    Add("description " + Describe(node) + " '" + node->Description() + "'");
}

void AccessibleRecorder::StateChanged(AccessibleNode* node, AccessibleStates state, bool on) {
    Add("state " + Describe(node) + " " + StateNames(state) + (on ? " on" : " off"));
}

void AccessibleRecorder::ValueChanged(AccessibleNode* node) {
    std::ostringstream line;
    // A node without a value is written as -1.
    line << "value " << Describe(node) << " " << (node->Value() ? node->Value()->current : -1);
    Add(line.str());
}

void AccessibleRecorder::ChildAdded(AccessibleNode* parent, std::size_t index, AccessibleNode* child) {
    Add("add " + Known(parent) + " " + std::to_string(index) + " " + Describe(child));
    // A reader looks at what came, and so hears of its changes from now on.
    Walk(child);
}

void AccessibleRecorder::ChildRemoved(AccessibleNode* parent, std::size_t index, AccessibleNode* child) {
    // The child's entry stays in `known_` until NodeGone, whose line still needs it.
    Add("remove " + Known(parent) + " " + std::to_string(index) + " " + Known(child));
}

void AccessibleRecorder::SelectionChanged(AccessibleNode* container) { Add("selection " + Describe(container)); }

void AccessibleRecorder::FocusChanged(AccessibleNode* node) { Add("focus " + Describe(node)); }

void AccessibleRecorder::WindowActivated(AccessibleNode* window, bool active) {
    Add((active ? "activate " : "deactivate ") + Describe(window));
}

void AccessibleRecorder::Alert(AccessibleNode* node) {
    // What a reader speaks of an alert: its labels' text.
    std::string text;
    // Only direct children count, and their names are joined without a space: "Saved" and "Retry"
    // give "SavedRetry".
    for (AccessibleNode* child : node->Children())
        if (child->Role() == AccessibleRole::Label) text += child->Name();
    Add("alert " + Describe(node) + " '" + text + "'");
}

void AccessibleRecorder::Announcement(AccessibleNode* node, const std::string& text) {
    Add("announce " + Describe(node) + " '" + text + "'");
}

void AccessibleRecorder::NodeGone(AccessibleNode* node) {
    // The line needs the stored text, so the entry is erased afterwards. Were it kept, a new node
    // at the same address would inherit the old description.
    Add("gone " + Known(node));
    known_.erase(node);
}
