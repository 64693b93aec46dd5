#pragma once
// What the desktop asks programs to look like: a light, dark or high-contrast colour scheme,
// and the accent colour the user picked, if any. Parsed from the words users and desktops use.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"

#include <optional>
#include <string>
#include <string_view>

enum class ColorScheme { Light, Dark, HighContrast };

struct PELMORA_API Appearance {
    ColorScheme scheme = ColorScheme::Light;
    // Selection and focus take it in the light and dark schemes; high contrast keeps its own.
    std::optional<COLORREF> accent;

    bool operator==(const Appearance&) const = default;

    // "light", "dark" or "high-contrast" (any case); nullopt for anything else.
    static std::optional<ColorScheme> ParseScheme(std::string_view word);
    // "#RRGGBB" or "RRGGBB"; nullopt for anything else.
    static std::optional<COLORREF> ParseAccent(std::string_view word);
    // PELMORA_COLOR_SCHEME and PELMORA_ACCENT_COLOR as given (null or empty: not set): nullopt
    // when neither names a value. A value that cannot be read is passed over and said in
    // `*complaint` (one line, the value quoted).
    static std::optional<Appearance> FromOverride(const char* scheme, const char* accent, std::string* complaint);
    // The same from this process's environment; a complaint goes to stderr.
    static std::optional<Appearance> FromEnvironment();
    static const char* SchemeName(ColorScheme scheme);
};
