#pragma once
// The accessible tree as a screen reader sees it, without a bus: installed as the event
// sink, it walks the tree (marking every node seen, as a reader does before it can hear of
// changes), writes nodes as "PageTab 'Tasks'" and records every event as one line.
//
//   AccessibleRecorder bus;
//   bus.Walk();
//   ... act ...
//   EXPECT_EQ(bus.Take("PageTab"), (Lines{"state PageTab 'Tasks' selected on", ...}));

#include "platform/core/Accessibility.h"

#include <string>
#include <unordered_map>
#include <vector>

class AccessibleRecorder final : public AccessibleEventSink {
public:
    using Lines = std::vector<std::string>;

    AccessibleRecorder();
    ~AccessibleRecorder();
    AccessibleRecorder(const AccessibleRecorder&) = delete;
    AccessibleRecorder& operator=(const AccessibleRecorder&) = delete;

    // Sees every node below `node` (null: the whole application).
    void Walk(AccessibleNode* node = nullptr);
    // The events since the last Take, only those whose line contains `filter` (all for "").
    Lines Take(const std::string& filter = "");

    static std::string RoleName(AccessibleRole role);
    static std::string StateNames(AccessibleStates states);
    // "Role 'name'"; "application" for null.
    static std::string Describe(AccessibleNode* node);
    // The first node below `root` (depth first) with this role and name; null when none.
    static AccessibleNode* Find(AccessibleNode* root, AccessibleRole role, const std::string& name);
    // The tree below `node`, one line a node: "  Role 'name' [states]", indented by depth.
    static Lines Tree(AccessibleNode* node, int depth = 0);

    void NameChanged(AccessibleNode* node) override;
    void DescriptionChanged(AccessibleNode* node) override;
    void StateChanged(AccessibleNode* node, AccessibleStates state, bool on) override;
    void ValueChanged(AccessibleNode* node) override;
    void ChildAdded(AccessibleNode* parent, std::size_t index, AccessibleNode* child) override;
    void ChildRemoved(AccessibleNode* parent, std::size_t index, AccessibleNode* child) override;
    void SelectionChanged(AccessibleNode* container) override;
    void FocusChanged(AccessibleNode* node) override;
    void WindowActivated(AccessibleNode* window, bool active) override;
    void Alert(AccessibleNode* node) override;
    void Announcement(AccessibleNode* node, const std::string& text) override;
    void NodeGone(AccessibleNode* node) override;

private:
    std::string Known(AccessibleNode* node);
    void Add(std::string line);

    Lines events_;
    // How each seen node was last written, for events about nodes on their way out.
    std::unordered_map<AccessibleNode*, std::string> known_;
};
