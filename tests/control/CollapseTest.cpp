// A collapsible pane on the headless window system: the narrow bar's layout in every layout,
// caption position and button alignment with several item sets, the way back to the very same
// expanded layout, clicks and keys on the bar, the owner's width, the saved flag and the edges
// (no items, nothing visible, a pane too short for a button, a drag in progress).

#include "tests/control/CtrlWindowHarness.h"
#include "tests/control/TestProfile.h"
#include "tests/support/AccessibleRecorder.h"

#include "platform/core/AccessibleNode.h"

#include "control/PelmoraTabCtrlCollapseDraw.h"
#include "control/PelmoraTabCtrlCollapseNotify.h"
#include "control/PelmoraTabCtrlFlyout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using ctrltest::CtrlWindowHarness;
using Ctrl = PelmoraTabCtrl;
using Hit = PelmoraTabCtrl::HitResult;

// The owner gives the pane the width it asks for, keeping its left edge, and logs it.
class ResizingOwner : public ctrltest::RecordingOwner, public PelmoraTabCtrlCollapseNotify {
public:
    void OnCollapsedChanged(Ctrl* ctrl, bool collapsed, int width) override {
        calls.push_back("OnCollapsedChanged " + std::to_string(collapsed) + " " + std::to_string(width));
        if (!resize) return;
        RECT r{};
        ::GetWindowRect(ctrl->GetSafeHwnd(), &r);
        ::MapWindowPoints(nullptr, ::GetParent(ctrl->GetSafeHwnd()), reinterpret_cast<POINT*>(&r), 2);
        ctrl->MoveWindow(r.left, r.top, width, r.bottom - r.top, TRUE);
    }
    bool resize = true;
};

RECT ClientOf(Ctrl& ctrl) {
    RECT r{};
    ctrl.GetClientRect(&r);
    return r;
}

bool Overlap(const RECT& a, const RECT& b) {
    RECT common;
    return ::IntersectRect(&common, &a, &b) != FALSE;
}

// The item set: 'S' stripe, 'B' button, 'D' a disabled stripe, 'd' a disabled button, lower
// 's'/'b' hidden. The control is `height` pixels tall.
struct ItemSet {
    const char* letters;
    int height;
};

const ItemSet kItemSets[] = {
    {"SSSSSSBB", 400}, // the demo's mix
    {"SsDbBd", 400},   // hidden and disabled among them
    {"", 400},         // no items
    {"ssbb", 400},     // nothing visible
    {"SSSSSSSSSSSSSSSSSSSSSSSS", 400}, // more than the bar holds
    {"SSSB", 60},      // room for the band at most
    {"SSB", 12},       // too short for even the collapse button
};

struct Snapshot {
    std::vector<RECT> items;
    RECT caption, windows, splitter, menu, stripes, bar, collapse;
    bool operator==(const Snapshot&) const = default;
};


Snapshot Take(Ctrl& c) {
    Snapshot s{{}, c.GetCaptionRect(), c.GetWindowsRect(), c.GetSplitterRect(), c.GetMenuButtonRect(),
               c.GetStripesRect(), c.GetButtonBarRect(), c.GetCollapseButtonRect()};
    for (int i = 0; i < c.GetItemCount(); ++i) s.items.push_back(c.GetItem(static_cast<unsigned>(i))->rect);
    return s;
}

