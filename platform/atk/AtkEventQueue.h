#pragma once
// The accessibility events on their way to the bus. Events are queued as the tree reports
// them and sent by Flush, when the loop is about to wait or after the bus's own dispatch: the
// tree may be half-way through a change when it reports (a node in its destructor, a layout
// under way), and sending reads the tree back. A node that goes has its object cut loose at
// once and reported defunct at the next flush.

#include "platform/core/AccessibleEventSink.h"

#include <atk/atk.h>

#include <string>
#include <vector>

class AtkEventQueue final : public AccessibleEventSink {
public:
    AtkEventQueue() = default;
    ~AtkEventQueue();
    AtkEventQueue(const AtkEventQueue&) = delete;
    AtkEventQueue& operator=(const AtkEventQueue&) = delete;

    // Sends what is queued (as ATK signals, which the AT-SPI bridge forwards); false when
    // there was nothing to send.
    bool Flush();
    // Forgets what is queued, unsent.
    void Drop();

    void NameChanged(AccessibleNode* node) override;
    void DescriptionChanged(AccessibleNode* node) override;
    void StateChanged(AccessibleNode* node, AccessibleStates state, bool on) override;
    void ValueChanged(AccessibleNode* node) override;
    void ChildAdded(AccessibleNode* parent, std::size_t index, AccessibleNode* child) override;
    void ChildRemoved(AccessibleNode* parent, std::size_t index, AccessibleNode* child) override;
    void SelectionChanged(AccessibleNode* container) override;
    void FocusChanged(AccessibleNode* node) override;
    void WindowActivated(AccessibleNode* window, bool active) override;
    // A message box is an alert window: screen readers read it whole when it is created and
    // activated, which the window events already say.
    void Alert(AccessibleNode*) override {}
    // Sent as ATK's "announcement" where this ATK has it (readers that know it speak it).
    void Announcement(AccessibleNode* node, const std::string& text) override;
    void NodeGone(AccessibleNode* node) override;

private:
    enum class Kind {
        Name, Description, State, Value, ChildAdded, ChildRemoved, Selection, Focus,
        WindowActivated, WindowDeactivated, WindowCreated, WindowDestroyed, Defunct, Announcement,
    };
    struct Event {
        Kind kind = Kind::Name;
        AtkObject* object = nullptr;
        AtkObject* child = nullptr;
        gint index = 0;
        AtkStateType state = ATK_STATE_INVALID;
        bool on = false;
        bool owned = false;
        std::string text;
    };

    static Event Make(Kind kind, AtkObject* object);
    void Queue(Kind kind, AtkObject* object);
    void Push(Event e);
    static void Release(Event& e);
    static void Send(const Event& e);

    std::vector<Event> events_;
    bool flushing_ = false;
};
