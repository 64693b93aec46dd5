/*
 * Relays the program's accessible tree to assistive technology through ATK and its D-Bus bridge.
 * AtkBridge::Start puts this toolkit's functions into AtkUtil, then an Impl registers itself as
 * event sink and as the backend's wake handler before it starts the bridge. Reports about tree
 * nodes become Event records that hold references to registry objects, and Flush turns them into
 * GObject signals, which the hooks installed by the bridge pick up. The wake handler alternates
 * between running the GLib context and flushing, so both share the program's own loop.
 */
#include "platform/atk/AtkBridge.h"

#include "platform/atk/AtkObjectRegistry.h"
#include "platform/atk/GlibMainContextPump.h"
#include "platform/atk/SessionBusProbe.h"
#include "platform/core/Accessibility.h"

#include "PelmoraVersion.h"

#include <atk-bridge.h>
#include <atk/atk.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// --- The toolkit's side of ATK (AtkUtil): the root, the name, and the global event
// listeners the bridge hangs on our objects' signals ---

struct Listener {
    // Both numbers are kept because GLib needs the signal as well as the hook to remove an
    // emission hook.
    guint signal = 0;
    gulong hook = 0;
};
std::map<guint, Listener> g_listeners;
// Starts at 1 because AddGlobalEventListener returns 0 when no hook was installed.
guint g_nextListener = 1;

// "Toolkit:Type:signal[:detail]", as the bridge names the signals it listens to.
guint AddGlobalEventListener(GSignalEmissionHook hook, const gchar* eventType) {
    // For example, "Gtk:AtkObject:children-changed:add" gives type "AtkObject" and signal
    // "children-changed". The fourth piece is not used: the hook is added with detail 0, so it
    // runs for every detail of the signal. A null or empty name gives no pieces and the result 0.
    gchar** parts = g_strsplit(eventType ? eventType : "", ":", 4);
    guint id = 0;
    if (g_strv_length(parts) >= 3) {
        const GType type = g_type_from_name(parts[1]);
        if (type != 0) {
            // Signals of interfaces exist once their default vtable does, of classes once the class does.
            if (G_TYPE_IS_INTERFACE(type)) g_type_default_interface_unref(g_type_default_interface_ref(type));
            else if (G_TYPE_IS_CLASSED(type)) g_type_class_unref(g_type_class_ref(type));
            const guint signal = g_signal_lookup(parts[2], type);
            if (signal != 0) {
                // The hook owns this copy of the name as its user data; g_free releases it when
                // the hook is removed.
                const gulong hookId = g_signal_add_emission_hook(signal, 0, hook, g_strdup(eventType), g_free);
                id = g_nextListener++;
                g_listeners[id] = Listener{signal, hookId};
            }
        }
    }
    g_strfreev(parts);
    return id;
}

// An id that is not in the map, such as the 0 of a failed registration, is ignored.
void RemoveGlobalEventListener(guint id) {
    auto it = g_listeners.find(id);
    if (it == g_listeners.end()) return;
    g_signal_remove_emission_hook(it->second.signal, it->second.hook);
    g_listeners.erase(it);
}

// Keys are not offered to listeners: screen readers take them from the desktop.
guint AddKeyEventListener(AtkKeySnoopFunc, gpointer) { return 0; }
void RemoveKeyEventListener(guint) {}

AtkObject* GetRoot() { return AtkObjectRegistry::Instance().Root(); }
const gchar* GetToolkitName() { return "PelmoraTabCtrl"; }
const gchar* GetToolkitVersion() { return PELMORA_VERSION; }

// Must run before the bridge is initialised, because the bridge registers its listeners and asks
// for the root through these slots. The class reference is kept, so the functions stay in place
// after an AtkBridge is gone.
void InstallUtil() {
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    util->add_global_event_listener = AddGlobalEventListener;
    util->remove_global_event_listener = RemoveGlobalEventListener;
    util->add_key_event_listener = AddKeyEventListener;
    util->remove_key_event_listener = RemoveKeyEventListener;
    util->get_root = GetRoot;
    util->get_toolkit_name = GetToolkitName;
    util->get_toolkit_version = GetToolkitVersion;
    // Listeners ask for these types by name before any object of ours uses them.
    for (GType t : {atk_object_get_type(), atk_window_get_type(), atk_component_get_type(), atk_action_get_type(),
                    atk_value_get_type(), atk_selection_get_type(), atk_table_get_type(), atk_text_get_type(),
                    atk_document_get_type(), atk_hypertext_get_type(), atk_table_cell_get_type()})
        (void)t;
}

std::string ProgramName() {
    std::string name = program_invocation_short_name ? program_invocation_short_name : "";
    return name.empty() ? "pelmora" : name;
}

} // namespace

