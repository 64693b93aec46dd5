// The main dialog end to end: the program's own start-up on a headless screen, driven
// by injected mouse and keyboard input.

#include "tests/demo/DemoHarness.h"

#include "styles/PelmoraTabCtrlCustom1.h"
#include "styles/PelmoraTabCtrlCustom2.h"
#include "styles/PelmoraTabCtrlCustom3.h"
#include "styles/PelmoraTabCtrlCustom4.h"
#include "styles/PelmoraTabCtrlCustom5.h"

#include "platform/core/AppearanceChange.h"
#include "platform/gfx/SysColors.h"
#include "platform/gfx/ThemePalette.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <typeinfo>

namespace {

using namespace demo_ids;
using Lines = std::vector<std::string>;

// Which of the five styles draws the control; all three faces must be the same object.
int InstalledStyle(PelmoraTabCtrl& c) {
    auto* draw = dynamic_cast<PelmoraTabCtrlCustom1*>(c.GetDraw());
    if (!draw || dynamic_cast<PelmoraTabCtrlCustom1*>(c.GetRecalc()) != draw ||
        dynamic_cast<PelmoraTabCtrlCustom1*>(c.GetToolTip()) != draw)
        return 0;
    const std::type_info& t = typeid(*draw);
    if (t == typeid(PelmoraTabCtrlCustom1)) return 1;
    if (t == typeid(PelmoraTabCtrlCustom2)) return 2;
    if (t == typeid(PelmoraTabCtrlCustom3)) return 3;
    if (t == typeid(PelmoraTabCtrlCustom4)) return 4;
    if (t == typeid(PelmoraTabCtrlCustom5)) return 5;
    return 0;
}

Lines Arrangement(PelmoraTabCtrl& c) {
    Lines out;
    for (int i = 0; i < c.GetItemCount(); ++i) {
        PelmoraTabCtrl::Item* item = c.GetItem(static_cast<unsigned>(i));
        out.push_back(c.GetItemText(item) + (item->visible ? "" : " hidden") +
                      (item->inButtonBar ? " button" : " stripe") + (item->disabled ? " disabled" : ""));
    }
    return out;
}

const Lines kFirstRun = {"Mail stripe",         "Calendar stripe",  "Contacts stripe disabled",
                         "Tasks stripe",        "Business Affairs stripe", "Notes stripe",
                         "Folder List button",  "Shortcuts button"};

// Everything an option control sets, as text, so one comparison shows all of it.
std::string Options(PelmoraTabCtrl& c) {
    return "style " + std::to_string(InstalledStyle(c)) + (c.GetShowCaption() ? " caption" : " nocaption") +
           (c.GetCaptionAlign() == PelmoraTabCtrl::CaptionAlignTop ? " top" : " bottom") + " layout " +
           std::to_string(c.GetLayout()) +
           (c.GetButtonsAlign() == PelmoraTabCtrl::ButtonsAlignRight ? " right" : " left") +
           (c.GetShowBorder() ? " border" : "") + (c.GetActiveSplitter() ? " splitter" : "") +
           (c.GetShowButtonText() ? " text" : "") + (c.GetShowButtonSeparators() ? " separators" : "") +
           (c.GetShowMenuButton() ? " menu" : "") + (c.GetHideEmptyButtonBar() ? " hideempty" : "");
}
const std::string kDefaultOptions = "style 2 caption top layout 0 right border splitter text separators menu hideempty";

// The six check boxes and the word of Options() each one stands for.
const std::pair<int, const char*> kCheckBoxes[] = {
    {kShowBorder, "border"},         {kActiveSplitter, "splitter"}, {kShowButtonText, "text"},
    {kShowButtonSeparators, "separators"}, {kShowMenuButton, "menu"},     {kHideEmptyButtonBar, "hideempty"},
};

bool HasWord(const std::string& text, const std::string& word) {
    return (" " + text + " ").find(" " + word + " ") != std::string::npos;
}

class MainDialogTest : public DemoTest {};

TEST_F(MainDialogTest, FirstRunShowsEightItemsWithMailSelected) {
    Run({[&] {
        PelmoraTabCtrl& c = Ctrl();
        EXPECT_EQ(Arrangement(c), kFirstRun);
        EXPECT_EQ(SelectedText(), "Mail");
        EXPECT_EQ(c.GetStripeCount(), 6);
        EXPECT_EQ(c.GetButtonCount(), 2);
        EXPECT_EQ(Options(c), kDefaultOptions);

        // Mail's list view holds the three rows, newest on top, and is the one shown.
        const CListCtrl& mail = MainDialog()->GetList(0);
        ASSERT_EQ(mail.GetItemCount(), 3);
        EXPECT_EQ(mail.GetItemText(0, 0), "33333333333");
        EXPECT_EQ(mail.GetItemText(1, 0), "22222222222");
        EXPECT_EQ(mail.GetItemText(2, 0), "11111111111");
        EXPECT_TRUE(mail.IsWindowVisible());
        for (int i = 1; i < kItemCount; ++i) {
            EXPECT_FALSE(MainDialog()->GetList(i).IsWindowVisible()) << i;
            EXPECT_EQ(MainDialog()->GetList(i).GetItemCount(), 0) << i;
            EXPECT_EQ(MainDialog()->GetList(i).GetDlgCtrlID(), kFirstListId + i);
        }
        EXPECT_EQ(ItemNamed("Business Affairs")->image, -1);
        EXPECT_EQ(ItemNamed("Business Affairs")->imageSmall, -1);

        // The option controls mirror the control: 318 checked but disabled while the
        // menu button is shown; the placeholder is hidden.
        for (int id : {kStyle2, kCaptionTop, kLayout0, kAlignRight, kShowBorder, kActiveSplitter,
                       kShowButtonText, kShowButtonSeparators, kShowMenuButton, kHideEmptyButtonBar})
            EXPECT_TRUE(Checked(id)) << id;
        for (int id : {kStyle1, kStyle3, kStyle4, kCaptionHidden, kCaptionBottom, kLayout1, kLayout2,
                       kLayout3, kAlignLeft})
            EXPECT_FALSE(Checked(id)) << id;
        EXPECT_FALSE(Enabled(kHideEmptyButtonBar));
        EXPECT_FALSE(MainDialog()->GetDlgItem(kPlaceholder)->IsWindowVisible());
        EXPECT_TRUE(c.IsWindowVisible());
        EXPECT_EQ(c.GetDlgCtrlID(), kTabCtrl);
        screen->SaveScreenshot(profile / "first-run.png");
    }});
}

TEST_F(MainDialogTest, ClicksOnItemsAskAndTellAsTheOwnerDecides) {
    struct Case {
        const char* item;
        Lines messages;     // caption: text of every box shown
        const char* selectedAfter;
    };
    const Case cases[] = {
        {"Calendar", {"PelmoraTabCtrl::Ability: You can not select this item."}, "Mail"},
        {"Contacts", {}, "Mail"},
        {"Tasks", {"PelmoraTabCtrl::Notify: You selected item: \"Tasks\""}, "Tasks"},
        {"Notes", {"PelmoraTabCtrl::Notify: You selected item: \"Notes\""}, "Notes"},
        {"Business Affairs", {}, "Business Affairs"},
        {"Shortcuts", {}, "Shortcuts"}, // a button
        {"Mail", {}, "Mail"},           // already selected: neither asked nor told
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        MessageBoxLog::Clear();
        bool boxSeen = false;
        const std::string item = c.item;
        Run({
            [&] { ClickItem(item); },
            [&] {
                // A box, if any, is open now with its owner disabled: answer it with Enter.
                if (!MessageBoxLog::Records().empty() && MessageBoxLog::Records().back().answer == 0) {
                    boxSeen = true;
                    EXPECT_EQ(MessageBoxLog::Records().back().owner, MainDialog()->GetSafeHwnd());
                    EXPECT_EQ(MessageBoxLog::Records().back().type, MB_OK);
                    screen->Key(VK_RETURN);
                }
            },
            [&] {
                EXPECT_EQ(MessageTexts(), c.messages);
                EXPECT_EQ(SelectedText(), c.selectedAfter);
                // The selected item's window is the one shown in the windows area.
                EXPECT_TRUE(::IsWindowVisible(Ctrl().GetSelected()->wnd));
            },
        });
        EXPECT_EQ(boxSeen, !c.messages.empty());
        // A fresh profile each time, so the next case starts as a first run.
        std::filesystem::remove_all(profile.Path());
        std::filesystem::create_directories(profile.Path());
    }
}

// The popup menu opens at a right click anywhere but the splitter and at the menu
// button; its greying follows the distribution at that moment. A greyed command can be
// highlighted but not chosen: Enter on it leaves the menu open.
TEST_F(MainDialogTest, PopupMenuGreysWhatCannotBeDone) {
    auto pick = [&](int index) {
        ASSERT_NE(PopupMenuWindow::Current(), nullptr) << "no popup menu";
        for (int i = 0; i <= index; ++i)
            screen->Key(VK_DOWN);
        screen->Key(VK_RETURN);
    };
    auto stillOpen = [&](bool open) {
        EXPECT_EQ(PopupMenuWindow::Current() != nullptr, open);
        if (open)
            screen->Key(VK_ESCAPE);
    };
    Run({
        // Every visible item a button: "Show less" is greyed.
        [&] {
            for (int i = 0; i < 6; ++i)
                Ctrl().ShowLess();
            Ctrl().Update();
            EXPECT_EQ(Ctrl().GetStripeCount(), 0);
        },
        [&] {
            // The menu button's click opens the menu at the button's top-right corner.
            const RECT& b = Ctrl().GetMenuButtonRect();
            screen->Click(OnScreen(Ctrl().GetSafeHwnd(), POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2}));
        },
        [&] {
            ASSERT_NE(PopupMenuWindow::Current(), nullptr);
            RECT menu{};
            ::GetWindowRect(PopupMenuWindow::Current()->GetSafeHwnd(), &menu);
            const RECT& b = Ctrl().GetMenuButtonRect();
            const POINT corner = OnScreen(Ctrl().GetSafeHwnd(), POINT{b.right, b.top});
            EXPECT_EQ(menu.left, corner.x);
            EXPECT_EQ(menu.top, corner.y);
            pick(1);
        },
        [&] { stillOpen(true); },
        // "Show more" is not greyed: it moves one button back into the stripes.
        [&] { ClickItem("Mail", MouseButton::Right); },
        [&] { pick(0); },
        [&] {
            stillOpen(false);
            EXPECT_EQ(Ctrl().GetStripeCount(), 1);
            // Now every visible item a stripe: "Show more" is greyed.
            for (int i = 0; i < 8; ++i)
                Ctrl().ShowMore();
            Ctrl().Update();
            EXPECT_EQ(Ctrl().GetButtonCount(), 0);
        },
        [&] { ClickItem("Notes", MouseButton::Right); },
        [&] { pick(0); },
        [&] { stillOpen(true); },
        // "Show less" works again, computed afresh as the menu opens.
        [&] { ClickItem("Notes", MouseButton::Right); },
        [&] { pick(1); },
        [&] {
            stillOpen(false);
            EXPECT_EQ(Ctrl().GetButtonCount(), 1);
        },
    });
    EXPECT_TRUE(MessageBoxLog::Records().empty());
}

