/*
 * Turns accessibility reports into queued events and sends them later as ATK signals. A report
 * looks up its object in the registry and is dropped when there is none; Push or NodeGone stores
 * it with a reference, Flush passes it to Send, and Release gives the reference back. This keeps
 * an object alive until its event has gone out, even when its node is already detached.
 */
#include "platform/atk/AtkEventQueue.h"

#include "platform/atk/AtkObjectRegistry.h"

#include <limits>

namespace {

AtkObject* Find(AccessibleNode* node) { return AtkObjectRegistry::Instance().Find(node); }

gint IndexOf(std::size_t index) {
    // ATK's index is a gint: 2147483647 passes, 2147483648 becomes -1 instead of wrapping.
    return index > static_cast<std::size_t>(std::numeric_limits<gint>::max()) ? -1 : static_cast<gint>(index);
}

} // namespace

AtkEventQueue::~AtkEventQueue() { Drop(); }

AtkEventQueue::Event AtkEventQueue::Make(Kind kind, AtkObject* object) {
    Event e;
    e.kind = kind;
    e.object = object;
    return e;
}

void AtkEventQueue::Queue(Kind kind, AtkObject* object) {
    if (object) Push(Make(kind, object));
}

void AtkEventQueue::Push(Event e) {
    g_object_ref(e.object);
    if (e.child) g_object_ref(e.child);
    // Marks the object's reference as the queue's own, which tells Release to give it back.
    // Copying an Event copies bare pointers and takes no reference.
    e.owned = true;
    events_.push_back(e);
}

void AtkEventQueue::Release(Event& e) {
    if (e.child) g_object_unref(e.child);
    if (e.owned) g_object_unref(e.object);
}

void AtkEventQueue::Drop() {
    std::vector<Event> dropped;
    // The member is emptied first, so anything the releases set off finds an empty queue.
    dropped.swap(events_);
    for (Event& e : dropped) Release(e);
}

bool AtkEventQueue::Flush() {
    // The flag turns away a nested call from code that a signal runs, which then gets false
    // although events may wait.
    if (events_.empty() || flushing_) return false;
    flushing_ = true;
    // Sending reads the tree, which may report more: those wait for the next flush.
    std::vector<Event> now;
    now.swap(events_);
    for (Event& e : now) {
        Send(e);
        Release(e);
    }
    flushing_ = false;
    return true;
}

void AtkEventQueue::NameChanged(AccessibleNode* node) { Queue(Kind::Name, Find(node)); }
void AtkEventQueue::DescriptionChanged(AccessibleNode* node) { Queue(Kind::Description, Find(node)); }

void AtkEventQueue::StateChanged(AccessibleNode* node, AccessibleStates state, bool on) {
    Event e = Make(Kind::State, Find(node));
    e.state = AtkObjectRegistry::StateOf(state);
    e.on = on;
    // A state without an ATK counterpart comes back as ATK_STATE_INVALID and is not queued.
    if (e.object && e.state != ATK_STATE_INVALID) Push(e);
}

void AtkEventQueue::ValueChanged(AccessibleNode* node) { Queue(Kind::Value, Find(node)); }

void AtkEventQueue::ChildAdded(AccessibleNode* parent, std::size_t index, AccessibleNode* child) {
    AtkObject* p = Find(parent);
    if (!p) return;
    Event e = Make(Kind::ChildAdded, p);
    e.child = AtkObjectRegistry::Instance().For(child);
    e.index = IndexOf(index);
    Push(e);
    // No parent means the child is a top-level window: the add event is followed by the window's
    // own create event.
    if (!parent) Queue(Kind::WindowCreated, e.child);
}

void AtkEventQueue::ChildRemoved(AccessibleNode* parent, std::size_t index, AccessibleNode* child) {
    AtkObject* p = Find(parent);
    AtkObject* c = Find(child);
    if (!p || !c) return;
    Event e = Make(Kind::ChildRemoved, p);
    e.child = c;
    e.index = IndexOf(index);
    Push(e);
    if (!parent) Queue(Kind::WindowDestroyed, c);
}

void AtkEventQueue::SelectionChanged(AccessibleNode* container) { Queue(Kind::Selection, Find(container)); }

void AtkEventQueue::FocusChanged(AccessibleNode* node) {
    if (node) Queue(Kind::Focus, AtkObjectRegistry::Instance().For(node));
}

void AtkEventQueue::WindowActivated(AccessibleNode* window, bool active) {
    Queue(active ? Kind::WindowActivated : Kind::WindowDeactivated, AtkObjectRegistry::Instance().For(window));
}

void AtkEventQueue::Announcement(AccessibleNode* node, const std::string& text) {
    Event e = Make(Kind::Announcement, Find(node));
    e.text = text;
    if (e.object) Push(e);
}

void AtkEventQueue::NodeGone(AccessibleNode* node) {
    if (AtkObject* object = AtkObjectRegistry::Instance().Detach(node)) {
        Event e = Make(Kind::Defunct, object);
        e.owned = true; // the registry's reference passes to the queue
        // Push would take a second reference, which Release, giving back one, would leave behind.
        // Events queued earlier for this object hold their own references and go out before this
        // one.
        events_.push_back(e);
    }
}

void AtkEventQueue::Send(const Event& e) {
    AtkObject* o = e.object;
    switch (e.kind) {
    case Kind::Name: g_object_notify(G_OBJECT(o), "accessible-name"); break;
    case Kind::Description: g_object_notify(G_OBJECT(o), "accessible-description"); break;
    case Kind::State: atk_object_notify_state_change(o, e.state, e.on); break;
    case Kind::Value:
        g_object_notify(G_OBJECT(o), "accessible-value");
        if (ATK_IS_VALUE(o)) {
            gdouble value = 0;
            gchar* text = nullptr;
            // The value is read at sending time, so changes to 3 and then 7 before one flush send
            // 7 twice. The text is allocated for the caller, hence g_free.
            atk_value_get_value_and_text(ATK_VALUE(o), &value, &text);
            g_signal_emit_by_name(o, "value-changed", value, text);
            g_free(text);
        }
        break;
    case Kind::ChildAdded: g_signal_emit_by_name(o, "children-changed::add", e.index, e.child); break;
    case Kind::ChildRemoved: g_signal_emit_by_name(o, "children-changed::remove", e.index, e.child); break;
    case Kind::Selection:
        if (ATK_IS_SELECTION(o)) g_signal_emit_by_name(o, "selection-changed");
        break;
    case Kind::Focus:
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        atk_focus_tracker_notify(o);
        G_GNUC_END_IGNORE_DEPRECATIONS
        break;
    case Kind::WindowActivated:
    case Kind::WindowDeactivated:
    case Kind::WindowCreated:
    case Kind::WindowDestroyed:
        // The window signals belong to AtkWindow; emitting one on another kind of object would
        // only give a GLib warning.
        if (ATK_IS_WINDOW(o)) {
            const char* signal = e.kind == Kind::WindowActivated     ? "activate"
                                 : e.kind == Kind::WindowDeactivated ? "deactivate"
                                 : e.kind == Kind::WindowCreated     ? "create"
                                                                     : "destroy";
            g_signal_emit_by_name(o, signal);
        }
        break;
    case Kind::Defunct: atk_object_notify_state_change(o, ATK_STATE_DEFUNCT, TRUE); break;
    case Kind::Announcement:
        // Emitting an unknown signal name makes GLib warn, so it is looked up first.
        if (g_signal_lookup("announcement", ATK_TYPE_OBJECT) != 0) g_signal_emit_by_name(o, "announcement", e.text.c_str());
        break;
    }
}