// The event sink and the wake handler. Events are queued as they are reported and sent when
// the loop is about to wait (or after the bus's own dispatch): the tree may be half-way
// through a change when it reports (a node in its destructor, a layout under way), and the
// bridge reads the tree back while it sends.
class AtkBridge::Impl final : public AccessibleEventSink, public WakeHandler {
public:
    // The backend is held by reference here and in the pump's callback, so it must outlive this
    // object.
    explicit Impl(Backend& backend) : backend_(backend), pump_([&backend] { backend.Wake(); }) {}

    // Sink and wake handler are detached first, so no report or wake arrives during the teardown.
    // Events still queued are released unsent, and their references are given up before the
    // registry stops. This also undoes a Start that failed half-way; bridged_ keeps the cleanup
    // from running for a bridge that did not come up.
    ~Impl() {
        Accessibility::SetSink(nullptr);
        backend_.SetWakeHandler(nullptr);
        if (bridged_) atk_bridge_adaptor_cleanup();
        Drop();
        AtkObjectRegistry::Instance().Stop();
    }

    bool Start() {
        Accessibility::SetSink(this);
        const std::string name = ProgramName();
        // A name the program has already given GLib is kept.
        if (!g_get_prgname()) g_set_prgname(name.c_str());
        AtkObjectRegistry::Instance().Start(name.c_str());
        if (!backend_.SetWakeHandler(this)) return false;
        if (!pump_.Start()) return false;
        // The registry has to be running by now, since GetRoot answers from it; the adaptor
        // returns 0 on success.
        bridged_ = atk_bridge_adaptor_init(nullptr, nullptr) == 0;
        pump_.MarkChanged();
        return bridged_;
    }

    // --- WakeHandler ---
    void Woken() override {
        pump_.Dispatch();
        Flush();
    }
    // Flush comes first because it marks the pump as changed; refreshing before it would miss what
    // the sending altered.
    void BeforeWait() override {
        Flush();
        pump_.Refresh();
    }

    // --- AccessibleEventSink ---
    void NameChanged(AccessibleNode* node) override { Queue(Kind::Name, Find(node)); }
    void DescriptionChanged(AccessibleNode* node) override { Queue(Kind::Description, Find(node)); }
    // A state without an ATK counterpart maps to ATK_STATE_INVALID and is dropped. The object is
    // checked here because Push takes a reference without looking.
    void StateChanged(AccessibleNode* node, AccessibleStates state, bool on) override {
        Event e = Make(Kind::State, Find(node));
        e.state = AtkObjectRegistry::StateOf(state);
        e.on = on;
        if (e.object && e.state != ATK_STATE_INVALID) Push(e);
    }
    void ValueChanged(AccessibleNode* node) override { Queue(Kind::Value, Find(node)); }
    void ChildAdded(AccessibleNode* parent, std::size_t index, AccessibleNode* child) override {
        AtkObject* p = Find(parent);
        if (!p) return;
        Event e = Make(Kind::ChildAdded, p);
        e.child = AtkObjectRegistry::Instance().For(child);
        e.index = static_cast<gint>(index);
        Push(e);
        // A null parent means a top-level window, so one report queues two events: the addition at
        // its index, then the window's creation.
        if (!parent) Queue(Kind::WindowCreated, e.child);
    }
    // Nothing is queued unless both objects are found. The references taken by Push keep the
    // child's object alive until the removal is sent, even if its node is gone by then.
    void ChildRemoved(AccessibleNode* parent, std::size_t index, AccessibleNode* child) override {
        AtkObject* p = Find(parent);
        AtkObject* c = AtkObjectRegistry::Instance().Find(child);
        if (!p || !c) return;
        Event e = Make(Kind::ChildRemoved, p);
        e.child = c;
        e.index = static_cast<gint>(index);
        Push(e);
        if (!parent) Queue(Kind::WindowDestroyed, c);
    }
    void SelectionChanged(AccessibleNode* container) override { Queue(Kind::Selection, Find(container)); }
    void FocusChanged(AccessibleNode* node) override {
        if (node) Queue(Kind::Focus, AtkObjectRegistry::Instance().For(node));
    }
    void WindowActivated(AccessibleNode* window, bool active) override {
        Queue(active ? Kind::WindowActivated : Kind::WindowDeactivated, AtkObjectRegistry::Instance().For(window));
    }
    // A message box is an alert window: screen readers read it whole when it is created and
    // activated, which the window events already say.
    void Alert(AccessibleNode*) override {}
    void NodeGone(AccessibleNode* node) override {
        if (AtkObject* object = AtkObjectRegistry::Instance().Detach(node)) {
            Event e = Make(Kind::Defunct, object);
            // Goes into the queue directly: Push would add a second reference, while Release gives
            // back just one.
            e.owned = true; // the registry's reference passes to the queue
            events_.push_back(e);
        }
    }

private:
    enum class Kind {
        Name, Description, State, Value, ChildAdded, ChildRemoved, Selection, Focus,
        WindowActivated, WindowDeactivated, WindowCreated, WindowDestroyed, Defunct,
    };
    // A queued event holds a reference to its object, and to its child if it has one. One fresh
    // from Make holds none and must not go to Release, which drops the child's reference whatever
    // `owned` says.
    struct Event {
        Kind kind = Kind::Name;
        AtkObject* object = nullptr;
        AtkObject* child = nullptr;
        gint index = 0;
        AtkStateType state = ATK_STATE_INVALID;
        bool on = false;
        bool owned = false;
    };

