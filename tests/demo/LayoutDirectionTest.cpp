// Which way the demo lays its windows out: right to left when the language of its texts reads
// that way (the catalog gettext chose says so) or when PELMORA_RTL=1 asks for it, left to
// right for every other language, for English and with PELMORA_RTL=0. A mirrored main dialog
// shows each of its controls at the mirror of where the left-to-right one has it.

#include "tests/demo/DemoHarness.h"
#include "tests/support/ScopedEnvVar.h"
#include "tests/support/TestLocales.h"

#include "platform/app/TextDomain.h"
#include "platform/gfx/GdiDefs.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::optional<std::string> Maybe(const char* value) {
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Where the main dialog shows its controls, as the window system has them: each control's
// columns on the screen counted from the client area's left edge, in z-order, and whether it
// and the dialog are right to left.
struct Shown {
    int width = 0;
    bool dialogRtl = false;
    std::vector<std::pair<int, int>> columns;
    std::vector<bool> rtl;
    std::vector<std::string> texts;
};

bool IsRtl(HWND hwnd) { return (::GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0; }

class LayoutDirectionTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        if (!locales.Ready()) GTEST_SKIP() << locales.Error();
    }

    // The main dialog of a run in `lang` (English when null) with PELMORA_RTL set to `forced`.
    Shown RunShown(const char* lang, const char* forced) {
        ScopedEnvVar noLanguage("LANGUAGE", std::nullopt);
        ScopedEnvVar language("LANG", lang ? std::optional<std::string>(TestLocales::LocaleOf(lang)) : std::nullopt);
        ScopedEnvVar rtl("PELMORA_RTL", Maybe(forced));
        TestLocales::FromEnvironment();
        Shown shown;
        Run({[&] {
            HWND dialog = MainDialog()->GetSafeHwnd();
            RECT client{};
            ::GetClientRect(dialog, &client);
            shown.width = client.right;
            // The client area's two outer columns, whichever end x = 0 is at.
            POINT first{0, 0}, last{client.right - 1, 0};
            ::ClientToScreen(dialog, &first);
            ::ClientToScreen(dialog, &last);
            const int left = std::min(first.x, last.x);
            shown.dialogRtl = IsRtl(dialog);
            for (HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
                RECT r{};
                ::GetWindowRect(c, &r);
                shown.columns.emplace_back(r.left - left, r.right - left);
                shown.rtl.push_back(IsRtl(c));
                shown.texts.push_back(CWnd::FromHandle(c)->GetWindowTextString());
            }
        }});
        return shown;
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

// The same dialog mirrored: every control at the reflection of its left-to-right columns about
// the client area's centre line, the dialog and each control right to left; the left-to-right
// run has none of it. In English on request, in Arabic by itself.
TEST_F(LayoutDirectionTest, AMirroredMainDialogShowsEachControlAtItsMirror) {
    struct Case {
        const char* lang;
        const char* ltrForced;
        const char* rtlForced;
    };
    const Case cases[] = {{nullptr, nullptr, "1"}, {"ar", "0", nullptr}, {"he", "0", nullptr}};
    for (const Case& c : cases) {
        const std::string name = c.lang ? c.lang : "English";
        const Shown ltr = RunShown(c.lang, c.ltrForced);
        const Shown rtl = RunShown(c.lang, c.rtlForced);
        EXPECT_FALSE(ltr.dialogRtl) << name;
        EXPECT_TRUE(rtl.dialogRtl) << name;
        ASSERT_EQ(rtl.width, ltr.width) << name;
        ASSERT_EQ(rtl.columns.size(), ltr.columns.size()) << name;
        ASSERT_GT(ltr.columns.size(), 20u) << name;
        for (std::size_t i = 0; i < ltr.columns.size(); ++i) {
            const std::pair<int, int> mirror{ltr.width - ltr.columns[i].second, ltr.width - ltr.columns[i].first};
            EXPECT_EQ(rtl.columns[i], mirror) << name << ": control " << i << " '" << ltr.texts[i] << "'";
            EXPECT_FALSE(ltr.rtl[i]) << name << ": control " << i;
            EXPECT_TRUE(rtl.rtl[i]) << name << ": control " << i;
        }
    }
}

// The menu button's menu opens beside the button's far side and meets it, whichever way the
// pane reads: on the screen at the button's right edge, mirrored at its left edge.
TEST_F(LayoutDirectionTest, TheMenuButtonsMenuMeetsTheButton) {
    for (const char* forced : {"0", "1"}) {
        ScopedEnvVar noLanguage("LANGUAGE", std::nullopt);
        ScopedEnvVar noLang("LANG", std::nullopt);
        ScopedEnvVar rtl("PELMORA_RTL", std::string(forced));
        TestLocales::FromEnvironment();
        const bool mirrored = forced[0] == '1';
        RECT button{}, menu{};
        Run({
            [&] {
                // With every item a stripe nothing overflows: the click is the owner's.
                for (int i = 0; i < 8; ++i)
                    Ctrl().ShowMore();
                Ctrl().Update();
                const RECT& b = Ctrl().GetMenuButtonRect();
                button = b;
                ::MapWindowPoints(Ctrl().GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&button), 2);
                POINT centre{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
                ::ClientToScreen(Ctrl().GetSafeHwnd(), &centre);
                screen->Click(centre);
            },
            [&] {
                ASSERT_NE(PopupMenuWindow::Current(), nullptr) << "PELMORA_RTL=" << forced;
                ::GetWindowRect(PopupMenuWindow::Current()->GetSafeHwnd(), &menu);
                screen->Key(VK_ESCAPE);
            },
        });
        EXPECT_EQ(mirrored ? menu.right : menu.left, mirrored ? button.left : button.right) << "PELMORA_RTL=" << forced;
        EXPECT_EQ(menu.top, button.top) << "PELMORA_RTL=" << forced;
    }
}

// English without the override is the left-to-right program exactly: its first screen is the
// picture in docs/ to the byte.
TEST_F(LayoutDirectionTest, EnglishShowsTheDocumentedPicture) {
    ScopedEnvVar noLanguage("LANGUAGE", std::nullopt);
    ScopedEnvVar noLang("LANG", std::nullopt);
    ScopedEnvVar noOverride("PELMORA_RTL", std::nullopt);
    TestLocales::FromEnvironment();
    std::string shot;
    Run({[&] {
        const std::string path = profile / "first.png";
        ASSERT_TRUE(screen->SaveScreenshot(path));
        std::ifstream in(path, std::ios::binary);
        shot.assign(std::istreambuf_iterator<char>(in), {});
    }});
    std::ifstream documented(std::string(PELMORA_SOURCE_DIR) + "/docs/demo.png", std::ios::binary);
    const std::string picture{std::istreambuf_iterator<char>(documented), {}};
    ASSERT_FALSE(picture.empty());
    EXPECT_TRUE(shot == picture) << "the first screen differs from docs/demo.png";
}

}  // namespace
