// The demonstration's pane collapsing and expanding as a user does it, with clicks on the
// chevron: the pane keeps its right edge, the options stay where they are, the screen is the
// same pixels again after expanding, and the next start comes back collapsed.

#include "tests/demo/DemoHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class CollapseDemoTest : public DemoTest {
protected:
    static RECT ScreenRect(HWND hwnd) {
        RECT r{};
        ::GetWindowRect(hwnd, &r);
        return r;
    }
    static std::vector<RECT> OptionRects() {
        std::vector<RECT> out;
        for (int id = demo_ids::kStyle1; id <= demo_ids::kStyle5; ++id)
            if (CWnd* c = MainDialog()->GetDlgItem(id)) out.push_back(ScreenRect(c->GetSafeHwnd()));
        return out;
    }
    static POINT ChevronPoint() {
        const RECT& r = Ctrl().GetCollapseButtonRect();
        return OnScreen(Ctrl().GetSafeHwnd(), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    std::string Shot(const std::string& name) {
        const std::string path = profile / name;
        EXPECT_TRUE(screen->SaveScreenshot(path));
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(CollapseDemoTest, CollapsesAtItsRightEdgeAndExpandsToTheSamePixels) {
    RECT pane{};
    std::vector<RECT> options;
    std::string before;
    Run({
        // A press on the pane gives the keyboard to the selected list, as the chevron's does.
        [&] { screen->Click(CaptionPoint()); },
        [&] {
            pane = ScreenRect(Ctrl().GetSafeHwnd());
            options = OptionRects();
            before = Shot("before.png");
            ASSERT_TRUE(Ctrl().GetCollapsible());
            screen->Click(ChevronPoint());
        },
        [&] {
            ASSERT_TRUE(Ctrl().IsCollapsed());
            const RECT bar = ScreenRect(Ctrl().GetSafeHwnd());
            EXPECT_EQ(bar.right, pane.right);
            EXPECT_EQ(bar.top, pane.top);
            EXPECT_EQ(bar.bottom, pane.bottom);
            EXPECT_EQ(bar.right - bar.left, Ctrl().GetCollapsedWidth());
            EXPECT_EQ(OptionRects(), options);
            // The flyout shows the selected list beside the bar, toward the options.
            screen->Click(ItemPoint("Mail"));
        },
        [&] {
            ASSERT_TRUE(Ctrl().IsFlyoutOpen());
            const RECT flyout = ScreenRect(Ctrl().GetFlyoutWindow());
            EXPECT_EQ(flyout.right, ScreenRect(Ctrl().GetSafeHwnd()).left);
            EXPECT_EQ(flyout.right - flyout.left, pane.right - pane.left);
            EXPECT_EQ(::GetParent(ItemNamed("Mail")->wnd), Ctrl().GetFlyoutWindow());
            screen->Key(VK_ESCAPE);
        },
        [&] {
            EXPECT_FALSE(Ctrl().IsFlyoutOpen());
            screen->Click(ChevronPoint());
        },
        [&] {
            ASSERT_FALSE(Ctrl().IsCollapsed());
            EXPECT_EQ(ScreenRect(Ctrl().GetSafeHwnd()), pane);
            screen->MoveMouse(CaptionPoint());
            screen->Click(CaptionPoint());
        },
        [&] { EXPECT_EQ(Shot("after.png"), before) << "the expanded screen differs from before"; },
    });
}

TEST_F(CollapseDemoTest, TheNextStartComesBackCollapsed) {
    RECT pane{};
    Run({
        [&] {
            pane = ScreenRect(Ctrl().GetSafeHwnd());
            screen->Click(ChevronPoint());
        },
        [&] { ASSERT_TRUE(Ctrl().IsCollapsed()); },
    });
    Run({
        [&] {
            EXPECT_TRUE(Ctrl().IsCollapsed());
            const RECT bar = ScreenRect(Ctrl().GetSafeHwnd());
            EXPECT_EQ(bar.right, pane.right);
            EXPECT_EQ(bar.right - bar.left, Ctrl().GetCollapsedWidth());
            // Expanding gives the width the pane has in the dialog.
            screen->Click(ChevronPoint());
        },
        [&] {
            EXPECT_FALSE(Ctrl().IsCollapsed());
            EXPECT_EQ(ScreenRect(Ctrl().GetSafeHwnd()), pane);
        },
    });
}

} // namespace
