// Where the desktop's scale factor comes from, and which settings are passed over.

#include "platform/core/DisplayScale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Checks how the scale is chosen from two settings and the Xft.dpi resource, all passed as
// arguments, so the tests don't depend on the environment. PELMORA_SCALE is tried first, then
// GDK_SCALE, then the resource divided by 96; an unusable value falls through to the next source.
// For example, 120 / 96 gives 1.25, while 100 / 96 is about 1.04 and rounds to 1. The later tests
// cover the message about rejected values and the parsing of the resource text.
TEST(DisplayScaleTest, TheFirstUsableSettingWins) {
    const struct {
        const char* pelmora;
        const char* gdk;
        std::optional<double> dpi;
        double scale;
    } cases[] = {
        {nullptr, nullptr, std::nullopt, 1.0},
        {"2", "3", 288.0, 2.0},
        {"1.5", nullptr, std::nullopt, 1.5},
        {" 1.25 ", nullptr, std::nullopt, 1.25},
        {"", "2", std::nullopt, 2.0},
        {"big", "2", std::nullopt, 2.0},        // no number
        {"0", "2", std::nullopt, 2.0},          // out of range
        {"100", nullptr, 192.0, 2.0},           // out of range
        {"1.5x", nullptr, std::nullopt, 1.0},   // trailing rubbish
        {nullptr, "1.5", 144.0, 1.5},           // GDK_SCALE is whole or nothing: Xft.dpi decides
        {nullptr, nullptr, 96.0, 1.0},
        {nullptr, nullptr, 120.0, 1.25},
        {nullptr, nullptr, 144.0, 1.5},
        {nullptr, nullptr, 192.0, 2.0},
        {nullptr, nullptr, 100.0, 1.0},         // rounded to a quarter
        {nullptr, nullptr, 72.0, 1.0},          // never below 1 from the resource
        {nullptr, nullptr, -5.0, 1.0},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.pelmora ? c.pelmora : "(unset)") + " / " + (c.gdk ? c.gdk : "(unset)") +
                                 " / " + (c.dpi ? std::to_string(*c.dpi) : "(none)");
        EXPECT_DOUBLE_EQ(DisplayScale::From(c.pelmora, c.gdk, c.dpi), c.scale) << what;
    }
}

// Each rejected value gets its own clause, in the order tried, and the scale finally used closes
// the message. Control bytes are written as hex escapes, so a setting can't send raw escape
// sequences to a terminal.
TEST(DisplayScaleTest, AValuePassedOverIsSaidWithTheScaleUsed) {
    const struct {
        const char* pelmora;
        const char* gdk;
        const char* said;  // "" for nothing
    } cases[] = {
        {"2", "50", ""},  // GDK_SCALE is not needed, so not read
        {nullptr, nullptr, ""},
        {"0", nullptr, "PELMORA_SCALE '0' is not a number from 0.5 to 8; the scale is 1"},
        {"-1", nullptr, "PELMORA_SCALE '-1' is not a number from 0.5 to 8; the scale is 1"},
        {"abc", nullptr, "PELMORA_SCALE 'abc' is not a number from 0.5 to 8; the scale is 1"},
        {"nan", nullptr, "PELMORA_SCALE 'nan' is not a number from 0.5 to 8; the scale is 1"},
        {"1e9", nullptr, "PELMORA_SCALE '1e9' is not a number from 0.5 to 8; the scale is 1"},
        {"1,5", "2", "PELMORA_SCALE '1,5' is not a number from 0.5 to 8; the scale is 2"},
        {nullptr, "50", "GDK_SCALE '50' is not a whole number from 1 to 8; the scale is 1"},
        {"x\x1b]2;t\x07", "1.5",
         "PELMORA_SCALE 'x\\x1B]2;t\\x07' is not a number from 0.5 to 8; GDK_SCALE '1.5' is not a whole number "
         "from 1 to 8; the scale is 1"},
    };
    for (const auto& c : cases) {
        // Starts with a text no case expects, so the cases with nothing to say also prove that the
        // string is emptied and not just left alone.
        std::string said = "unchanged";
        DisplayScale::From(c.pelmora, c.gdk, std::nullopt, &said);
        EXPECT_EQ(said, c.said) << (c.pelmora ? c.pelmora : "(unset)") << " / " << (c.gdk ? c.gdk : "(unset)");
    }
}

// The name must match from the start of its line; a tab or a space may follow the colon, and the
// last line needs no newline. No match or no number gives nullopt, not a default.
TEST(DisplayScaleTest, XftDpiIsReadFromTheResourceDatabase) {
    EXPECT_EQ(DisplayScale::XftDpiFromResources("Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n"), 144.0);
    EXPECT_EQ(DisplayScale::XftDpiFromResources("Xft.dpi: 192"), 192.0);
    EXPECT_EQ(DisplayScale::XftDpiFromResources("*Xft.dpi:\t144\n"), std::nullopt);  // not the resource itself
    EXPECT_EQ(DisplayScale::XftDpiFromResources("Xft.dpi:\tlots\n"), std::nullopt);
    EXPECT_EQ(DisplayScale::XftDpiFromResources(""), std::nullopt);
}

}  // namespace
