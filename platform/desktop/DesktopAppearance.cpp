/*
 * Determines the desktop's appearance, hands it to AppearanceChange, and does so again when its
 * source signals a change. Start settles which source is followed: it connects to the session bus,
 * asks the portal, and opens the GSettings objects only if the portal gives no answer. Both signal
 * callbacks end in Apply, which has Current work out the whole appearance anew; the portal's
 * callback first updates portal_, which holds the values received so far. When the caller does not
 * dispatch GLib's context, Impl becomes the backend's wake handler and drives the pump from Woken
 * and BeforeWait.
 */
#include "platform/desktop/DesktopAppearance.h"

#include "platform/atk/GlibMainContextPump.h"
#include "platform/atk/SessionBusProbe.h"
#include "platform/core/AppearanceChange.h"
#include "platform/core/Backend.h"
#include "platform/desktop/AppearanceSources.h"

#include <gio/gio.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kNamespace = "org.freedesktop.appearance";
// A portal that runs answers in milliseconds; one that is not running is never started.
constexpr int kPortalTimeoutMs = 500;

// Says each distinct complaint once, on stderr.
void Complain(const std::string& what) {
    static std::set<std::string> said;
    // An empty text means there is nothing to report, and insert's second is false for a text
    // already in the set, so a bad value that is read again on each change prints one line.
    if (what.empty() || !said.insert(what).second) return;
    std::fprintf(stderr, "%s: %s; it is ignored\n", program_invocation_short_name, what.c_str());
}

// Portals of different ages wrap a setting's value in one variant or two.
GVariant* Unwrapped(GVariant* value) {
    // Starts from a reference of its own, so the caller keeps the one it holds and must also unref
    // the result. Each round takes the inner value before dropping the outer: a uint32 1 inside
    // two variants comes out as the plain uint32 1 after two rounds.
    GVariant* v = g_variant_ref(value);
    while (g_variant_is_of_type(v, G_VARIANT_TYPE_VARIANT)) {
        GVariant* inner = g_variant_get_variant(v);
        g_variant_unref(v);
        v = inner;
    }
    return v;
}

// Takes one org.freedesktop.appearance value into `portal`.
void TakeSetting(AppearanceSources::Portal& portal, const char* key, GVariant* wrapped) {
    GVariant* v = Unwrapped(wrapped);
    const std::string name = key;
    if (name == "color-scheme" || name == "contrast") {
        std::optional<std::uint32_t>& slot = name == "color-scheme" ? portal.colorScheme : portal.contrast;
        // A value of the wrong type leaves the slot as it was, so an earlier good value stays in
        // force.
        if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32)) slot = g_variant_get_uint32(v);
        else Complain("the desktop's " + name + " is not a number");
    } else if (name == "accent-color") {
        if (g_variant_is_of_type(v, G_VARIANT_TYPE("(ddd)"))) {
            std::array<double, 3> c{};
            g_variant_get(v, "(ddd)", &c[0], &c[1], &c[2]);
            portal.accent = c;
        } else {
            Complain("the desktop's accent-color is not a colour");
        }
    }
    g_variant_unref(v);
}

GSettings* SettingsIfInstalled(const char* schemaId, const char* key) {
    // g_settings_new aborts the process when the schema is not installed, so the schema and the
    // key are looked up first. The default source is borrowed and is not unreferenced; the
    // GSettings returned belongs to the caller.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return nullptr;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, TRUE);
    if (!schema) return nullptr;
    const bool hasKey = g_settings_schema_has_key(schema, key);
    g_settings_schema_unref(schema);
    return hasKey ? g_settings_new(schemaId) : nullptr;
}

std::string StringSetting(GSettings* settings, const char* key) {
    // Either GNOME schema may be absent while the other is present, so a null object reads as an
    // empty string.
    if (!settings) return {};
    gchar* value = g_settings_get_string(settings, key);
    std::string out = value ? value : "";
    g_free(value);
    return out;
}

}  // namespace

class DesktopAppearance::Impl final : public WakeHandler {
public:
    explicit Impl(Backend& backend) : backend_(backend), pump_([&backend] { backend.Wake(); }) {}

    ~Impl() {
        if (ownPump_) backend_.SetWakeHandler(nullptr);
        if (bus_ && subscription_) g_dbus_connection_signal_unsubscribe(bus_, subscription_);
        for (GSettings* s : {interface_, a11y_})
            if (s) {
                // The handlers carry a raw pointer to this object, so they are disconnected before
                // the reference is dropped: another holder of the GSettings could otherwise still
                // emit into a destroyed Impl.
                g_signal_handlers_disconnect_by_data(s, this);
                g_object_unref(s);
            }
        if (bus_) g_object_unref(bus_);
    }

