// The texts in the user's language: which language the environment chooses, the library's
// and the demo's catalogs, and every text of the demo's dialogs and of the message boxes
// whole (not cut) in each shipped language.

#include "tests/demo/DemoHarness.h"
#include "tests/support/ScopedEnvVar.h"
#include "tests/support/TestLocales.h"

#include "platform/app/TextDomain.h"
#include "platform/core/CClientDC.h"
#include "platform/widgets/ButtonControl.h"
#include "platform/widgets/ButtonPainter.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/MessageBoxDialog.h"
#include "platform/widgets/StaticControl.h"
#include "platform/widgets/WidgetTheme.h"

#include <optional>

namespace {

const std::vector<std::string> kLanguages{"de", "fr", "es", "ar", "he"};

class TranslationTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        if (!locales.Ready()) GTEST_SKIP() << locales.Error();
    }

    // Every control of `window` whose text does not fit it, as "id 'text' needs N, has M".
    static std::vector<std::string> CutTexts(HWND window) {
        std::vector<std::string> cut;
        for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            CWnd* c = CWnd::FromHandle(child);
            const std::string text = c->GetWindowTextString();
            char name[64] = {};
            ::GetClassName(child, name, sizeof name);
            const std::string kind = name;
            if (text.empty() || (kind != ButtonControl::kClassName && kind != StaticControl::kClassName)) continue;
            RECT client;
            c->GetClientRect(&client);
            CClientDC dc(c);
            CFont* old = c->GetFont() ? dc.SelectObject(c->GetFont()) : nullptr;
            RECT needs{0, 0, RectWidth(client), 0};
            const bool wraps = kind == StaticControl::kClassName && RectHeight(client) > 2 * dc.GetTextExtent("Ag").cy;
            dc.DrawText(text, &needs, DT_CALCRECT | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
            if (old) dc.SelectObject(old);
            int width = RectWidth(needs);
            const DWORD type = c->GetStyle() & BS_TYPEMASK;
            if (kind == ButtonControl::kClassName) {
                if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
                    width += WidgetTheme::kCheckSize + ButtonPainter::kBoxTextGap;
                else
                    width += 2 * 4;  // clear of the push button's frame and focus rectangle
            }
            if (width > RectWidth(client) || RectHeight(needs) > RectHeight(client))
                cut.push_back(std::to_string(c->GetDlgCtrlID()) + " '" + text + "' needs " + std::to_string(width) + "x" +
                              std::to_string(RectHeight(needs)) + ", has " + std::to_string(RectWidth(client)) + "x" +
                              std::to_string(RectHeight(client)));
        }
        return cut;
    }

    // Every visible control of `window` that overlaps another or reaches out of the client area.
    static std::vector<std::string> Crowded(HWND window) {
        std::vector<std::pair<std::string, RECT>> shown;
        for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(child)) continue;
            RECT r{};
            ::GetWindowRect(child, &r);
            ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
            shown.emplace_back(std::to_string(::GetDlgCtrlID(child)) + " '" + CWnd::FromHandle(child)->GetWindowTextString() + "'", r);
        }
        RECT client{};
        ::GetClientRect(window, &client);
        std::vector<std::string> crowded;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            RECT inside{};
            if (!::IntersectRect(&inside, &shown[i].second, &client) || !::EqualRect(&inside, &shown[i].second))
                crowded.push_back(shown[i].first + " out of the dialog");
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                RECT both{};
                if (::IntersectRect(&both, &shown[i].second, &shown[j].second))
                    crowded.push_back(shown[i].first + " over " + shown[j].first);
            }
        }
        return crowded;
    }

    TestLocales locales;
};