void Arrange(CtrlWindowHarness& h, const ItemSet& set) {
    int stripes = 0;
    for (int i = 0; set.letters[i]; ++i) {
        const char c = set.letters[i];
        Ctrl::Item* item = h.Item(i);
        item->inButtonBar = c == 'B' || c == 'b' || c == 'd';
        item->visible = c != 's' && c != 'b';
        item->disabled = c == 'D' || c == 'd';
        if (item->visible && !item->inButtonBar) ++stripes;
    }
    h.ctrl.SetStripeCount(stripes);
    RECT r{};
    ::GetWindowRect(h.ctrl.GetSafeHwnd(), &r);
    ::MapWindowPoints(nullptr, h.parent.GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
    h.ctrl.MoveWindow(r.left, r.top, r.right - r.left, set.height, TRUE);
    h.ctrl.Update();
}

// Every layout, caption position (hidden included) and alignment, with every item set: the bar
// holds the collapse button, the band, the visible items in order and the menu button, none
// overlapping, nothing outside the client area; the rest overflows; expanding gives back
// exactly the layout the pane had, with the selected window where it was.
TEST(CollapsedBar, LaysOutEveryCombinationAndExpandsToTheSameLayout) {
    for (int layout = 0; layout < 4; ++layout) {
        for (int caption = 0; caption < 3; ++caption) {
            for (int align = 0; align < 2; ++align) {
                for (const ItemSet& set : kItemSets) {
                    const std::string letters = set.letters;
                    SCOPED_TRACE("layout " + std::to_string(layout) + " caption " + std::to_string(caption) + " align " +
                                 std::to_string(align) + " items '" + letters + "' height " + std::to_string(set.height));
                    CtrlWindowHarness h(static_cast<int>(letters.size()), 0);
                    ResizingOwner owner;
                    h.ctrl.SetNotify(&owner);
                    h.ctrl.SetAbility(&owner);
                    h.ctrl.SetLayout(static_cast<Ctrl::Layout>(layout));
                    h.ctrl.SetShowCaption(caption < 2);
                    h.ctrl.SetCaptionAlign(caption == 1 ? Ctrl::CaptionAlignBottom : Ctrl::CaptionAlignTop);
                    h.ctrl.SetButtonsAlign(static_cast<Ctrl::ButtonsAlign>(align));
                    h.ctrl.SetCollapsible(true);
                    Arrange(h, set);
                    const Snapshot expanded = Take(h.ctrl);
                    Ctrl::Item* const selected = h.ctrl.GetSelected();

                    ASSERT_TRUE(h.ctrl.SetCollapsed(true));
                    EXPECT_FALSE(h.ctrl.SetCollapsed(true));
                    EXPECT_EQ(owner.calls, std::vector<std::string>{"OnCollapsedChanged 1 30"});
                    const RECT client = ClientOf(h.ctrl);
                    EXPECT_EQ(client.right, 30);
                    EXPECT_EQ(h.ctrl.GetExpandedWidth(), 200);
                    const RECT inner{1, 1, 29, std::max(1, set.height - 1)};

                    // The column from top to bottom, and where the buttons start and end.
                    const RECT head = h.ctrl.GetCollapseButtonRect();
                    const RECT band = h.ctrl.GetBandRect();
                    const RECT menu = h.ctrl.GetMenuButtonRect();
                    std::vector<RECT> parts{head, band, menu};
                    const bool headBelow = caption == 1;
                    if (set.height >= 1 + 21 + 22 + 22 + 1) {
                        EXPECT_EQ(head.bottom - head.top, caption < 2 ? 21 : 22);
                        EXPECT_EQ(headBelow ? head.bottom : head.top, headBelow ? inner.bottom : inner.top);
                        EXPECT_EQ(menu.bottom - menu.top, 22);
                        EXPECT_GE(band.bottom - band.top, 22);
                    }
                    EXPECT_EQ(band.top, headBelow ? inner.top : head.bottom);
                    EXPECT_EQ(menu.bottom, headBelow ? head.top : inner.bottom);

                    std::vector<Ctrl::Item*> onBar, overflow;
                    LONG y = band.bottom;
                    for (int i = 0; i < h.ctrl.GetItemCount(); ++i) {
                        Ctrl::Item* item = h.Item(i);
                        EXPECT_FALSE(::IsWindowVisible(item->wnd)) << "item " << i << "'s window shows";
                        if (!item->visible) {
                            EXPECT_EQ(item->rect, expanded.items[static_cast<std::size_t>(i)]) << "hidden item " << i << " moved";
                            continue;
                        }
                        if (::IsRectEmpty(&item->rect)) {
                            overflow.push_back(item);
                            continue;
                        }
                        EXPECT_TRUE(overflow.empty()) << "item " << i << " is on the bar after one that overflowed";
                        EXPECT_EQ(item->rect, (RECT{1, y, 29, y + 22})) << "item " << i;
                        y = item->rect.bottom;
                        onBar.push_back(item);
                        parts.push_back(item->rect);
                        const Hit hit = h.ctrl.HitTest(CtrlWindowHarness::Center(item->rect));
                        EXPECT_EQ(hit, item->disabled ? Hit() : Hit(item)) << "item " << i;
                    }
                    EXPECT_LE(y, menu.top);
                    EXPECT_EQ(h.ctrl.GetOverflowItems(), overflow);
                    for (std::size_t a = 0; a < parts.size(); ++a) {
                        RECT inside{};
                        if (!::IsRectEmpty(&parts[a])) {
                            EXPECT_TRUE(::IntersectRect(&inside, &parts[a], &inner) && inside == parts[a]) << "part " << a;
                        }
                        for (std::size_t b = a + 1; b < parts.size(); ++b)
                            EXPECT_FALSE(Overlap(parts[a], parts[b])) << "parts " << a << " and " << b;
                    }
                    EXPECT_TRUE(h.ctrl.GetStripesRect().right == h.ctrl.GetStripesRect().left);
                    EXPECT_TRUE(::IsRectEmpty(&h.ctrl.GetSplitterRect()));
                    EXPECT_EQ(h.ctrl.GetSelected(), selected);

                    owner.calls.clear();
                    ASSERT_TRUE(h.ctrl.SetCollapsed(false));
                    EXPECT_EQ(owner.calls, std::vector<std::string>{"OnCollapsedChanged 0 200"});
                    EXPECT_TRUE(Take(h.ctrl) == expanded);
                    EXPECT_EQ(h.ctrl.GetSelected(), selected);
                    if (selected) {
                        EXPECT_TRUE(::IsWindowVisible(selected->wnd));
                    }
                }
            }
        }
    }
}

// The collapse button's place in the expanded pane: at the caption's end toward the content,
// or without a caption at the button bar's end toward the content; the caption or the bar
// give it its room, and a click there collapses.
TEST(CollapseButton, SitsTowardTheContentAndCollapsesOnAClick) {
    struct Case {
        bool caption;
        Ctrl::CollapseEdge edge;
        RECT button;
    };
    // Caption 1 ... 22 high, bar 378 ... 400 (control 200 x 400, border 1, menu button 22 wide).
    const Case cases[] = {
        {true, Ctrl::CollapseToLeft, {178, 1, 199, 22}},
        {true, Ctrl::CollapseToRight, {1, 1, 22, 22}},
        {false, Ctrl::CollapseToLeft, {155, 377, 177, 399}},
        {false, Ctrl::CollapseToRight, {1, 377, 23, 399}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption ? "caption" : "no caption") + (c.edge == Ctrl::CollapseToLeft ? " left" : " right"));
        CtrlWindowHarness h;
        ResizingOwner owner;
        h.ctrl.SetNotify(&owner);
        h.ctrl.SetAbility(&owner);
        h.ctrl.SetShowCaption(c.caption);
        const RECT before = c.caption ? h.ctrl.GetCaptionRect() : h.ctrl.GetButtonBarRect();
        h.ctrl.SetCollapsible(true);
        h.ctrl.SetCollapseEdge(c.edge);
        h.ctrl.Update();
        EXPECT_EQ(h.ctrl.GetCollapseButtonRect(), c.button);
        RECT host = c.caption ? h.ctrl.GetCaptionRect() : h.ctrl.GetButtonBarRect();
        RECT joined{};
        ::UnionRect(&joined, &host, &c.button);
        EXPECT_EQ(joined, before) << "the caption or bar and the button share the old room";
        EXPECT_FALSE(Overlap(host, c.button));
        EXPECT_EQ(h.ctrl.HitTest(CtrlWindowHarness::Center(c.button)), Ctrl::HitCollapseButton);

        h.Click(CtrlWindowHarness::Center(c.button));
        EXPECT_TRUE(h.ctrl.IsCollapsed());
        EXPECT_EQ(owner.calls, std::vector<std::string>{"OnCollapsedChanged 1 30"});
        h.Click(CtrlWindowHarness::Center(h.ctrl.GetCollapseButtonRect()));
        EXPECT_FALSE(h.ctrl.IsCollapsed());
        EXPECT_EQ(ClientOf(h.ctrl).right, 200);
    }
}

