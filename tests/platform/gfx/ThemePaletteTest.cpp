// The palettes of every colour scheme: the light one exactly as the system colours always
// were, and readable text on every background the platform paints in the dark and
// high-contrast ones, with the desktop's accent or without.

#include "platform/gfx/SysColors.h"
#include "platform/gfx/ThemePalette.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The reset comes first so that GetSysColor answers from the default table, whatever colours were
// set before. The literal values pin that table itself: the loop shows only that the two sources
// agree, which would still hold if both changed together.
TEST(ThemePalette, TheLightSchemeIsTheDefaultTable) {
    ResetSysColors();
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), RGB(0, 120, 215));
    const auto light = ThemePalette::SysColorsFor(Appearance{});
    for (int i = 0; i < COLOR_COUNT; ++i) EXPECT_EQ(::GetSysColor(i), light[static_cast<std::size_t>(i)]) << i;
    // An accent takes the selection, with text that reads on it.
    const auto yellow = ThemePalette::SysColorsFor({ColorScheme::Light, RGB(0xF6, 0xD3, 0x2D)});
    EXPECT_EQ(yellow[COLOR_HIGHLIGHT], RGB(0xF6, 0xD3, 0x2D));
    // Black is the readable choice here: this yellow has a relative luminance of about 0.66,
    // giving roughly 14:1 against black but only about 1.5:1 against white.
    EXPECT_EQ(yellow[COLOR_HIGHLIGHTTEXT], RGB(0, 0, 0));
    // High contrast keeps its own.
    EXPECT_EQ(ThemePalette::SysColorsFor({ColorScheme::HighContrast, RGB(0xF6, 0xD3, 0x2D)}),
              ThemePalette::SysColorsFor({ColorScheme::HighContrast, std::nullopt}));
}

// The ratio is (lighter + 0.05) / (darker + 0.05) over relative luminances. White on black gives
// 1.05 / 0.05 = 21, the largest possible, and equal colours give 1, the smallest.
TEST(ThemePalette, ContrastIsTheGuidelinesRatio) {
    EXPECT_DOUBLE_EQ(ThemePalette::Contrast(RGB(0, 0, 0), RGB(255, 255, 255)), 21.0);
    EXPECT_DOUBLE_EQ(ThemePalette::Contrast(RGB(10, 20, 30), RGB(10, 20, 30)), 1.0);
    // A mid grey catches a missing gamma step, which black and white cannot: 0x77 linearises to
    // about 0.184, so 1.05 / 0.234 is about 4.48. Using 0x77 / 255 directly would give about 2.03.
    EXPECT_NEAR(ThemePalette::Contrast(RGB(0x77, 0x77, 0x77), RGB(255, 255, 255)), 4.48, 0.01);
}

