#pragma once
// Where the accessibility events go: the bridge to the desktop's bus implements it (and tests
// record it). Accessibility works out each event from what changed since the sink last saw a
// node, so a sink only hears of nodes it has looked at. A null parent is the application.

#include "platform/base/Export.h"
#include "platform/core/AccessibleNode.h"

#include <cstddef>
#include <string>

class PELMORA_API AccessibleEventSink {
public:
    virtual void NameChanged(AccessibleNode* node) = 0;
    virtual void DescriptionChanged(AccessibleNode* node) = 0;
    virtual void StateChanged(AccessibleNode* node, AccessibleStates state, bool on) = 0;
    virtual void ValueChanged(AccessibleNode* node) = 0;
    virtual void ChildAdded(AccessibleNode* parent, std::size_t index, AccessibleNode* child) = 0;
    // `child` may be on its way out: only its address is left to use.
    virtual void ChildRemoved(AccessibleNode* parent, std::size_t index, AccessibleNode* child) = 0;
    // One of the container's children was selected or deselected.
    virtual void SelectionChanged(AccessibleNode* container) = 0;
    // The keyboard focus is now on `node` (null: nowhere in the application).
    virtual void FocusChanged(AccessibleNode* node) = 0;
    virtual void WindowActivated(AccessibleNode* window, bool active) = 0;
    // A message box showed: screen readers speak its text at once.
    virtual void Alert(AccessibleNode* node) = 0;
    // Something a screen reader should say at once about `node` ("3 of 8" after a tab moved).
    // Optional: a sink that has no use for it hears nothing.
    virtual void Announcement(AccessibleNode* /*node*/, const std::string& /*text*/) {}
    // The node is being destroyed; the pointer must not be used after this returns.
    virtual void NodeGone(AccessibleNode* node) = 0;

protected:
    ~AccessibleEventSink() = default;
};