// Without collapsing nothing answers for the collapse button or the band, and asking to
// collapse changes nothing.
TEST(CollapseButton, IsNowhereWhileCollapsingIsOff) {
    CtrlWindowHarness h;
    const Snapshot before = Take(h.ctrl);
    EXPECT_FALSE(h.ctrl.SetCollapsed(true));
    EXPECT_FALSE(h.ctrl.IsCollapsed());
    EXPECT_TRUE(::IsRectEmpty(&h.ctrl.GetCollapseButtonRect()));
    for (int x = 0; x < 200; x += 7)
        for (int y = 0; y < 400; y += 7) {
            const Hit hit = h.ctrl.HitTest(POINT{x, y});
            ASSERT_NE(hit, Ctrl::HitCollapseButton);
            ASSERT_NE(hit, Ctrl::HitBand);
        }
    h.ctrl.Update();
    EXPECT_TRUE(Take(h.ctrl) == before);
    // Switching it on and off again leaves the very same layout.
    h.ctrl.SetCollapsible(true);
    h.ctrl.Update();
    h.ctrl.SetCollapsible(false);
    h.ctrl.Update();
    EXPECT_TRUE(Take(h.ctrl) == before);
}

// A bar button selects through the owner as a stripe does and opens the flyout; a refused and
// a disabled item change nothing; the item's window shows only in the flyout while collapsed
// and where it belongs once expanded.
TEST(CollapsedBar, ClicksSelectThroughTheOwner) {
    CtrlWindowHarness h;
    ResizingOwner owner;
    h.ctrl.SetNotify(&owner);
    h.ctrl.SetAbility(&owner);
    h.ctrl.SetCollapsible(true);
    h.Item(4)->disabled = true;
    owner.refuse = {"Item 2"};
    h.ctrl.Update();
    ASSERT_TRUE(h.ctrl.SetCollapsed(true));
    owner.calls.clear();
    const auto click = [&](int i) { h.Click(CtrlWindowHarness::Center(h.Item(i)->rect)); };
    click(3);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"CanSelect Item 3", "OnSelect Item 3"}));
    EXPECT_EQ(h.SelectedText(), "Item 3");
    ASSERT_TRUE(h.ctrl.IsFlyoutOpen());
    EXPECT_EQ(::GetParent(h.Item(3)->wnd), h.ctrl.GetFlyoutWindow());
    owner.calls.clear();
    click(2);
    click(4);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"CanSelect Item 2"});
    EXPECT_EQ(h.SelectedText(), "Item 3");
    EXPECT_TRUE(h.ctrl.IsFlyoutOpen());
    // The selected item's button and the band close it again, and open it.
    click(3);
    EXPECT_FALSE(h.ctrl.IsFlyoutOpen());
    EXPECT_FALSE(::IsWindowVisible(h.Item(3)->wnd));
    EXPECT_EQ(::GetParent(h.Item(3)->wnd), h.ctrl.GetSafeHwnd());
    h.Click(CtrlWindowHarness::Center(h.ctrl.GetBandRect()));
    EXPECT_TRUE(h.ctrl.IsFlyoutOpen());
    EXPECT_EQ(owner.calls, std::vector<std::string>{"CanSelect Item 2"});
    EXPECT_EQ(h.SelectedText(), "Item 3");

    ASSERT_TRUE(h.ctrl.SetCollapsed(false));
    EXPECT_TRUE(::IsWindowVisible(h.Item(3)->wnd));
    RECT placed{};
    ::GetWindowRect(h.Item(3)->wnd, &placed);
    ::MapWindowPoints(nullptr, h.ctrl.GetSafeHwnd(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed, h.ctrl.GetWindowsRect());
}