TEST_F(MainDialogTest, ShowMoreAndShowLessFromTheMenu) {
    Run(Join({
        ChooseFromMenu(0), // "Show more": Folder List becomes a stripe
        {[&] {
            EXPECT_EQ(Ctrl().GetStripeCount(), 7);
            EXPECT_FALSE(ItemNamed("Folder List")->inButtonBar);
        }},
        ChooseFromMenu(1), // "Show less"
        ChooseFromMenu(1),
        {[&] {
            EXPECT_EQ(Ctrl().GetStripeCount(), 5);
            EXPECT_TRUE(ItemNamed("Notes")->inButtonBar);
            EXPECT_TRUE(ItemNamed("Folder List")->inButtonBar);
        }},
    }));
}

TEST_F(MainDialogTest, EveryOptionControlChangesItsOption) {
    struct Case {
        int id;
        std::string options; // after the click
    };
    // One after the other in one run; each line is the state after its click.
    const Case cases[] = {
        {kStyle1, "style 1 caption top layout 0 right border splitter text separators menu hideempty"},
        {kStyle3, "style 3 caption top layout 0 right border splitter text separators menu hideempty"},
        {kStyle4, "style 4 caption top layout 0 right border splitter text separators menu hideempty"},
        {kStyle5, "style 5 caption top layout 0 right border splitter text separators menu hideempty"},
        {kStyle2, kDefaultOptions},
        {kCaptionHidden, "style 2 nocaption top layout 0 right border splitter text separators menu hideempty"},
        {kCaptionBottom, "style 2 caption bottom layout 0 right border splitter text separators menu hideempty"},
        {kCaptionTop, kDefaultOptions},
        {kLayout1, "style 2 caption top layout 1 right border splitter text separators menu hideempty"},
        {kLayout2, "style 2 caption top layout 2 right border splitter text separators menu hideempty"},
        {kLayout3, "style 2 caption top layout 3 right border splitter text separators menu hideempty"},
        {kLayout0, kDefaultOptions},
        {kAlignLeft, "style 2 caption top layout 0 left border splitter text separators menu hideempty"},
        {kAlignRight, kDefaultOptions},
        {kShowBorder, "style 2 caption top layout 0 right splitter text separators menu hideempty"},
        {kShowBorder, kDefaultOptions},
        {kActiveSplitter, "style 2 caption top layout 0 right border text separators menu hideempty"},
        {kActiveSplitter, kDefaultOptions},
        {kShowButtonText, "style 2 caption top layout 0 right border splitter separators menu hideempty"},
        {kShowButtonText, kDefaultOptions},
        {kShowButtonSeparators, "style 2 caption top layout 0 right border splitter text menu hideempty"},
        {kShowButtonSeparators, kDefaultOptions},
        // Disabled while the menu button shows: the click changes nothing.
        {kHideEmptyButtonBar, kDefaultOptions},
        {kShowMenuButton, "style 2 caption top layout 0 right border splitter text separators hideempty"},
        {kHideEmptyButtonBar, "style 2 caption top layout 0 right border splitter text separators"},
        {kHideEmptyButtonBar, "style 2 caption top layout 0 right border splitter text separators hideempty"},
        {kShowMenuButton, kDefaultOptions},
    };
    std::vector<Step> steps;
    for (const Case& c : cases) {
        steps.push_back([&] { ClickControl(c.id); });
        steps.push_back([&] {
            SCOPED_TRACE(c.id);
            EXPECT_EQ(Options(Ctrl()), c.options);
            // Every check box shows its option; a clicked radio button is the one checked.
            bool clickedABox = false;
            for (const auto& [box, word] : kCheckBoxes) {
                EXPECT_EQ(Checked(box), HasWord(c.options, word)) << word;
                clickedABox = clickedABox || box == c.id;
            }
            if (!clickedABox) {
                EXPECT_TRUE(Checked(c.id));
            }
            // 318 can be used exactly while the menu button is hidden.
            EXPECT_EQ(Enabled(kHideEmptyButtonBar), !Ctrl().GetShowMenuButton());
        });
    }
    Run(steps);
}

