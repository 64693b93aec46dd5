/*
 * Loads, changes and tracks popup menus, using keys and mouse events fed to the window system.
 * TrackPopupMenu runs a loop of its own until the menu closes, so input is either queued before
 * the call or produced from inside the loop by a message posted to the host. The chosen command is
 * posted to the host, which means that a Pump is needed before host.commands can be compared.
 * Where a case leaves the menu open on purpose, its input must also close it, or the call would
 * not return.
 */
#include "platform/widgets/CMenu.h"

#include "platform/res/ResourceStore.h"
#include "platform/widgets/PopupMenuWindow.h"
#include "WidgetFixture.h"

#include <cstring>
#include <vector>

namespace {

// The outer popup is a wrapper: the top menu has this one entry, and the three commands sit in its
// submenu.
constexpr const char* kMenu = R"(menu
popup "DUMMY"
    item 401 "Show more"
    item 402 "Show less"
    item 403 "Item's state..."
end
)";

class MenuTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        entries_[0] = ResourceEntry{400, "MENU", reinterpret_cast<const BYTE*>(kMenu), std::strlen(kMenu)};
        registration_ = std::make_unique<ResourceRegistration>(entries_);
        ASSERT_TRUE(menu.LoadMenu(400));
        // The submenu belongs to menu, so this pointer must not be used once menu has been
        // destroyed.
        popup = menu.GetSubMenu(0);
        ASSERT_NE(popup, nullptr);
    }
    void TearDown() override {
        // A test may have destroyed the menu already; a second call just returns FALSE.
        menu.DestroyMenu();
        WidgetFixture::TearDown();
        registration_.reset();
    }
    // Feeds a press and a release of one key. Called before tracking starts, the keys wait in the
    // queue until the menu's loop takes them.
    static void Queue(UINT vk) {
        WindowSystem::Instance().KeyChanged(vk, true, false);
        WindowSystem::Instance().KeyChanged(vk, false, false);
    }
    std::vector<int> CommandIds() const {
        std::vector<int> ids;
        for (const auto& c : host.commands) ids.push_back(c.id);
        return ids;
    }
    ResourceEntry entries_[1];
    std::unique_ptr<ResourceRegistration> registration_;
    CMenu menu;
    CMenu* popup = nullptr;
};

