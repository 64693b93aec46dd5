#pragma once
// Whether the desktop's accessibility bus can be reached: the session bus is there (its
// address given, or the per-user socket present; no bus is ever started for us) and it
// answers with the accessibility bus's address within a short wait. Says nothing either way.
// The address found is left in AT_SPI_BUS_ADDRESS for the bridge.

#include <string>

class SessionBusProbe {
public:
    static bool AccessibilityBusReachable();
    // The session bus's address without autolaunching one: DBUS_SESSION_BUS_ADDRESS, or the
    // user's socket in XDG_RUNTIME_DIR; empty when there is neither.
    static std::string SessionBusAddress();
};