TEST_F(MainDialogTest, CaptionComesBackAtTheBottomAfterHidden) {
    Run({
        [&] { ClickControl(kCaptionHidden); },
        [&] {
            // No caption: the windows area starts where the caption was.
            EXPECT_FALSE(Ctrl().GetShowCaption());
            EXPECT_EQ(Ctrl().GetWindowsRect().top, Ctrl().GetCaptionRect().top);
            ClickControl(kCaptionBottom);
        },
        [&] {
            const RECT& caption = Ctrl().GetCaptionRect();
            const RECT& windows = Ctrl().GetWindowsRect();
            EXPECT_FALSE(IsRectEmpty(&caption));
            // Below everything else: the button bar ends where the caption begins.
            EXPECT_GT(caption.top, windows.top);
            EXPECT_EQ(caption.top, Ctrl().GetButtonBarRect().bottom);
            EXPECT_TRUE(Checked(kCaptionBottom));
            EXPECT_FALSE(Checked(kCaptionHidden));
        },
    });
}

// The control keeps the placeholder's top-left corner and keeps a margin of the
// placeholder's top offset to the right and bottom edges, at any size.
TEST_F(MainDialogTest, ResizingKeepsTheControlsEdgesAndMargins) {
    RECT first{};
    int margin = 0;
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        RECT ctrl{};
        Ctrl().GetWindowRect(&ctrl);
        MainDialog()->ScreenToClient(&ctrl);
        RECT client{};
        MainDialog()->GetClientRect(&client);
        EXPECT_EQ(ctrl.left, first.left);
        EXPECT_EQ(ctrl.top, first.top);
        EXPECT_EQ(client.right - ctrl.right, margin);
        EXPECT_EQ(client.bottom - ctrl.bottom, margin);
    };
    auto resize = [&](int dw, int dh) {
        RECT w{};
        MainDialog()->GetWindowRect(&w);
        MainDialog()->MoveWindow(w.left, w.top, w.right - w.left + dw, w.bottom - w.top + dh, TRUE);
    };
    Run({
        [&] {
            Ctrl().GetWindowRect(&first);
            MainDialog()->ScreenToClient(&first);
            RECT placeholder{};
            MainDialog()->GetDlgItem(kPlaceholder)->GetWindowRect(&placeholder);
            MainDialog()->ScreenToClient(&placeholder);
            EXPECT_EQ(first.left, placeholder.left);
            EXPECT_EQ(first.top, placeholder.top);
            margin = placeholder.top;
            EXPECT_GT(margin, 0);
            resize(120, 80);
        },
        [&] { check("larger"); resize(-200, -150); },
        [&] { check("smaller"); },
        [&] {
            // Smaller than the frame: the client area is empty, the control shrinks to nothing.
            RECT w{};
            MainDialog()->GetWindowRect(&w);
            MainDialog()->MoveWindow(w.left, w.top, 1, 1, TRUE);
        },
        [&] {
            RECT ctrl{};
            Ctrl().GetClientRect(&ctrl);
            EXPECT_EQ(ctrl.right - ctrl.left, 0);
            EXPECT_EQ(ctrl.bottom - ctrl.top, 0);
        },
    });
}