TEST(ThemePalette, TextReadsOnEveryBackgroundInDarkAndHighContrast) {
    struct Scheme {
        const char* name;
        Appearance appearance;
        // The least ratio for ordinary text in this scheme, stricter for high contrast; pairs that
        // are not ordinary text carry fixed limits instead.
        double text;
    };
    // The accents differ in lightness, so a fixed text colour on the selection cannot pass by luck
    // with just one of them.
    const Scheme schemes[] = {
        {"dark", {ColorScheme::Dark, std::nullopt}, 4.5},
        {"dark, yellow accent", {ColorScheme::Dark, RGB(0xF6, 0xD3, 0x2D)}, 4.5},
        {"dark, red accent", {ColorScheme::Dark, RGB(0xE0, 0x1B, 0x24)}, 4.5},
        {"dark, light blue accent", {ColorScheme::Dark, RGB(0x99, 0xC1, 0xF1)}, 4.5},
        {"high contrast", {ColorScheme::HighContrast, std::nullopt}, 7.0},
    };
    for (const Scheme& s : schemes) {
        // Both tables come from the same appearance because a pair may take its text from one and
        // its background from the other, as the button rows do.
        const auto sys = ThemePalette::SysColorsFor(s.appearance);
        const ThemePalette p = ThemePalette::For(s.appearance);
        const COLORREF text = sys[COLOR_BTNTEXT], disabled = sys[COLOR_GRAYTEXT];
        struct Pair {
            const char* what;
            COLORREF fore, back;
            double least;
        };
        // The face entries are indexed by state: 0 at rest, 1 under the mouse, 2 held down, 3
        // disabled. Reordering them would check text against the wrong background.
        const Pair pairs[] = {
            {"dialog text", text, sys[COLOR_BTNFACE], s.text},
            {"list text", sys[COLOR_WINDOWTEXT], sys[COLOR_WINDOW], s.text},
            {"selected text", sys[COLOR_HIGHLIGHTTEXT], sys[COLOR_HIGHLIGHT], s.text},
            {"unfocused selection", text, p.inactiveSelection, s.text},
            {"menu text", sys[COLOR_MENUTEXT], sys[COLOR_MENU], s.text},
            {"highlighted menu entry", p.menuHighlightText, p.menuHighlight, s.text},
            {"tooltip", sys[COLOR_INFOTEXT], sys[COLOR_INFOBK], s.text},
            {"pane caption", sys[COLOR_CAPTIONTEXT], sys[COLOR_ACTIVECAPTION], s.text},
            {"button", text, p.face[0], s.text},
            {"button under the mouse", text, p.face[1], s.text},
            {"button held down", text, p.face[2], s.text},
            {"window caption", p.captionText, p.captionActive, s.text},
            {"inactive window caption", p.captionText, p.captionInactive, s.text},
            {"disabled text", disabled, sys[COLOR_BTNFACE], 3.0},
            {"disabled list text", disabled, sys[COLOR_WINDOW], 3.0},
            {"disabled button", disabled, p.face[3], 3.0},
            {"focus rectangle on a dialog", text, sys[COLOR_BTNFACE], 3.0},
            {"focus rectangle on a list", sys[COLOR_WINDOWTEXT], sys[COLOR_WINDOW], 3.0},
            {"scroll arrow", p.scrollGlyph, p.scrollTrack, 3.0},
            {"scroll thumb", p.scrollThumb[0], p.scrollTrack, 1.5},
            {"control frame", p.frame[0], sys[COLOR_BTNFACE], 3.0},
        };
        // EXPECT rather than ASSERT lets one run report each failing pair, named by scheme and
        // use.
        for (const Pair& pair : pairs)
            EXPECT_GE(ThemePalette::Contrast(pair.fore, pair.back), pair.least) << s.name << ": " << pair.what;
    }
}

// A bad scheme yields no appearance, while a bad accent is dropped and the scheme kept; both leave
// a complaint. An accent alone implies the light scheme, its '#' is optional, and scheme names
// ignore case. Control characters are quoted as \xNN text, so the message cannot drive a terminal.
TEST(Appearance, OverridesAreReadOrSaidAndPassedOver) {
    struct Case {
        const char* scheme;
        const char* accent;
        std::optional<Appearance> expected;
        const char* complaint;  // a part of it; "" for none
    };
    const Case cases[] = {
        {nullptr, nullptr, std::nullopt, ""},
        {"", "", std::nullopt, ""},
        {"dark", nullptr, Appearance{ColorScheme::Dark, std::nullopt}, ""},
        {"HIGH-CONTRAST", nullptr, Appearance{ColorScheme::HighContrast, std::nullopt}, ""},
        {"light", "#3584e4", Appearance{ColorScheme::Light, RGB(0x35, 0x84, 0xE4)}, ""},
        {nullptr, "E01B24", Appearance{ColorScheme::Light, RGB(0xE0, 0x1B, 0x24)}, ""},
        {"dim", nullptr, std::nullopt, "PELMORA_COLOR_SCHEME 'dim' is not light, dark or high-contrast"},
        {"dark", "#12345", Appearance{ColorScheme::Dark, std::nullopt}, "PELMORA_ACCENT_COLOR '#12345'"},
        {"\x1b]2;owned\x07", nullptr, std::nullopt, "'\\x1B]2;owned\\x07'"},
    };
    for (const Case& c : cases) {
        // The starting text proves that a call with nothing to complain about empties the string
        // rather than leaving it untouched.
        std::string complaint = "unchanged";
        EXPECT_EQ(Appearance::FromOverride(c.scheme, c.accent, &complaint), c.expected)
            << (c.scheme ? c.scheme : "(unset)");
        if (*c.complaint) EXPECT_NE(complaint.find(c.complaint), std::string::npos) << complaint;
        else EXPECT_EQ(complaint, "");
    }
}

}  // namespace
