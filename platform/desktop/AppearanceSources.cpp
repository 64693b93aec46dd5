/*
 * Turns desktop settings that the caller has already read into an Appearance; nothing here does
 * any reading or keeps state. High contrast outranks dark in all three conversions. The two
 * theme-based ones share SchemeOfTheme and return nullopt when their input settles nothing, while
 * FromPortal returns an Appearance in every case.
 */
#include "platform/desktop/AppearanceSources.h"

#include <cmath>

namespace {

// Only `text` is lowered, and only A to Z, so `end` must be given in lower case or it can't match.
bool EndsWith(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) return false;
    const std::string_view tail = text.substr(text.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        const char a = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
        if (a != end[i]) return false;
    }
    return true;
}

std::optional<ColorScheme> SchemeOfTheme(std::string_view theme) {
    // Tested before the suffix, so "HighContrast-dark" counts as high contrast. A shorter name is
    // compared whole, as substr clips the length.
    if (theme.substr(0, 12) == "HighContrast") return ColorScheme::HighContrast;
    if (EndsWith(theme, "-dark")) return ColorScheme::Dark;
    return std::nullopt;
}

}  // namespace

Appearance AppearanceSources::FromPortal(const Portal& portal, std::string* complaint) {
    Appearance a;
    std::string said;
    if (portal.colorScheme) {
        // 0 and 2 leave the default scheme without complaint; 3 and up leave it too, but are
        // reported.
        if (*portal.colorScheme == 1) a.scheme = ColorScheme::Dark;
        else if (*portal.colorScheme > 2) said = "the desktop's color-scheme " + std::to_string(*portal.colorScheme) + " is unknown";
    }
    if (portal.contrast && *portal.contrast == 1) a.scheme = ColorScheme::HighContrast;
    if (portal.accent) {
        const std::array<double, 3>& c = *portal.accent;
        bool inRange = true;
        for (double v : c) inRange = inRange && std::isfinite(v) && v >= 0.0 && v <= 1.0;
        if (inRange) {
            // Rounds to nearest: 0.5 gives 127.5, hence 128.
            auto channel = [](double v) { return static_cast<int>(std::lround(v * 255.0)); };
            a.accent = RGB(channel(c[0]), channel(c[1]), channel(c[2]));
        }
        // The portal's own way of saying "no accent" is a colour out of range: nothing to say.
    }
    // Written even when empty, which clears an earlier message.
    if (complaint) *complaint = said;
    return a;
}

std::optional<Appearance> AppearanceSources::FromGnome(std::string_view colorScheme, std::string_view gtkTheme,
                                                       bool highContrast) {
    if (highContrast) return Appearance{ColorScheme::HighContrast, std::nullopt};
    if (const std::optional<ColorScheme> s = SchemeOfTheme(gtkTheme); s == ColorScheme::HighContrast)
        return Appearance{*s, std::nullopt};
    if (colorScheme == "prefer-dark") return Appearance{ColorScheme::Dark, std::nullopt};
    // Returns before the theme's suffix is looked at, so "prefer-light" wins over "Adwaita-dark".
    if (colorScheme == "prefer-light") return Appearance{};
    if (const std::optional<ColorScheme> s = SchemeOfTheme(gtkTheme)) return Appearance{*s, std::nullopt};
    return std::nullopt;
}

std::optional<Appearance> AppearanceSources::FromGtkTheme(std::string_view value) {
    const std::size_t colon = value.find(':');
    // Without a colon, `colon` is npos and the whole value is the name.
    const std::string_view name = value.substr(0, colon);
    if (colon != std::string_view::npos && value.substr(colon + 1) == "dark") {
        if (SchemeOfTheme(name) == ColorScheme::HighContrast) return Appearance{ColorScheme::HighContrast, std::nullopt};
        return Appearance{ColorScheme::Dark, std::nullopt};
    }
    if (const std::optional<ColorScheme> s = SchemeOfTheme(name)) return Appearance{*s, std::nullopt};
    return std::nullopt;
}
