/*
 * Looks for the session bus through the environment or the per-user socket, opens a connection of
 * its own and asks org.a11y.Bus for the accessibility bus's address. A non-empty answer goes into
 * the process environment, so a later probe returns true without connecting. Every call blocks the
 * calling thread, and errors are dropped: the caller learns only true or false.
 */
#include "platform/atk/SessionBusProbe.h"

#include <gio/gio.h>

#include <string>
#include <sys/stat.h>

namespace {

constexpr int kAnswerTimeoutMs = 3000;

} // namespace

std::string SessionBusProbe::SessionBusAddress() {
    if (const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
    const char* runtime = g_getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return {};
    const std::string socket = std::string(runtime) + "/bus";
    struct stat info {};
    // A missing path or a plain file counts as no bus; whether anyone listens shows only on
    // connecting.
    if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
    // Characters with a meaning in D-Bus addresses must be escaped: a space becomes %20.
    gchar* escaped = g_dbus_address_escape_value(socket.c_str());
    std::string address = std::string("unix:path=") + escaped;
    g_free(escaped);
    return address;
}

bool SessionBusProbe::AccessibilityBusReachable() {
    if (const char* direct = g_getenv("AT_SPI_BUS_ADDRESS"); direct && *direct) return true;
    const std::string address = SessionBusAddress();
    if (address.empty()) return false;
    GError* error = nullptr;
    // A private connection, unlike GLib's shared one, can be closed below without cutting off
    // other users.
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return false;
    }
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                                  nullptr, G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE,
                                                  kAnswerTimeoutMs, nullptr, &error);
    const bool reachable = reply != nullptr;
    if (reply) {
        // The bridge would ask the same question over a connection of its own: the answer
        // spares it that (the variable is the one it reads first).
        const gchar* a11y = nullptr;
        // "&s" borrows the text from the reply, so it must be used before the unref.
        g_variant_get(reply, "(&s)", &a11y);
        if (a11y && *a11y) g_setenv("AT_SPI_BUS_ADDRESS", a11y, FALSE);
        g_variant_unref(reply);
    }
    g_clear_error(&error);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return reachable;
}
