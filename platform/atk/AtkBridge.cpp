/*
 * Connects the toolkit's accessible tree to the AT-SPI bridge. Start checks the environment and
 * the bus, fills in AtkUtil's hooks, then lets Impl set up the event sink, object registry, wake
 * handler and pump before the adaptor. From then on events collect in events_ and go out from the
 * wake handler's two calls, Woken and BeforeWait. Impl's destructor takes the parts down again,
 * after a failed start too.
 */
#include "platform/atk/AtkBridge.h"

#include "platform/atk/AtkEventQueue.h"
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
    guint signal = 0;
    gulong hook = 0;
};
std::map<guint, Listener> g_listeners;
// Ids start at 1 because 0 tells the caller that no listener was added.
guint g_nextListener = 1;

// "Toolkit:Type:signal[:detail]", as the bridge names the signals it listens to.
guint AddGlobalEventListener(GSignalEmissionHook hook, const gchar* eventType) {
    // "Gtk:AtkObject:children-changed:add" splits into four parts, of which the type, parts[1],
    // and the signal, parts[2], are used; fewer than three parts give 0.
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
                // Detail 0 hooks every detail of the signal. The copied name is handed to the hook
                // as its data and freed by g_free when the hook goes.
                const gulong hookId = g_signal_add_emission_hook(signal, 0, hook, g_strdup(eventType), g_free);
                id = g_nextListener++;
                g_listeners[id] = Listener{signal, hookId};
            }
        }
    }
    g_strfreev(parts);
    return id;
}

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

void InstallUtil() {
    // This class reference is not given back, so the class and the functions set here stay for the
    // process.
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

// The wake handler: the bus's dispatch after a wake, the queued events before every wait.
class AtkBridge::Impl final : public WakeHandler {
public:
    explicit Impl(Backend& backend) : backend_(backend), pump_([&backend] { backend.Wake(); }) {}

    ~Impl() {
        // The sink and the handler go first so that no event or wake arrives during the rest.
        // Queued events give up their object references before the registry stops.
        Accessibility::SetSink(nullptr);
        backend_.SetWakeHandler(nullptr);
        if (bridged_) atk_bridge_adaptor_cleanup();
        events_.Drop();
        AtkObjectRegistry::Instance().Stop();
    }

    bool Start() {
        Accessibility::SetSink(&events_);
        const std::string name = ProgramName();
        if (!g_get_prgname()) g_set_prgname(name.c_str());
        AtkObjectRegistry::Instance().Start(name.c_str());
        // A false return leaves the earlier steps in place; the destructor undoes them.
        if (!backend_.SetWakeHandler(this)) return false;
        if (!pump_.Start()) return false;
        bridged_ = atk_bridge_adaptor_init(nullptr, nullptr) == 0;
        pump_.MarkChanged();
        return bridged_;
    }

    void Woken() override {
        // Dispatch comes first so that events it causes go out in the same wake.
        pump_.Dispatch();
        Flush();
    }
    void BeforeWait() override {
        // Sending may mark the pump changed, so it comes before Refresh.
        Flush();
        pump_.Refresh();
    }

private:
    void Flush() {
        if (events_.Flush()) pump_.MarkChanged();
    }

    Backend& backend_;
    GlibMainContextPump pump_;
    AtkEventQueue events_;
    bool bridged_ = false;
};

AtkBridge::AtkBridge(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

AtkBridge::~AtkBridge() = default;

std::unique_ptr<AtkBridge> AtkBridge::Start(Backend& backend) {
    // Only the exact value 1 turns the bridge off; 0 or an empty value does not.
    if (const char* off = g_getenv("NO_AT_BRIDGE"); off && std::strcmp(off, "1") == 0) return nullptr;
    if (!SessionBusProbe::AccessibilityBusReachable()) return nullptr;
    // The adaptor asks AtkUtil for the root and for listeners, so these must be in place before
    // Impl starts it.
    InstallUtil();
    auto impl = std::make_unique<Impl>(backend);
    if (!impl->Start()) return nullptr;
    return std::make_unique<AtkBridge>(std::move(impl));
}