// Which language the environment names, as the demo reads it: LANGUAGE first (a list, its
// first language with a catalog wins), then LC_ALL, LC_MESSAGES, LANG; a language without a
// catalog, or one whose locale is not there, means English.
TEST_F(TranslationTest, TheEnvironmentChoosesTheLanguage) {
    struct Case {
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        const char* cancel;
    };
    const std::string de = TestLocales::LocaleOf("de"), fr = TestLocales::LocaleOf("fr");
    const Case cases[] = {
        {nullptr, nullptr, nullptr, de.c_str(), "Abbrechen"},
        {nullptr, nullptr, fr.c_str(), de.c_str(), "Annuler"},
        {nullptr, de.c_str(), fr.c_str(), nullptr, "Abbrechen"},
        {"he", nullptr, nullptr, de.c_str(), "ביטול"},
        {"it:es", nullptr, nullptr, de.c_str(), "Cancelar"},
        {nullptr, nullptr, nullptr, "it_IT.UTF-8", "Cancel"},  // no such locale made
        {nullptr, nullptr, nullptr, "C.UTF-8", "Cancel"},
        {nullptr, nullptr, nullptr, nullptr, "Cancel"},
        {"fr", nullptr, nullptr, "C", "Cancel"},  // LANGUAGE counts only beside a real locale
    };
    for (const Case& c : cases) {
        ScopedEnvVar language("LANGUAGE", c.language ? std::optional<std::string>(c.language) : std::nullopt);
        ScopedEnvVar all("LC_ALL", c.all ? std::optional<std::string>(c.all) : std::nullopt);
        ScopedEnvVar messages("LC_MESSAGES", c.messages ? std::optional<std::string>(c.messages) : std::nullopt);
        ScopedEnvVar lang("LANG", c.lang ? std::optional<std::string>(c.lang) : std::nullopt);
        TestLocales::FromEnvironment();
        EXPECT_STREQ(TextDomain::Library("Cancel"), c.cancel)
            << "LANGUAGE=" << (c.language ? c.language : "-") << " LC_ALL=" << (c.all ? c.all : "-")
            << " LC_MESSAGES=" << (c.messages ? c.messages : "-") << " LANG=" << (c.lang ? c.lang : "-");
    }
}

// Both domains are found (uninstalled, from the build tree) and give each language its own
// words; texts nobody translates come back as they are, the empty one too.
TEST_F(TranslationTest, BothDomainsTranslateInEveryLanguage) {
    struct Expected {
        std::string language, ok, yes, reset, up;
    };
    const Expected expected[] = {
        {"de", "OK", "&Ja", "Zurücksetzen", "Nach oben"},
        {"fr", "OK", "&Oui", "Réinitialiser", "Monter"},
        {"es", "Aceptar", "&Sí", "Restablecer", "Subir"},
        {"ar", "موافق", "&نعم", "إعادة تعيين", "نقل لأعلى"},
        {"he", "אישור", "&כן", "איפוס", "הזז למעלה"},
    };
    EXPECT_FALSE(TextDomain::Folder(TextDomain::kLibrary).empty());
    for (const Expected& e : expected) {
        ScopedEnvVar lang("LANG", TestLocales::LocaleOf(e.language));
        ScopedEnvVar language("LANGUAGE", std::nullopt);
        ASSERT_TRUE(TestLocales::FromEnvironment()) << e.language;
        EXPECT_EQ(TextDomain::Library("OK"), e.ok) << e.language;
        EXPECT_EQ(TextDomain::Library("&Yes"), e.yes) << e.language;
        EXPECT_EQ(App::Tr("Reset"), e.reset) << e.language;
        EXPECT_EQ(App::Tr("Up"), e.up) << e.language;
        EXPECT_STREQ(App::Tr("no such text"), "no such text");
        EXPECT_STREQ(TextDomain::Library(""), "");
        EXPECT_EQ(TextDomain::Library(nullptr), nullptr);
    }
}