// The keyboard on the bar: Ctrl+Space collapses and expands, the arrows walk the column from
// the collapse button down to the menu button, Enter selects the focused button.
TEST(CollapsedBar, KeyboardWalksTheColumnAndToggles) {
    CtrlWindowHarness h(4, 4);
    ResizingOwner owner;
    h.ctrl.SetNotify(&owner);
    h.ctrl.SetAbility(&owner);
    h.ctrl.SetCollapsible(true);
    h.ctrl.Update();
    h.ctrl.SetFocus();
    h.screen->KeyDown(VK_CONTROL);
    h.screen->Key(VK_SPACE);
    h.screen->KeyUp(VK_CONTROL);
    ASSERT_TRUE(h.ctrl.IsCollapsed());
    const auto name = [&](Hit e) -> std::string {
        if (e == Ctrl::HitCollapseButton) return "collapse";
        if (e == Ctrl::HitBand) return "band";
        if (e == Ctrl::HitMenuButton) return "menu";
        return e.GetItem() ? e.GetItem()->text : "-";
    };
    std::vector<std::string> walk;
    h.screen->Key(VK_HOME);
    walk.push_back(name(h.ctrl.GetFocusElement()));
    for (int k = 0; k < 7; ++k) {
        h.screen->Key(VK_DOWN);
        walk.push_back(name(h.ctrl.GetFocusElement()));
    }
    EXPECT_EQ(walk, (std::vector<std::string>{"collapse", "band", "Item 0", "Item 1", "Item 2", "Item 3", "menu", "menu"}));
    h.screen->Key(VK_UP);
    h.screen->Key(VK_UP);
    owner.calls.clear();
    h.screen->Key(VK_RETURN);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"CanSelect Item 2", "OnSelect Item 2"}));
    // The keyboard is in the flyout now; Escape brings it back to the band.
    ASSERT_TRUE(h.ctrl.IsFlyoutOpen());
    EXPECT_EQ(::GetFocus(), h.Item(2)->wnd);
    h.screen->Key(VK_ESCAPE);
    EXPECT_FALSE(h.ctrl.IsFlyoutOpen());
    EXPECT_EQ(::GetFocus(), h.ctrl.GetSafeHwnd());
    EXPECT_EQ(h.ctrl.GetFocusElement(), Ctrl::HitBand);
    h.screen->Key(VK_SPACE);
    EXPECT_TRUE(h.ctrl.IsFlyoutOpen());
    h.screen->Key(VK_ESCAPE);
    h.screen->Key(VK_HOME);
    h.screen->Key(VK_SPACE);
    EXPECT_FALSE(h.ctrl.IsCollapsed());
}

