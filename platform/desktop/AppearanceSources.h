#pragma once
// How the desktop's own settings read as an appearance, without any bus: the portal's
// org.freedesktop.appearance values, GNOME's interface settings, and GTK_THEME. A value a
// source does not know is passed over (and, where the caller wants it, said).

#include "platform/gfx/Appearance.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class AppearanceSources {
public:
    // The portal's values as given (nullopt: not there). color-scheme: 0 no preference,
    // 1 prefer dark, 2 prefer light; contrast: 0 normal, 1 higher; accent-color: red, green
    // and blue from 0 to 1 (anything outside means no accent).
    struct Portal {
        std::optional<std::uint32_t> colorScheme;
        std::optional<std::uint32_t> contrast;
        std::optional<std::array<double, 3>> accent;
    };
    static Appearance FromPortal(const Portal& portal, std::string* complaint = nullptr);

    // org.gnome.desktop.interface's color-scheme ("default", "prefer-dark", "prefer-light")
    // and gtk-theme (a name ending in "-dark" is dark, "HighContrast" high contrast), and
    // org.gnome.desktop.a11y.interface's high-contrast. Nullopt when none of them says
    // anything but the default.
    static std::optional<Appearance> FromGnome(std::string_view colorScheme, std::string_view gtkTheme,
                                               bool highContrast);

    // GTK_THEME, "Name" or "Name:variant" ("Adwaita:dark", "HighContrast"); nullopt when it
    // names no dark or high-contrast theme.
    static std::optional<Appearance> FromGtkTheme(std::string_view value);
};