TEST_F(MenuTest, LoadsFromTheResourceStoreAndGreysByCommand) {
    EXPECT_EQ(menu.GetMenuItemCount(), 1);
    ASSERT_EQ(popup->GetMenuItemCount(), 3);
    EXPECT_EQ(popup->GetMenuItemID(0), 401u);
    EXPECT_EQ(popup->GetMenuItemID(2), 403u);
    char text[32];
    // The result counts the characters without the terminator: "Item's state..." has 15.
    EXPECT_EQ(popup->GetMenuString(403, text, sizeof text, MF_BYCOMMAND), 15);
    EXPECT_STREQ(text, "Item's state...");
    // EnableMenuItem returns the state before the change, hence enabled the first time and greyed
    // the second.
    EXPECT_EQ(popup->EnableMenuItem(402, MF_GRAYED), static_cast<UINT>(MF_ENABLED));
    EXPECT_EQ(popup->EnableMenuItem(402, MF_GRAYED), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(popup->GetMenuState(402, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    // Greying by command reaches into popups from the top menu too.
    EXPECT_EQ(menu.EnableMenuItem(401, MF_GRAYED), static_cast<UINT>(MF_ENABLED));
    EXPECT_EQ(popup->GetMenuState(401, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    // An unknown command gives -1, seen here as an unsigned value.
    EXPECT_EQ(popup->EnableMenuItem(999, MF_GRAYED), 0xFFFFFFFFu);
    // 401 is a command inside the menu, while the registered resource is 400.
    EXPECT_FALSE(CMenu().LoadMenu(401));  // no such menu
}

TEST_F(MenuTest, DestroyedMenusFailQuietly) {
    // The raw handles are saved first, to be tried again after the menu object has let go of them.
    HMENU top = menu.GetSafeHmenu();
    HMENU sub = popup->GetSafeHmenu();
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(::IsMenu(top));
    EXPECT_FALSE(::IsMenu(sub));  // its popups go with it
    EXPECT_EQ(::EnableMenuItem(sub, 401, MF_GRAYED), 0xFFFFFFFFu);
    EXPECT_EQ(::GetMenuItemCount(sub), -1);
    // Has to fail at once: no input is queued here that could end a tracking loop.
    EXPECT_FALSE(::TrackPopupMenu(sub, 0, 10, 10, 0, host.GetSafeHwnd(), nullptr));
    EXPECT_FALSE(menu.DestroyMenu());
}

TEST_F(MenuTest, TrackingChoosesOrDismisses) {
    popup->EnableMenuItem(402, MF_GRAYED);
    struct Case {
        const char* what;
        std::vector<UINT> keys;
        std::vector<int> commands;
    };
    // No entry is highlighted at first, so Down lands on 401 and Up wraps to 403. The highlight
    // also stops on the greyed 402, which is why 403 takes three Downs. Enter does nothing on 402,
    // so that case needs Escape to end the loop.
    const Case cases[] = {
        {"Escape dismisses", {VK_ESCAPE}, {}},
        {"Down and Enter choose the first command", {VK_DOWN, VK_RETURN}, {401}},
        {"Up wraps to the last command", {VK_UP, VK_RETURN}, {403}},
        {"a greyed command does nothing; the menu stays", {VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE}, {}},
        {"past the greyed one", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {403}},
    };
    for (const Case& c : cases) {
        host.commands.clear();
        for (UINT vk : c.keys) Queue(vk);
        popup->TrackPopupMenu(TPM_LEFTALIGN, 200, 200, &host);
        EXPECT_EQ(PopupMenuWindow::Current(), nullptr) << c.what;
        EXPECT_TRUE(host.commands.empty()) << c.what << ": the command is posted, not sent";
        Pump();
        EXPECT_EQ(CommandIds(), c.commands) << c.what;
    }
}

TEST_F(MenuTest, MouseChoosesHighlightsAndDismisses) {
    popup->EnableMenuItem(402, MF_GRAYED);
    // Each case acts from inside the menu's loop, where the window's place is known.
    struct Case {
        const char* what;
        int entry;                // -1: a point outside the menu
        std::vector<UINT> after;  // keys pressed after the click
        int expected;             // the command, 0 for none
    };
    const Case cases[] = {
        {"a click on a command chooses it", 0, {}, 401},
        {"a click outside dismisses", -1, {}, 0},
        // The greyed entry takes the highlight and the menu stays: Down then moves on
        // from it to the third command.
        {"a click on a greyed command keeps the menu", 1, {VK_DOWN, VK_RETURN}, 403},
    };
    for (const Case& c : cases) {
        host.commands.clear();
        // Runs when the menu's loop dispatches the WM_APP message posted below, at a time when the
        // popup window exists and has its final place.
        host.onApp = [&] {
            PopupMenuWindow* m = PopupMenuWindow::Current();
            ASSERT_NE(m, nullptr);
            RECT r{};
            m->GetWindowRect(&r);
            // Entries are at least 20 pixels high and start 4 pixels in.
            POINT p = c.entry < 0 ? POINT{r.left - 30, r.top - 30} : POINT{r.left + 40, r.top + 4 + 10 + 22 * c.entry};
            // Entry 0 is hit 14 pixels below the window's top and entry 1 at 36, which for 20
            // pixel entries lies in the range from 24 to 44.
            WindowSystem::Instance().MouseMoved(p);
            WindowSystem::Instance().MouseButtonChanged(MouseButton::Left, true, p);
            WindowSystem::Instance().MouseButtonChanged(MouseButton::Left, false, p);
            for (UINT vk : c.after) Queue(vk);
        };
        // Posted before tracking starts, so that it waits in the queue for the menu's loop.
        host.PostMessage(WM_APP);
        popup->TrackPopupMenu(0, 300, 200, &host);
        Pump();
        EXPECT_EQ(CommandIds(), c.expected ? std::vector<int>{c.expected} : std::vector<int>{}) << c.what;
        // The callback holds references to this round's locals, so it must not stay behind.
        host.onApp = nullptr;
    }
}

TEST_F(MenuTest, StaysOnTheScreen) {
    // A local rectangle that hides the fixture's screen member in this test.
    const RECT screen = StandardControls::ScreenRect();
    struct Case {
        POINT at;
    };
    // Near the right and bottom edges the menu has to move back to fit; the last point is off the
    // screen at the top left.
    const Case cases[] = {{{screen.right - 2, screen.bottom - 2}}, {{screen.right - 2, 10}}, {{10, screen.bottom - 2}}, {{-50, -50}}};
    for (const Case& c : cases) {
        RECT seen{};
        host.onApp = [&] {
            if (PopupMenuWindow* m = PopupMenuWindow::Current()) m->GetWindowRect(&seen);
            // Ends the loop once the place has been noted; without it TrackPopupMenu would keep
            // waiting.
            Queue(VK_ESCAPE);
        };
        host.PostMessage(WM_APP);
        popup->TrackPopupMenu(0, c.at.x, c.at.y, &host);
        // An empty rectangle would mean that the callback found no menu, and the bounds below
        // would prove nothing.
        EXPECT_FALSE(IsRectEmpty(&seen));
        EXPECT_GE(seen.left, screen.left);
        EXPECT_GE(seen.top, screen.top);
        EXPECT_LE(seen.right, screen.right);
        EXPECT_LE(seen.bottom, screen.bottom);
    }
}

TEST_F(MenuTest, NestedPopupsOpenBesideTheirEntry) {
    CMenu top;
    ASSERT_TRUE(top.CreatePopupMenu());
    CMenu more;
    ASSERT_TRUE(more.CreatePopupMenu());
    more.AppendMenu(MF_STRING, 601, "Deep one");
    more.AppendMenu(MF_STRING, 602, "Deep two");
    top.AppendMenu(MF_STRING, 501, "First");
    // Detach gives up the handle, so that the local object does not destroy a menu that the other
    // one now owns.
    top.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(more.Detach()), "More");  // owned by `top` now
    struct Case {
        const char* what;
        std::vector<UINT> keys;
        std::vector<int> commands;
    };
    // Two Downs reach "More". A popup opens with its first entry highlighted, so Enter gives 601
    // and one Down before it gives 602. After Left the highlight is on "More" again, and Up leads
    // to 501. Escape closes one level at a time, so leaving takes two.
    const Case cases[] = {
        {"Right opens the popup at its first entry", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN}, {601}},
        {"Enter opens it too", {VK_DOWN, VK_DOWN, VK_RETURN, VK_DOWN, VK_RETURN}, {602}},
        {"Left closes it again", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN}, {501}},
        {"Escape closes only the inner one", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE}, {}},
    };
    for (const Case& c : cases) {
        host.commands.clear();
        for (UINT vk : c.keys) Queue(vk);
        top.TrackPopupMenu(0, 200, 200, &host);
        Pump();
        EXPECT_EQ(CommandIds(), c.commands) << c.what;
        EXPECT_EQ(PopupMenuWindow::Current(), nullptr) << c.what;
    }
    // By mouse: hovering the entry opens the popup to its right; a click there chooses.
    host.commands.clear();
    RECT inner{}, outer{};
    host.onApp = [&] {
        PopupMenuWindow* m = PopupMenuWindow::Current();
        ASSERT_NE(m, nullptr);
        m->GetWindowRect(&outer);
        // The extra 22 pixels aim at the second entry, "More".
        WindowSystem::Instance().MouseMoved(POINT{outer.left + 40, outer.top + 4 + 10 + 22});
    };
    host.PostMessage(WM_APP);
    // Once the hover has been handled the loop waits: the child is open then.
    screen->SetIdleHandler([&] {
        PopupMenuWindow* child = PopupMenuWindow::Current();
        // Does nothing until the callback above has filled in the outer rectangle, as there is no
        // hover to follow before that.
        if (!child || child->GetSafeHwnd() == nullptr || IsRectEmpty(&outer)) return;
        child->GetWindowRect(&inner);
        screen->Click(POINT{inner.left + 40, inner.top + 4 + 10 + 22});  // "Deep two"
    });
    top.TrackPopupMenu(0, 200, 200, &host);
    // Removed before Pump, so that the handler does not run again outside the tracking loop.
    screen->SetIdleHandler(nullptr);
    Pump();
    EXPECT_EQ(CommandIds(), std::vector<int>{602});
    // The child opens at the right edge of its parent, with up to 4 pixels of overlap allowed.
    EXPECT_GE(inner.left, outer.right - 4);
    host.onApp = nullptr;
}

}  // namespace
