#pragma once
// The desktop's colour scheme and accent, read at start-up and followed while the program
// runs: the desktop portal's settings (org.freedesktop.portal.Settings, the
// org.freedesktop.appearance namespace and its SettingChanged signal) when a portal answers,
// else GNOME's interface settings through GSettings, else GTK_THEME, else light. A bus or a
// portal is never started for it, and nothing is polled: GLib's default main context is run
// beside the window system's loop, by the accessibility bridge when it runs, else here.

#include <memory>

class Backend;

class DesktopAppearance {
public:
    // Applies the desktop's appearance now and follows its changes. `dispatched`: GLib's
    // default main context already runs on the main thread. Null when there is nothing to
    // follow (no session bus); the appearance found is applied all the same.
    static std::unique_ptr<DesktopAppearance> Start(Backend& backend, bool dispatched);
    ~DesktopAppearance();

    class Impl;

private:
    explicit DesktopAppearance(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
