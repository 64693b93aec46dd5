#pragma once
// Whether the desktop's accessibility bus can be reached: the session bus is there (its
// address given, or the per-user socket present; no bus is ever started for us) and it
// answers with the accessibility bus's address within a short wait. Says nothing either way.

class SessionBusProbe {
public:
    static bool AccessibilityBusReachable();
};
