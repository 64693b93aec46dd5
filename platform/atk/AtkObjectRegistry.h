#pragma once
// The bus objects of the accessible tree: one AtkObject for the application (the root the
// bridge publishes) and one for each node the bridge has asked about, made on first use and
// kept until the node goes. Making a node's object marks the node seen, so that from then on
// its changes are reported.

#include "platform/core/AccessibleNode.h"

#include <atk/atk.h>

#include <unordered_map>

class AtkObjectRegistry {
public:
    static AtkObjectRegistry& Instance();

    // The application's object (null node); made by Start, gone with Stop.
    AtkObject* Root() const { return root_; }
    void Start(const char* applicationName);
    void Stop();

    // The node's object (the root for null), made when missing; not an added reference.
    AtkObject* For(AccessibleNode* node);
    // The node's object if there is one.
    AtkObject* Find(AccessibleNode* node) const;
    // The node is going: its object no longer reaches it. Returns the object, whose
    // reference passes to the caller (null when there was none).
    AtkObject* Detach(AccessibleNode* node);
    // The node an object stands for; null for the root and for objects of gone nodes.
    static AccessibleNode* NodeOf(AtkObject* object);
    // The ATK state of one state bit; ATK_STATE_INVALID for none.
    static AtkStateType StateOf(AccessibleStates bit);

private:
    AtkObjectRegistry() = default;
    AtkObject* root_ = nullptr;
    std::unordered_map<AccessibleNode*, AtkObject*> objects_;
};