    static AtkObject* Find(AccessibleNode* node) { return AtkObjectRegistry::Instance().Find(node); }
    static Event Make(Kind kind, AtkObject* object) {
        Event e;
        e.kind = kind;
        e.object = object;
        return e;
    }
    void Queue(Kind kind, AtkObject* object) {
        if (object) Push(Make(kind, object));
    }
    void Push(Event e) {
        g_object_ref(e.object);
        if (e.child) g_object_ref(e.child);
        e.owned = true;
        events_.push_back(e);
    }
    void Release(Event& e) {
        if (e.child) g_object_unref(e.child);
        if (e.owned) g_object_unref(e.object);
    }
    void Drop() {
        for (Event& e : events_) Release(e);
        events_.clear();
    }

    // The flag stops a nested call, should sending lead back here. Swapping the queue out keeps
    // the loop valid while new reports are appended: if three events are queued and sending the
    // second reports another, `now` still has three and events_ holds the new one.
    void Flush() {
        if (events_.empty() || flushing_) return;
        flushing_ = true;
        // Sending reads the tree, which may report more: those wait for the next flush.
        std::vector<Event> now;
        now.swap(events_);
        for (Event& e : now) {
            Send(e);
            Release(e);
        }
        flushing_ = false;
        pump_.MarkChanged();
    }

    static void Send(const Event& e) {
        AtkObject* o = e.object;
        switch (e.kind) {
        case Kind::Name: g_object_notify(G_OBJECT(o), "accessible-name"); break;
        case Kind::Description: g_object_notify(G_OBJECT(o), "accessible-description"); break;
        case Kind::State: atk_object_notify_state_change(o, e.state, e.on); break;
        case Kind::Value:
            // Values are announced twice, as a property change and, for objects with the AtkValue
            // interface, as "value-changed" with the number and its text. The text belongs to the
            // caller and may stay null, which g_free accepts.
            g_object_notify(G_OBJECT(o), "accessible-value");
            if (ATK_IS_VALUE(o)) {
                gdouble value = 0;
                gchar* text = nullptr;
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
            // Focus goes through ATK's focus trackers instead of a signal emitted here. The call
            // is deprecated, so the warning is silenced around it alone.
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            atk_focus_tracker_notify(o);
            G_GNUC_END_IGNORE_DEPRECATIONS
            break;
        case Kind::WindowActivated:
        case Kind::WindowDeactivated:
        case Kind::WindowCreated:
        case Kind::WindowDestroyed:
            // The window signals belong to the AtkWindow interface, so an object without it gets
            // none.
            if (ATK_IS_WINDOW(o)) {
                const char* signal = e.kind == Kind::WindowActivated     ? "activate"
                                     : e.kind == Kind::WindowDeactivated ? "deactivate"
                                     : e.kind == Kind::WindowCreated     ? "create"
                                                                         : "destroy";
                g_signal_emit_by_name(o, signal);
            }
            break;
        case Kind::Defunct: atk_object_notify_state_change(o, ATK_STATE_DEFUNCT, TRUE); break;
        }
    }

    Backend& backend_;
    GlibMainContextPump pump_;
    std::vector<Event> events_;
    bool bridged_ = false;
    bool flushing_ = false;
};

AtkBridge::AtkBridge(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here, where Impl is complete, because deleting it through the unique_ptr needs the full
// type.
AtkBridge::~AtkBridge() = default;

// Null means accessibility is off or could not be started. Only the exact value "1" turns it off;
// "0" or an empty value does not. Both checks come before InstallUtil, so ATK is left untouched
// when there is no bus to talk to. If Impl::Start fails, destroying `impl` takes back its
// registrations.
std::unique_ptr<AtkBridge> AtkBridge::Start(Backend& backend) {
    if (const char* off = g_getenv("NO_AT_BRIDGE"); off && std::strcmp(off, "1") == 0) return nullptr;
    if (!SessionBusProbe::AccessibilityBusReachable()) return nullptr;
    InstallUtil();
    auto impl = std::make_unique<Impl>(backend);
    if (!impl->Start()) return nullptr;
    return std::make_unique<AtkBridge>(std::move(impl));
}
