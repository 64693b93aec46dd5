#pragma once
// The accessible tree of the application and the events about it. The tree's root is the
// application (written as a null node): its children are the shown top-level windows, a
// window's node comes from the window itself (WM_GETOBJECT) or is the window system's plain
// one, and controls add nodes for their parts.
//
// Events are worked out by comparison: the sink marks a node as seen (Observe) and later
// Refresh compares its name, description, states, value and children with what was seen and
// reports each difference. The window system, the widgets and the controls call Refresh when
// something may have changed; while no sink is installed every call returns at once, so a
// program without the bus pays nothing.

#include "platform/base/Export.h"
#include "platform/core/AccessibleEventSink.h"
#include "platform/core/AccessibleNode.h"

#include <string>
#include <vector>

class PELMORA_API Accessibility {
public:
    // One sink at a time; null removes it (and forgets every seen node).
    static void SetSink(AccessibleEventSink* sink);
    static bool Active() { return sink_ != nullptr; }

    // The node of a window; null for a dead handle.
    static AccessibleNode* NodeOf(HWND hwnd);
    // The application's children: the shown top-level windows, oldest first.
    static std::vector<AccessibleNode*> TopLevels();
    // Children of a node, or of the application for null.
    static std::vector<AccessibleNode*> ChildrenOf(AccessibleNode* node);

    // The sink has seen `node` (null: the application); later changes are reported.
    static void Observe(AccessibleNode* node);
    static bool IsObserved(AccessibleNode* node);
    // Reports what changed about `node`, or about it and every seen node below it.
    static void Refresh(AccessibleNode* node);
    static void RefreshTree(AccessibleNode* node);
    // `node` and its seen children, not deeper (a control whose children hold windows that
    // report for themselves).
    static void RefreshChildren(AccessibleNode* node);
    // The same after `moved`, one of its children, went to a new place: when the change reads
    // as more than one child's move (two neighbours that swapped), it is reported as `moved`'s.
    static void RefreshChildren(AccessibleNode* node, AccessibleNode* moved);
    static void RefreshWindow(HWND hwnd);
    static void RefreshWindowTree(HWND hwnd);

    // The node with the keyboard focus now: the focused window's focused part; null while
    // that window is not shown.
    static AccessibleNode* FocusedNode();
    // The focus may have moved (to another window, or within a control): reports the
    // states of the old and the new focus and the focus event.
    static void FocusMayHaveMoved();
    static void Activated(HWND topLevel, bool active);
    static void Alert(AccessibleNode* node);
    static void Announce(AccessibleNode* node, const std::string& text);

    // Whether an assistive tool may operate `node` now (an action, a selection, a value, the
    // focus), by the rules the mouse and keyboard follow: its window and every window above
    // it shown and enabled (a modal window disables its owner), and no other top-level
    // window holding the mouse (an open menu). Parts check their own state besides.
    static bool Operable(AccessibleNode* node);
    // The window `node` belongs to: its own, or its nearest ancestor's; null for the
    // application.
    static HWND WindowOf(AccessibleNode* node);
    // From ~AccessibleNode: reports the node removed from its seen parents and gone.
    static void Gone(AccessibleNode* node);

private:
    static bool RefreshOne(AccessibleNode* node, bool* selectionChanged, AccessibleNode* moved = nullptr);
    static void RefreshBelow(AccessibleNode* node, bool deep);

    static inline AccessibleEventSink* sink_ = nullptr;
};
