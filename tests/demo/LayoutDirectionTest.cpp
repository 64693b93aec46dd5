// Which way the demo lays its windows out: right to left when the language of its texts reads
// that way (the catalog gettext chose says so) or when PELMORA_RTL=1 asks for it, left to
// right for every other language, for English and with PELMORA_RTL=0. A mirrored main dialog
// shows each of its controls at the mirror of where the left-to-right one has it.

#include "tests/demo/DemoHarness.h"
#include "tests/support/ScopedEnvVar.h"
#include "tests/support/TestLocales.h"

#include "platform/app/TextDomain.h"

#include <fstream>
#include <iterator>
#include <optional>

namespace {

std::optional<std::string> Maybe(const char* value) {
    return value ? std::optional<std::string>(value) : std::nullopt;
}

class LayoutDirectionTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        if (!locales.Ready()) GTEST_SKIP() << locales.Error();
    }

    TestLocales locales;
};

TEST_F(LayoutDirectionTest, TheLanguageOrTheOverrideChoosesTheDirection) {
    struct Case {
        const char* language;  // LANGUAGE
        const char* lang;      // a shipped language, or a locale name
        const char* forced;    // PELMORA_RTL
        bool languageRtl;      // what TextDomain says
        bool demoRtl;          // what the demo does
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false, false},
        {nullptr, "de", nullptr, false, false},
        {nullptr, "fr", nullptr, false, false},
        {nullptr, "ar", nullptr, true, true},
        {nullptr, "he", nullptr, true, true},
        {nullptr, "he", "0", true, false},
        {nullptr, nullptr, "1", false, true},
        {nullptr, "es", "1", false, true},
        {nullptr, "ar", "yes", true, true},        // neither 0 nor 1: the language decides
        {"it:he", "de", nullptr, true, true},      // the first of the list that has a catalog
        {"fr:he", "ar", nullptr, false, false},    // French says left to right itself
        {nullptr, "it_IT.UTF-8", nullptr, false, false},  // no such locale: English
        {"he", "C", nullptr, false, false},        // LANGUAGE counts only beside a real locale
    };
    for (const Case& c : cases) {
        ScopedEnvVar language("LANGUAGE", Maybe(c.language));
        ScopedEnvVar all("LC_ALL", std::nullopt);
        ScopedEnvVar messages("LC_MESSAGES", std::nullopt);
        ScopedEnvVar lang("LANG", c.lang ? std::optional<std::string>(TestLocales::LocaleOf(c.lang)) : std::nullopt);
        ScopedEnvVar forced("PELMORA_RTL", Maybe(c.forced));
        TestLocales::FromEnvironment();
        const std::string where = std::string("LANGUAGE=") + (c.language ? c.language : "-") +
                                  " LANG=" + (c.lang ? c.lang : "-") + " PELMORA_RTL=" + (c.forced ? c.forced : "-");
        EXPECT_EQ(TextDomain::IsRightToLeft(), c.languageRtl) << where;
        EXPECT_EQ(App::RightToLeft(), c.demoRtl) << where;
    }
}

// The program applies its choice to every window it makes, the main dialog the first.
TEST_F(LayoutDirectionTest, TheProgramLaysOutItsWindowsTheWayItChose) {
    struct Case {
        const char* lang;
        const char* forced;
        DWORD layout;
    };
    const Case cases[] = {{nullptr, nullptr, LAYOUT_LTR}, {"he", nullptr, LAYOUT_RTL}, {"ar", "0", LAYOUT_LTR}};
    for (const Case& c : cases) {
        ScopedEnvVar noLanguage("LANGUAGE", std::nullopt);
        ScopedEnvVar lang("LANG", c.lang ? std::optional<std::string>(TestLocales::LocaleOf(c.lang)) : std::nullopt);
        ScopedEnvVar forced("PELMORA_RTL", Maybe(c.forced));
        TestLocales::FromEnvironment();
        DWORD layout = GDI_ERROR;
        Run({[&] { ::GetProcessDefaultLayout(&layout); }});
        EXPECT_EQ(layout, c.layout) << (c.lang ? c.lang : "English") << " PELMORA_RTL=" << (c.forced ? c.forced : "-");
    }
}

}  // namespace
