// What the desktop's settings say, source by source.

#include "platform/desktop/AppearanceSources.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks how the desktop portal's values, the GNOME settings and a GTK theme name are each turned
// into an Appearance. The portal conversion always yields one, falling back to light, and reports
// values it does not know through a string. The other two return nullopt when their source
// expresses no preference, which is different from an explicit light. Expected results are built
// on three constants without an accent, light being the default-constructed value.
constexpr Appearance kLight{};
constexpr Appearance kDark{ColorScheme::Dark, std::nullopt};
constexpr Appearance kHigh{ColorScheme::HighContrast, std::nullopt};

TEST(AppearanceSources, ThePortalsValues) {
    using Portal = AppearanceSources::Portal;
    struct Case {
        const char* what;
        Portal portal;
        Appearance expected;
        bool complains;
    };
    // Accent channels scale from 0..1 to 0..255 with rounding: 0.2 gives 51, 0.5 gives 127.5 and
    // so 128, 1.0 gives 255. An unusable accent is dropped without complaint and the scheme is
    // kept.
    const Case cases[] = {
        {"nothing said", {}, kLight, false},
        {"no preference", {0u, 0u, std::nullopt}, kLight, false},
        {"prefer dark", {1u, std::nullopt, std::nullopt}, kDark, false},
        {"prefer light", {2u, std::nullopt, std::nullopt}, kLight, false},
        {"higher contrast wins", {1u, 1u, std::nullopt}, kHigh, false},
        {"an unknown scheme", {7u, std::nullopt, std::nullopt}, kLight, true},
        {"an accent", {1u, std::nullopt, std::array<double, 3>{0.2, 0.5, 1.0}}, {ColorScheme::Dark, RGB(51, 128, 255)}, false},
        {"no accent (out of range)", {1u, std::nullopt, std::array<double, 3>{-1.0, 0.0, 2.0}}, kDark, false},
        {"no accent (not a number)", {std::nullopt, std::nullopt, std::array<double, 3>{NAN, 0.0, 0.0}}, kLight, false},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a complaint from one row cannot count for the next.
        std::string complaint;
        EXPECT_EQ(AppearanceSources::FromPortal(c.portal, &complaint), c.expected) << c.what;
        EXPECT_EQ(!complaint.empty(), c.complains) << c.what;
    }
}

TEST(AppearanceSources, GnomeSettingsAndGtkTheme) {
    EXPECT_EQ(AppearanceSources::FromGnome("default", "Adwaita", false), std::nullopt);
    EXPECT_EQ(AppearanceSources::FromGnome("prefer-dark", "Adwaita", false), kDark);
    // An explicit preference beats the theme's name; with "default" the name decides, in either
    // letter case.
    EXPECT_EQ(AppearanceSources::FromGnome("prefer-light", "Adwaita-dark", false), kLight);
    EXPECT_EQ(AppearanceSources::FromGnome("default", "Adwaita-dark", false), kDark);
    EXPECT_EQ(AppearanceSources::FromGnome("default", "Yaru-Dark", false), kDark);
    // High contrast outranks the dark preference, and either the theme name or the flag is enough
    // for it.
    EXPECT_EQ(AppearanceSources::FromGnome("prefer-dark", "HighContrast", false), kHigh);
    EXPECT_EQ(AppearanceSources::FromGnome("default", "Adwaita", true), kHigh);

    EXPECT_EQ(AppearanceSources::FromGtkTheme("Adwaita:dark"), kDark);
    EXPECT_EQ(AppearanceSources::FromGtkTheme("Adwaita-dark"), kDark);
    EXPECT_EQ(AppearanceSources::FromGtkTheme("HighContrast"), kHigh);
    EXPECT_EQ(AppearanceSources::FromGtkTheme("HighContrastInverse"), kHigh);
    EXPECT_EQ(AppearanceSources::FromGtkTheme("Adwaita"), std::nullopt);
    // An empty name with an empty variant says nothing, just like an empty string.
    EXPECT_EQ(AppearanceSources::FromGtkTheme(":"), std::nullopt);
    EXPECT_EQ(AppearanceSources::FromGtkTheme(""), std::nullopt);
}

}  // namespace