// A splitter drag in progress ends when the pane collapses: the capture goes, and moving on
// changes nothing.
TEST(CollapsedBar, CollapsingEndsASplitterDrag) {
    CtrlWindowHarness h;
    ResizingOwner owner;
    h.ctrl.SetNotify(&owner);
    h.ctrl.SetAbility(&owner);
    h.ctrl.SetCollapsible(true);
    h.ctrl.Update();
    h.MoveTo(CtrlWindowHarness::Center(h.ctrl.GetSplitterRect()));
    h.LeftDown();
    ASSERT_EQ(h.ctrl.GetPushed(), Ctrl::HitSplitter);
    ASSERT_TRUE(h.ctrl.SetCollapsed(true));
    EXPECT_NE(::GetCapture(), h.ctrl.GetSafeHwnd());
    EXPECT_EQ(h.ctrl.GetPushed(), Hit());
    h.MoveTo(POINT{10, 20});
    h.LeftUp();
    EXPECT_EQ(h.ctrl.GetStripeCount(), 6);
    EXPECT_EQ(h.ctrl.GetItemCount(), 8);
}

// The owner that does not resize still gets a bar laid out in the width the pane has.
TEST(CollapsedBar, WithoutAResizeTheBarFillsThePane) {
    CtrlWindowHarness h;
    ResizingOwner owner;
    owner.resize = false;
    h.ctrl.SetNotify(&owner);
    h.ctrl.SetAbility(&owner);
    h.ctrl.SetCollapsible(true);
    ASSERT_TRUE(h.ctrl.SetCollapsed(true));
    EXPECT_EQ(h.Item(0)->rect.right, 199);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"OnCollapsedChanged 1 30"});
}

