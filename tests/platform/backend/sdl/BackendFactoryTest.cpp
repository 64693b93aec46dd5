// Which backend a program gets, with and without a display to open.

#include "platform/backend/sdl/BackendFactory.h"
#include "support/ScopedDisplayEnv.h"
#include "support/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

enum class Display { None, Unreachable, Xvfb };
enum class Expect { Headless, Sdl, Nothing };

struct Case {
    const char* name;
    Display display;
    BackendChoice choice;
    Expect expect;
    bool message;  // a reason for not using a display is given
};

TEST(BackendFactoryTest, PicksTheDesktopOnlyWhenItOpens) {
    const Case cases[] = {
        {"auto without a display runs headless", Display::None, BackendChoice::Auto, Expect::Headless, true},
        {"auto with a dead display runs headless", Display::Unreachable, BackendChoice::Auto, Expect::Headless, true},
        {"auto with a display uses it", Display::Xvfb, BackendChoice::Auto, Expect::Sdl, false},
        {"headless ignores a display", Display::Xvfb, BackendChoice::Headless, Expect::Headless, false},
        {"sdl with a display uses it", Display::Xvfb, BackendChoice::Sdl, Expect::Sdl, false},
        {"sdl without a display fails clearly", Display::None, BackendChoice::Sdl, Expect::Nothing, true},
    };
    std::string error;
    auto server = XvfbDisplay::StartForTest(320, 240, {.xdotool = false}, &error);
    bool skippedSome = false;
    for (const Case& c : cases) {
        if (c.display == Display::Xvfb && !server) {
            skippedSome = true;
            continue;
        }
        // The display name decides, whatever the machine running the tests has.
        ScopedDisplayEnv env(c.display == Display::Xvfb ? server->Name() : ":4242");
        if (c.display == Display::None) ::unsetenv("DISPLAY");

        BackendSelection got = BackendFactory::Create(c.choice);
        switch (c.expect) {
        case Expect::Headless:
            ASSERT_NE(got.backend, nullptr) << c.name;
            EXPECT_EQ(got.headless, got.backend.get()) << c.name;
            break;
        case Expect::Sdl:
            ASSERT_NE(got.backend, nullptr) << c.name;
            EXPECT_EQ(got.headless, nullptr) << c.name;
            // A bare X server has no window manager to draw frames: the window system does.
            EXPECT_FALSE(got.backend->DecoratesTopLevels()) << c.name;
            break;
        case Expect::Nothing:
            EXPECT_EQ(got.backend, nullptr) << c.name;
            break;
        }
        EXPECT_EQ(!got.message.empty(), c.message) << c.name << ": " << got.message;
    }
    if (skippedSome) GTEST_SKIP() << "the cases with a display need Xvfb: " << error;
}

}  // namespace