// The arrangement comes back on the next run; the options do not.
TEST_F(MainDialogTest, ArrangementSurvivesARestartOptionsDoNot) {
    Run(Join({
        ChooseFromMenu(0), // Show more
        {[&] { ClickItem("Business Affairs"); }, [&] { ClickControl(kStyle1); },
         [&] { ClickControl(kLayout2); }, [&] { ClickControl(kShowMenuButton); },
         [&] { EXPECT_EQ(SelectedText(), "Business Affairs"); }},
    }));
    const std::string file = profile.Path() + "/" + App::kRegistryKey;
    EXPECT_TRUE(std::filesystem::is_directory(file)) << file;

    Run({[&] {
        EXPECT_EQ(SelectedText(), "Business Affairs");
        EXPECT_EQ(Ctrl().GetStripeCount(), 7);
        EXPECT_EQ(Options(Ctrl()), kDefaultOptions);
        EXPECT_TRUE(Checked(kStyle2));
        EXPECT_FALSE(Checked(kStyle1));
        EXPECT_TRUE(Checked(kLayout0));
        EXPECT_TRUE(Checked(kShowMenuButton));
        EXPECT_TRUE(Checked(kHideEmptyButtonBar));
        EXPECT_FALSE(Enabled(kHideEmptyButtonBar));
        EXPECT_TRUE(::IsWindowVisible(ItemNamed("Business Affairs")->wnd));
    }});
}

} // namespace