// The flag is an entry of its own beside the arrangement: the arrangement's bytes are the
// same collapsed or not; a missing or unknown value means expanded; a pane that cannot
// collapse neither writes nor reads it.
TEST(CollapsedState, IsItsOwnEntryBesideTheArrangement) {
    ctrltest::TestProfile profile;
    CtrlWindowHarness h;
    ResizingOwner owner;
    h.ctrl.SetNotify(&owner);
    h.ctrl.SetAbility(&owner);
    ASSERT_TRUE(h.ctrl.SaveState(&profile.app));
    const auto plain = profile.Read();
    EXPECT_EQ(profile.app.GetProfileString("PelmoraTabCtrl", "Collapsed", "none"), "none");

    h.ctrl.SetCollapsible(true);
    ASSERT_TRUE(h.ctrl.SetCollapsed(true));
    ASSERT_TRUE(h.ctrl.SaveState(&profile.app));
    EXPECT_EQ(profile.Read(), plain);
    EXPECT_EQ(profile.app.GetProfileString("PelmoraTabCtrl", "Collapsed"), "1");

    struct Case {
        const char* entry; // null: no entry
        bool collapsible;
        bool collapsed;
    };
    const Case cases[] = {
        {"1", true, true}, {"0", true, false}, {nullptr, true, false}, {"2", true, false},
        {"yes", true, false}, {"-1", true, false}, {"1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry ? c.entry : "(none)");
        profile.app.WriteProfileString("PelmoraTabCtrl", "Collapsed", c.entry);
        CtrlWindowHarness other;
        other.ctrl.SetCollapsible(c.collapsible);
        EXPECT_TRUE(other.ctrl.LoadState(&profile.app));
        EXPECT_EQ(other.ctrl.IsCollapsed(), c.collapsed);
        EXPECT_EQ(other.ctrl.GetItemCount(), 8);
    }
    // An arrangement that does not fit leaves the flag unapplied too.
    profile.app.WriteProfileString("PelmoraTabCtrl", "Collapsed", "1");
    CtrlWindowHarness fewer(3, 3);
    fewer.ctrl.SetCollapsible(true);
    EXPECT_FALSE(fewer.ctrl.LoadState(&profile.app));
    EXPECT_FALSE(fewer.ctrl.IsCollapsed());
}

// Deleting every item while collapsed, and adding new ones, leaves a bar that holds exactly
// the new items.
TEST(CollapsedBar, SurvivesTheItemsGoingAndComing) {
    CtrlWindowHarness h;
    h.ctrl.SetCollapsible(true);
    ASSERT_TRUE(h.ctrl.SetCollapsed(true));
    h.ctrl.DeleteAllItems();
    h.ctrl.Update();
    EXPECT_EQ(h.ctrl.GetSelected(), nullptr);
    EXPECT_EQ(h.ctrl.HitTest(CtrlWindowHarness::Center(h.ctrl.GetBandRect())), Ctrl::HitBand);
    h.Click(CtrlWindowHarness::Center(h.ctrl.GetBandRect()));
    h.ctrl.AddItem(h.windows[0]->GetSafeHwnd(), "Again", 0, 0);
    h.ctrl.Update();
    EXPECT_EQ(h.ctrl.GetSelected(), h.Item(0));
    EXPECT_FALSE(::IsWindowVisible(h.Item(0)->wnd));
    EXPECT_FALSE(::IsRectEmpty(&h.Item(0)->rect));
    ASSERT_TRUE(h.ctrl.SetCollapsed(false));
    EXPECT_TRUE(::IsWindowVisible(h.Item(0)->wnd));
}

// The flyout's place: beside the bar toward the content, on the other side where the screen
// ends, and on the screen whatever the bar's place.
TEST(Flyout, GoesBesideTheBarAndStaysOnTheScreen) {
    const RECT screen{0, 0, 1000, 700};
    struct Case {
        const char* name;
        RECT bar;
        SIZE size;
        bool towardRight;
        RECT place;
    };
    const Case cases[] = {
        {"right of the bar", {100, 50, 130, 450}, {200, 400}, true, {130, 50, 330, 450}},
        {"left of the bar", {500, 50, 530, 450}, {200, 400}, false, {300, 50, 500, 450}},
        {"at the right edge it turns left", {950, 50, 980, 450}, {200, 400}, true, {750, 50, 950, 450}},
        {"at the left edge it turns right", {20, 50, 50, 450}, {200, 400}, false, {50, 50, 250, 450}},
        {"no room either side: onto the screen", {400, 0, 430, 700}, {900, 700}, true, {100, 0, 1000, 700}},
        {"wider than the screen: its start shows", {400, 0, 430, 700}, {1200, 700}, true, {0, 0, 1200, 700}},
        {"below the screen's bottom: moved up", {100, 500, 130, 900}, {200, 400}, true, {130, 300, 330, 700}},
        {"above the screen's top: moved down", {100, -80, 130, 320}, {200, 400}, true, {130, 0, 330, 400}},
        {"empty size", {100, 50, 130, 450}, {-5, 0}, true, {130, 50, 130, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PelmoraTabCtrlFlyout::Place(c.bar, c.size, c.towardRight, screen), c.place) << c.name;
}

// Every way the flyout closes gives the window back to the pane, hidden, and leaves no popup;
// the pane keeps its items and their windows.
TEST(Flyout, EveryWayOfClosingGivesTheWindowBack) {
    struct Case {
        const char* name;
        std::function<void(CtrlWindowHarness&)> close;
        bool collapsedAfter;
    };
    const Case cases[] = {
        {"a press outside", [](CtrlWindowHarness& h) { h.Click(POINT{300, 300}); }, true},
        {"Escape in it", [](CtrlWindowHarness& h) { h.screen->Key(VK_ESCAPE); }, true},
        {"the band again", [](CtrlWindowHarness& h) { h.Click(CtrlWindowHarness::Center(h.ctrl.GetBandRect())); }, true},
        {"expanding", [](CtrlWindowHarness& h) { h.Click(CtrlWindowHarness::Center(h.ctrl.GetCollapseButtonRect())); }, false},
        {"the owner's selection", [](CtrlWindowHarness& h) { h.ctrl.SelectItem(h.Item(5)); }, true},
        {"the item hidden", [](CtrlWindowHarness& h) { h.Item(3)->visible = false; h.ctrl.Update(); }, true},
        {"every item deleted", [](CtrlWindowHarness& h) { h.ctrl.DeleteAllItems(); }, true},
        {"the owner moved", [](CtrlWindowHarness& h) { h.parent.MoveWindow(10, 10, 400, 600, TRUE); h.MoveTo(POINT{5, 5}); }, true},
        {"the owner hidden", [](CtrlWindowHarness& h) { h.parent.ShowWindow(SW_HIDE); h.MoveTo(POINT{100, 100}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CtrlWindowHarness h;
        ResizingOwner owner;
        h.ctrl.SetNotify(&owner);
        h.ctrl.SetAbility(&owner);
        h.ctrl.SetCollapsible(true);
        ASSERT_TRUE(h.ctrl.SetCollapsed(true));
        const HWND wnd = h.Item(3)->wnd;
        h.Click(CtrlWindowHarness::Center(h.Item(3)->rect));
        ASSERT_TRUE(h.ctrl.IsFlyoutOpen());
        const HWND popup = h.ctrl.GetFlyoutWindow();
        RECT placed{};
        ::GetWindowRect(popup, &placed);
        EXPECT_EQ(placed.left, 50);
        EXPECT_EQ(placed.right - placed.left, 200);
        EXPECT_EQ(placed.bottom - placed.top, 400);
        EXPECT_EQ(::GetParent(wnd), popup);
        EXPECT_TRUE(::IsWindowVisible(wnd));

        c.close(h);
        EXPECT_FALSE(h.ctrl.IsFlyoutOpen());
        EXPECT_FALSE(::IsWindow(popup));
        ASSERT_TRUE(::IsWindow(wnd));
        EXPECT_EQ(::GetParent(wnd), h.ctrl.GetSafeHwnd());
        EXPECT_EQ(h.ctrl.IsCollapsed(), c.collapsedAfter);
        const bool shownExpanded = !c.collapsedAfter && h.ctrl.GetSelected() && h.ctrl.GetSelected()->wnd == wnd;
        EXPECT_EQ(::IsWindowVisible(wnd) != FALSE, shownExpanded);
    }
}

// The item's window destroyed while the flyout shows it: the flyout closes without touching
// it, and the pane goes on with its records.
TEST(Flyout, SurvivesItsWindowBeingDestroyed) {
    CtrlWindowHarness h;
    ResizingOwner owner;
    h.ctrl.SetNotify(&owner);
    h.ctrl.SetCollapsible(true);
    ASSERT_TRUE(h.ctrl.SetCollapsed(true));
    h.Click(CtrlWindowHarness::Center(h.Item(3)->rect));
    ASSERT_TRUE(h.ctrl.IsFlyoutOpen());
    h.windows[3]->DestroyWindow();
    h.Click(POINT{300, 300});
    EXPECT_FALSE(h.ctrl.IsFlyoutOpen());
    EXPECT_EQ(h.ctrl.GetItemCount(), 8);
    // The band opens nothing for a window that is gone.
    h.Click(CtrlWindowHarness::Center(h.ctrl.GetBandRect()));
    EXPECT_FALSE(h.ctrl.IsFlyoutOpen());
    h.Click(CtrlWindowHarness::Center(h.Item(1)->rect));
    EXPECT_TRUE(h.ctrl.IsFlyoutOpen());
    ASSERT_TRUE(h.ctrl.SetCollapsed(false));
    EXPECT_TRUE(::IsWindowVisible(h.Item(1)->wnd));
}

// On the accessibility bus: the list says it can collapse and whether it is; the chevron is a
// push button named for what it does, whose click collapses and expands; collapsed, the tabs
// are the bar's buttons and the band is the caption.
TEST(CollapsedBar, ReadersSeeTheStateTheButtonAndTheTabs) {
    CtrlWindowHarness h(4, 3);
    ResizingOwner owner;
    h.ctrl.SetNotify(&owner);
    h.ctrl.SetCollapsible(true);
    h.ctrl.Update();
    AccessibleRecorder bus;
    auto* pane = reinterpret_cast<AccessibleNode*>(
        ::SendMessage(h.ctrl.GetSafeHwnd(), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)));
    ASSERT_NE(pane, nullptr);
    bus.Walk();
    const auto names = [&] {
        std::vector<std::string> out;
        for (AccessibleNode* child : pane->Children()) out.push_back(AccessibleRecorder::Describe(child));
        return out;
    };
    const auto states = [&] { return AccessibleRecorder::StateNames(pane->States()); };
    EXPECT_NE(states().find("expandable expanded"), std::string::npos) << states();
    EXPECT_EQ(names(), (std::vector<std::string>{"Label 'Item 0'", "PageTab 'Item 0'", "PageTab 'Item 1'",
                                                 "PageTab 'Item 2'", "PageTab 'Item 3'", "Separator 'Splitter'",
                                                 "PushButton 'Menu'", "PushButton 'Collapse'"}));
    AccessibleNode* button = pane->ChildAt(7);
    ASSERT_TRUE(button->DoAction(0));
    EXPECT_TRUE(h.ctrl.IsCollapsed());
    EXPECT_NE(states().find("expandable collapsed"), std::string::npos) << states();
    EXPECT_EQ(states().find("expanded"), std::string::npos);
    EXPECT_EQ(names(), (std::vector<std::string>{"Label 'Item 0'", "PageTab 'Item 0'", "PageTab 'Item 1'",
                                                 "PageTab 'Item 2'", "PageTab 'Item 3'", "PushButton 'Menu'",
                                                 "PushButton 'Expand'"}));
    // A tab's rectangle is its bar button's.
    RECT tab = pane->ChildAt(2)->ScreenRect();
    RECT expected = h.Item(1)->rect;
    ::MapWindowPoints(h.ctrl.GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&expected), 2);
    EXPECT_EQ(tab, expected);
    ASSERT_TRUE(pane->ChildAt(6)->DoAction(0));
    EXPECT_FALSE(h.ctrl.IsCollapsed());
}

// The bar painted through the drawing extension: each part once with its font and clip, and
// collapsing or expanding lays out once and paints once; a hover move repaints only the two
// buttons whose looks change.
class BarLook : public ctrltest::RecordingDraw, public PelmoraTabCtrlCollapseDraw {
public:
    void DrawCollapsedBar(Ctrl*, CDC*, const RECT* r) override { calls.push_back("Bar " + ctrltest::RectText(*r)); }
    void DrawCollapseButton(Ctrl* c, CDC*, const RECT* r) override {
        calls.push_back(std::string(c->IsCollapsed() ? "Expand " : "Collapse ") + ctrltest::RectText(*r));
    }
    void DrawBand(Ctrl* c, CDC* dc, const RECT* r) override {
        calls.push_back("Band " + ctrltest::RectText(*r) + (dc->GetCurrentFont()->GetSafeHandle() == c->GetCaptionFont()->GetSafeHandle() ? " caption" : " other"));
    }
    void DrawBarButton(Ctrl* c, CDC* dc, Ctrl::Item* item) override {
        calls.push_back("BarButton " + item->text + (dc->GetCurrentFont()->GetSafeHandle() == c->GetButtonFont()->GetSafeHandle() ? " button" : " other"));
    }
};

class CountingMetrics : public ctrltest::FixedMetrics {
public:
    int layouts = 0;
    // Asked exactly once by every layout, expanded or collapsed.
    int GetButtonHeight(Ctrl* c, IRecalc* base) override {
        ++layouts;
        return FixedMetrics::GetButtonHeight(c, base);
    }
};

TEST(CollapsedBar, PaintsEachPartOnceAndRepaintsOnlyWhatChanges) {
    CtrlWindowHarness h(4, 2);
    ResizingOwner owner;
    BarLook look;
    CountingMetrics metrics;
    h.ctrl.SetNotify(&owner);
    h.ctrl.SetDraw(&look);
    h.ctrl.SetRecalc(&metrics);
    h.ctrl.SetCollapsible(true);
    h.ctrl.Update();
    h.Pump();
    for (const bool collapse : {true, false}) {
        SCOPED_TRACE(collapse ? "collapse" : "expand");
        look.calls.clear();
        metrics.layouts = 0;
        ASSERT_TRUE(h.ctrl.SetCollapsed(collapse));
        h.Pump();
        EXPECT_EQ(metrics.layouts, 1);
        EXPECT_EQ(std::count(look.calls.begin(), look.calls.end(), std::string("Begin font=other clip=0,0,") +
                                                                     (collapse ? "30" : "200") + ",400"),
                  1)
            << ::testing::PrintToString(look.calls);
    }
    ASSERT_TRUE(h.ctrl.SetCollapsed(true));
    h.Pump();
    look.calls.clear();
    h.ctrl.InvalidateRect(nullptr, FALSE);
    h.Pump();
    const std::vector<std::string> whole{"Begin", "Border 0,0,30,400", "Bar 1,1,29,399", "Expand 1,1,29,22",
                                         "Band 1,22,29,289 caption", "MenuButton 1,377,29,399", "BarButton Item 0 button",
                                         "BarButton Item 1 button", "BarButton Item 2 button", "BarButton Item 3 button", "End"};
    EXPECT_EQ(look.Names(), whole);

    h.MoveTo(CtrlWindowHarness::Center(h.Item(1)->rect));
    h.Pump();
    look.calls.clear();
    h.MoveTo(CtrlWindowHarness::Center(h.Item(2)->rect));
    h.Pump();
    std::vector<std::string> buttons;
    for (const std::string& c : look.Names())
        if (c.rfind("BarButton", 0) == 0 || c.rfind("Band", 0) == 0 || c.rfind("Expand", 0) == 0) buttons.push_back(c);
    EXPECT_EQ(buttons, (std::vector<std::string>{"BarButton Item 1 button", "BarButton Item 2 button"}));
}

} // namespace