// The demo's dialogs are built from their templates in the language: the main dialog, its
// popup menu's "Item's state" dialog, and every text in them whole, the controls that grew
// for it clear of each other and inside their dialog.
TEST_F(TranslationTest, NoTextOfTheDemosDialogsIsCut) {
    for (const std::string& language : kLanguages) {
        ScopedEnvVar lang("LANG", TestLocales::LocaleOf(language));
        ScopedEnvVar noLanguage("LANGUAGE", std::nullopt);
        ASSERT_TRUE(TestLocales::FromEnvironment()) << language;
        std::vector<std::string> mainCut, stateCut, mainCrowded, stateCrowded;
        std::string border, cancel, caption;
        Run(Join({{[&] {
                       mainCut = CutTexts(MainDialog()->GetSafeHwnd());
                       mainCrowded = Crowded(MainDialog()->GetSafeHwnd());
                       border = MainDialog()->GetDlgItem(demo_ids::kShowBorder)->GetWindowTextString();
                   }},
                  ChooseFromMenu(2),
                  {WaitUntil([] { return OpenManageDialog() != nullptr; }),
                   [&] {
                       ManageDialog* d = OpenManageDialog();
                       stateCut = CutTexts(d->GetSafeHwnd());
                       stateCrowded = Crowded(d->GetSafeHwnd());
                       cancel = d->GetDlgItem(IDCANCEL)->GetWindowTextString();
                       caption = d->GetWindowTextString();
                       screen->Key(VK_ESCAPE);
                   }}}));
        EXPECT_EQ(mainCut, std::vector<std::string>{}) << language << ": the main dialog";
        EXPECT_EQ(stateCut, std::vector<std::string>{}) << language << ": Item's state";
        EXPECT_EQ(mainCrowded, std::vector<std::string>{}) << language << ": the main dialog";
        EXPECT_EQ(stateCrowded, std::vector<std::string>{}) << language << ": Item's state";
        EXPECT_EQ(border, App::Tr("Show border")) << language;
        EXPECT_NE(border, "Show border") << language;
        EXPECT_EQ(cancel, App::Tr("Cancel")) << language;
        EXPECT_EQ(caption, App::Tr("Item's state")) << language;
    }
}

// The pane's items carry their translated texts, and the demo still knows them by those:
// Calendar refuses the selection and Tasks tells of it, in German.
TEST_F(TranslationTest, TheItemsAnswerUnderTheirTranslatedTexts) {
    ScopedEnvVar lang("LANG", TestLocales::LocaleOf("de"));
    ScopedEnvVar noLanguage("LANGUAGE", std::nullopt);
    ASSERT_TRUE(TestLocales::FromEnvironment());
    std::string selected;
    Run({[this] { ClickItem("Kalender"); }, [this] { screen->Key(VK_RETURN); },
         [this] { ClickItem("Aufgaben"); }, [this] { screen->Key(VK_RETURN); },
         [&] { selected = SelectedText(); }});
    EXPECT_EQ(selected, "Aufgaben");
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                  "PelmoraTabCtrl::Ability: Dieses Element kann nicht ausgewählt werden.",
                                  "PelmoraTabCtrl::Notify: Ausgewähltes Element: „Aufgaben“"}));
}

// A message box of every kind shows its buttons and text whole in every language, with the
// buttons in the language of the library's catalog.
TEST_F(TranslationTest, NoTextOfAMessageBoxIsCut) {
    const UINT types[] = {MB_OK, MB_OKCANCEL, MB_ABORTRETRYIGNORE, MB_YESNOCANCEL, MB_YESNO, MB_RETRYCANCEL};
    std::vector<std::string> cut;
    std::vector<std::string> buttons;
    const int observer = MessageBoxLog::AddObserver([&](const MessageBoxLog::Record&) -> std::optional<int> {
        HWND box = ::GetActiveWindow();
        for (const std::string& c : CutTexts(box)) cut.push_back(c);
        for (HWND b = ::GetWindow(box, GW_CHILD); b; b = ::GetWindow(b, GW_HWNDNEXT))
            if (::GetDlgCtrlID(b) == IDCANCEL) buttons.push_back(CWnd::FromHandle(b)->GetWindowTextString());
        return IDOK;
    });
    for (const std::string& language : kLanguages) {
        ScopedEnvVar lang("LANG", TestLocales::LocaleOf(language));
        ScopedEnvVar noLanguage("LANGUAGE", std::nullopt);
        ASSERT_TRUE(TestLocales::FromEnvironment()) << language;
        App::UseTextDomain();
        for (UINT type : types) {
            cut.clear();
            MessageBoxDialog::Show(nullptr, App::Tr("You can not select this item."), nullptr, type);
            EXPECT_EQ(cut, std::vector<std::string>{}) << language << ", type " << type;
        }
    }
    MessageBoxLog::RemoveObserver(observer);
    // Three kinds have a Cancel button, in each of the five languages.
    ASSERT_EQ(buttons.size(), 3u * kLanguages.size());
    EXPECT_EQ(buttons.front(), "Abbrechen");
    EXPECT_EQ(buttons.back(), "ביטול");
}

}  // namespace