    // False when there is nothing to follow.
    bool Start(bool dispatched) {
        const std::string address = SessionBusProbe::SessionBusAddress();
        if (!address.empty()) {
            GError* error = nullptr;
            // Opens a private connection to a known address instead of calling g_bus_get_sync,
            // which may launch a bus. The message-bus flag makes GLib send the Hello call that a
            // bus daemon expects first. On failure bus_ stays null and the error text is dropped.
            bus_ = g_dbus_connection_new_for_address_sync(
                address.c_str(),
                GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                     G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, nullptr, &error);
            g_clear_error(&error);
        }
        if (bus_ && ReadPortal()) {
            // The namespace is passed as the first-argument match, so changes to other portal
            // settings are filtered out by the subscription.
            subscription_ = g_dbus_connection_signal_subscribe(
                bus_, kPortalName, kSettings, "SettingChanged", kPortalPath, kNamespace, G_DBUS_SIGNAL_FLAGS_NONE,
                &Impl::OnSettingChanged, this, nullptr);
        } else if (bus_) {
            // GSettings' own backend talks to the same bus; without one it could start one.
            interface_ = SettingsIfInstalled("org.gnome.desktop.interface", "color-scheme");
            a11y_ = SettingsIfInstalled("org.gnome.desktop.a11y.interface", "high-contrast");
            for (GSettings* s : {interface_, a11y_})
                if (s) g_signal_connect(s, "changed", G_CALLBACK(&Impl::OnGSettingsChanged), this);
        }
        // Runs after the handlers are connected because GSettings emits "changed" for a key only
        // once it has been read with a handler in place. It also precedes the bus check, so a
        // GTK_THEME setting takes effect without a bus.
        Apply();
        if (!bus_) return false;
        if (!dispatched) {
            if (!backend_.SetWakeHandler(this) || !pump_.Start()) return false;
            ownPump_ = true;
            pump_.MarkChanged();
        }
        return true;
    }

    void Woken() override { pump_.Dispatch(); }
    void BeforeWait() override { pump_.Refresh(); }

private:
    bool ReadPortal() {
        GError* error = nullptr;
        const gchar* namespaces[] = {kNamespace, nullptr};
        // The call takes over the floating argument tuple, so that needs no unref. GLib checks the
        // reply against the given type, and a reply of another shape counts as no answer.
        GVariant* reply = g_dbus_connection_call_sync(
            bus_, kPortalName, kPortalPath, kSettings, "ReadAll", g_variant_new("(^as)", namespaces),
            G_VARIANT_TYPE("(a{sa{sv}})"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kPortalTimeoutMs, nullptr, &error);
        g_clear_error(&error);
        if (!reply) return false;
        GVariant* all = g_variant_get_child_value(reply, 0);
        GVariantIter outer;
        g_variant_iter_init(&outer, all);
        const gchar* ns = nullptr;
        GVariant* values = nullptr;
        // "&s" lends a pointer into the dictionary, while "@a{sv}" hands over a new reference on
        // each round, which is why values is unreferenced inside the loop and ns is not.
        while (g_variant_iter_next(&outer, "{&s@a{sv}}", &ns, &values)) {
            if (std::string(ns) == kNamespace) {
                GVariantIter inner;
                g_variant_iter_init(&inner, values);
                const gchar* key = nullptr;
                GVariant* value = nullptr;
                while (g_variant_iter_next(&inner, "{&sv}", &key, &value)) {
                    TakeSetting(portal_, key, value);
                    g_variant_unref(value);
                }
            }
            g_variant_unref(values);
        }
        g_variant_unref(all);
        g_variant_unref(reply);
        // Set even if the reply held no appearance values: from then on Current uses the portal
        // alone and does not look at GSettings or GTK_THEME.
        portalAnswered_ = true;
        return true;
    }

    void Apply() {
        AppearanceChange::Apply(Current());
    }

    Appearance Current() {
        if (portalAnswered_) {
            std::string complaint;
            const Appearance a = AppearanceSources::FromPortal(portal_, &complaint);
            Complain(complaint);
            return a;
        }
        if (interface_ || a11y_) {
            const bool high = a11y_ && g_settings_get_boolean(a11y_, "high-contrast");
            // FromGnome gives nullopt when GNOME is left at its defaults, and the search then goes
            // on to GTK_THEME.
            if (const std::optional<Appearance> a = AppearanceSources::FromGnome(
                    StringSetting(interface_, "color-scheme"), StringSetting(interface_, "gtk-theme"), high))
                return *a;
        }
        if (const char* theme = std::getenv("GTK_THEME"); theme && *theme)
            if (const std::optional<Appearance> a = AppearanceSources::FromGtkTheme(theme)) return *a;
        return Appearance{};
    }

    static void OnSettingChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                 GVariant* parameters, gpointer self) {
        Impl* impl = static_cast<Impl*>(self);
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
        const gchar* ns = nullptr;
        const gchar* key = nullptr;
        GVariant* value = nullptr;
        g_variant_get(parameters, "(&s&sv)", &ns, &key, &value);
        // Replaces the one key that changed and keeps the others: if the portal gave scheme 1 and
        // an accent, a signal setting color-scheme to 2 changes the scheme and the accent
        // survives.
        if (std::string(ns) == kNamespace) TakeSetting(impl->portal_, key, value);
        g_variant_unref(value);
        impl->Apply();
    }

    // The key is ignored because Apply reads all of the GNOME values again.
    static void OnGSettingsChanged(GSettings*, const gchar*, gpointer self) { static_cast<Impl*>(self)->Apply(); }

    Backend& backend_;
    GlibMainContextPump pump_;
    bool ownPump_ = false;
    GDBusConnection* bus_ = nullptr;
    guint subscription_ = 0;
    bool portalAnswered_ = false;
    AppearanceSources::Portal portal_;
    GSettings* interface_ = nullptr;
    GSettings* a11y_ = nullptr;
};

DesktopAppearance::DesktopAppearance(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete; unique_ptr could not delete the type the header only
// declares.
DesktopAppearance::~DesktopAppearance() = default;

std::unique_ptr<DesktopAppearance> DesktopAppearance::Start(Backend& backend, bool dispatched) {
    auto impl = std::make_unique<Impl>(backend);
    // On failure the local impl is destroyed on return, and its destructor releases whatever Start
    // had already opened.
    if (!impl->Start(dispatched)) return nullptr;
    // Uses new because the constructor is private and make_unique could not call it.
    return std::unique_ptr<DesktopAppearance>(new DesktopAppearance(std::move(impl)));
}