namespace {

// The pixel of `r` (client points of `hwnd`) that contrasts most with `background`.
double MostContrast(HeadlessBackend& screen, HWND hwnd, const RECT& r, COLORREF background) {
    double most = 1.0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            most = std::max(most, ThemePalette::Contrast(screen.Pixel(hwnd, POINT{x, y}), background));
    return most;
}

TEST_F(MainDialogTest, TheDialogChangesSchemeWhileItRunsAndItsTextStaysReadable) {
    struct BackToLight {
        ~BackToLight() { ResetSysColors(); }
    } backToLight;
    struct Scheme {
        const char* name;
        Appearance appearance;
        double text;
    };
    const Scheme schemes[] = {
        {"dark", {ColorScheme::Dark, std::nullopt}, 4.5},
        {"high contrast", {ColorScheme::HighContrast, std::nullopt}, 7.0},
        {"dark with an accent", {ColorScheme::Dark, RGB(0xE0, 0x1B, 0x24)}, 4.5},
    };
    std::vector<Step> steps;
    std::vector<COLORREF> light;
    // The option column's first labels and boxes, every pixel, in light.
    steps.push_back([&] {
        const HWND hwnd = MainDialog()->GetSafeHwnd();
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x) light.push_back(screen->Pixel(hwnd, POINT{x, y}));
    });
    for (const Scheme& s : schemes) {
        steps.push_back([&] { AppearanceChange::Apply(s.appearance); });
        steps.push_back([&] {
            SCOPED_TRACE(s.name);
            const HWND hwnd = MainDialog()->GetSafeHwnd();
            const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
            EXPECT_EQ(screen->Pixel(hwnd, POINT{2, 2}), face);
            // Each option control's text on the dialog's face.
            for (int id : {kStyle1, kCaptionTop, kLayout0, kAlignLeft, kShowBorder, kShowButtonText}) {
                CWnd* control = MainDialog()->GetDlgItem(id);
                ASSERT_NE(control, nullptr);
                RECT r{};
                control->GetWindowRect(&r);
                MainDialog()->ScreenToClient(&r);
                // The text lies right of the box.
                const RECT text{r.left + 16, r.top, r.right, r.bottom};
                EXPECT_GE(MostContrast(*screen, hwnd, text, face), s.text) << id;
            }
            // The list view of the selected item: its rows' text on the list's background.
            const HWND list = Ctrl().GetSelected()->wnd;
            ASSERT_NE(list, nullptr);
            RECT lr{};
            ::GetClientRect(list, &lr);
            const COLORREF window = screen->Pixel(list, POINT{lr.right - 3, lr.bottom - 3});
            EXPECT_EQ(window, ::GetSysColor(COLOR_WINDOW));
            double most = 1.0;
            for (int y = 20; y < 70; ++y)
                for (int x = 2; x < 90; ++x)
                    most = std::max(most, ThemePalette::Contrast(screen->Pixel(list, POINT{x, y}), window));
            EXPECT_GE(most, s.text);
        });
    }
    steps.push_back([&] { AppearanceChange::Apply(Appearance{}); });
    steps.push_back([&] {
        const HWND hwnd = MainDialog()->GetSafeHwnd();
        std::size_t i = 0, differ = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x) differ += screen->Pixel(hwnd, POINT{x, y}) != light[i++] ? 1 : 0;
        EXPECT_EQ(differ, 0u) << "back in light the dialog is as it was";
    });
    Run(steps);
}

}  // namespace
