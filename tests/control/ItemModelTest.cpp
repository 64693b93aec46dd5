// The item model: adding items, lookups, ordering, selecting and deleting.

#include "tests/control/PaneFixture.h"

#include "platform/image/Gdiplus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pane_test {
namespace {

using ItemModelTest = PaneTest;

// With an empty list there is no last item whose group could be joined, so the item starts as a
// stripe. With no selection yet, it is selected at once, without an Update().
TEST_F(ItemModelTest, FirstItemIsASelectedStripeWhoseWindowStaysShown) {
    Item* first = Add("first");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->inButtonBar);
    EXPECT_TRUE(first->visible);
    EXPECT_FALSE(first->disabled);
    EXPECT_EQ(first->image, 0);
    EXPECT_EQ(first->imageSmall, 0);
    EXPECT_EQ(first->text, "first");
    EXPECT_EQ(ctrl.GetSelected(), first);
    EXPECT_TRUE(::IsWindowVisible(first->wnd));
}

TEST_F(ItemModelTest, LaterItemsAreHiddenAtOnceWhileAnItemIsSelected) {
    // This item takes the selection, so the ones added in the loop find it occupied.
    Add();
    for (int i = 0; i < 3; ++i) {
        Item* item = Add();
        EXPECT_FALSE(::IsWindowVisible(item->wnd)) << i;
    }
}

// Only the last item counts. After c is turned back into a stripe, the next item is a stripe too,
// although b is still a button. Items already in the list keep their flag.
TEST_F(ItemModelTest, NewItemJoinsTheGroupTheListEndsWith) {
    Item* a = Add();
    Item* b = Add();
    EXPECT_FALSE(b->inButtonBar);
    b->inButtonBar = true;
    Item* c = Add();
    EXPECT_TRUE(c->inButtonBar);
    c->inButtonBar = false;
    EXPECT_FALSE(Add()->inButtonBar);
    EXPECT_FALSE(a->inButtonBar);
}

TEST_F(ItemModelTest, NewItemBecomesSelectedWhenNothingElseIsSelectable) {
    const std::vector<Item*> items = AddItems("sS");
    items[1]->disabled = true;
    // A lower-case letter makes a hidden item, so with the other one disabled nothing can be
    // selected. Update() notices this and drops the selection that the flag change alone had left
    // in place.
    ctrl.Update();
    ASSERT_EQ(ctrl.GetSelected(), nullptr);
    Item* added = Add();
    EXPECT_EQ(ctrl.GetSelected(), added);
}

TEST_F(ItemModelTest, UnselectedNewItemIsHiddenEvenWithoutASelection) {
    // With no selection but a selectable item present, that one is picked; the new
    // item's window must not stay on screen beside it.
    const std::vector<Item*> items = AddItems("SS");
    ctrl.Update();
    // SelectItem() ignores null, so PreviewState() is the way to clear the selection here. It
    // shows and hides no windows.
    ASSERT_TRUE(ctrl.PreviewState(nullptr, nullptr, nullptr)); // as window creation leaves it
    ASSERT_EQ(ctrl.GetSelected(), nullptr);
    Item* added = Add();
    EXPECT_EQ(ctrl.GetSelected(), items[0]);
    EXPECT_FALSE(::IsWindowVisible(added->wnd));
}

TEST_F(ItemModelTest, NullTextGivesEmptyText) {
    // An item may have neither window nor text.
    Item* item = ctrl.AddItem(nullptr, nullptr, -1, -1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "");
    EXPECT_EQ(ctrl.GetItemText(item), "");
    EXPECT_EQ(ctrl.GetItemText(nullptr), "");
}

TEST_F(ItemModelTest, GetItemOutOfRangeIsNull) {
    const std::vector<Item*> items = AddItems("SSB");
    EXPECT_EQ(ctrl.GetItemCount(), 3);
    EXPECT_EQ(ctrl.GetItem(0), items[0]);
    EXPECT_EQ(ctrl.GetItem(2), items[2]);
    EXPECT_EQ(ctrl.GetItem(3), nullptr);
    // As a signed int this index would be -1 and would pass a check against the upper bound alone.
    EXPECT_EQ(ctrl.GetItem(~0u), nullptr);
}

// The visible index counts only the visible items in front: item 2 has one hidden and one visible
// item before it, so it gets 1. A hidden item still has a plain index but no visible one. An item
// outside the list gives -1 for both, as null does.
TEST_F(ItemModelTest, IndexLookups) {
    const std::vector<Item*> items = AddItems("SsSSB");
    Item foreign;
    struct Case {
        const Item* item;
        int index;
        int visibleIndex;
    };
    const Case cases[] = {
        {items[0], 0, 0}, {items[1], 1, -1}, {items[2], 2, 1},
        {items[3], 3, 2}, {items[4], 4, 3},  {&foreign, -1, -1},
        {nullptr, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ctrl.GetItemIndex(c.item), c.index);
        EXPECT_EQ(ctrl.GetVisibleItemIndex(c.item), c.visibleIndex);
    }
}

TEST_F(ItemModelTest, FindItemByWindowIdReturnsTheFirstMatch) {
    Item* a = Add("a", 100);
    Item* b = Add("b", 101);
    Item* c = Add("c", 101);
    EXPECT_EQ(ctrl.FindItemByWindowId(101), b);
    // The list becomes c, a, b. Both b and c have id 101, so the answer changes to c: the order of
    // the list decides, not the order of adding.
    ASSERT_TRUE(ctrl.SetItemOrder({c, a, b}));
    EXPECT_EQ(ctrl.FindItemByWindowId(101), c);
    EXPECT_EQ(ctrl.FindItemByWindowId(100), a);
    EXPECT_EQ(ctrl.FindItemByWindowId(999), nullptr);
}

TEST_F(ItemModelTest, FindItemByWindowIdSkipsItemsWithoutWindow) {
    ctrl.AddItem(nullptr, "no window", -1, -1);
    // Asking Windows for the control id of a null window gives 0, so a search for 0 would wrongly
    // match this item if it were not skipped.
    EXPECT_EQ(ctrl.FindItemByWindowId(0), nullptr);
}

// The flags are read at the time of the call, so no Update() is needed between changing them and
// asking again.
TEST_F(ItemModelTest, FirstSelectableSkipsHiddenAndDisabled) {
    const std::vector<Item*> items = AddItems("sSSB");
    items[1]->disabled = true;
    EXPECT_EQ(ctrl.GetFirstSelectableItem(), items[2]);
    items[2]->visible = false;
    items[3]->disabled = true;
    EXPECT_EQ(ctrl.GetFirstSelectableItem(), nullptr);
}

TEST_F(ItemModelTest, SelectItemMovesShowsHidesAndRepaints) {
    const std::vector<Item*> items = AddItems("SSB");
    ctrl.Update();
    // Paints what is pending, so that the update region found at the end can only come from
    // SelectItem().
    ctrl.UpdateWindow();
    ctrl.SelectItem(items[2]);
    EXPECT_EQ(ctrl.GetSelected(), items[2]);
    // No Update() has run since the selection: SelectItem() itself puts the window in place.
    EXPECT_EQ(PlaceOf(items[2]), ctrl.GetWindowsRect());
    EXPECT_TRUE(::IsWindowVisible(items[2]->wnd));
    EXPECT_FALSE(::IsWindowVisible(items[0]->wnd));
    EXPECT_TRUE(::GetUpdateRect(ctrl.GetSafeHwnd(), nullptr, FALSE));
}

TEST_F(ItemModelTest, SelectItemIgnoresSelectedHiddenDisabledAndForeignItems) {
    const std::vector<Item*> items = AddItems("SsSB");
    items[2]->disabled = true;
    ctrl.Update();
    Item foreign;
    // In turn: already selected, hidden, disabled, not in the list, and null. The cast is needed
    // because all elements of the braced list must have one type.
    for (Item* target : {items[0], items[1], items[2], &foreign, static_cast<Item*>(nullptr)}) {
        ctrl.UpdateWindow();
        // The count also catches a move to the same place, which comparing rectangles would miss.
        const int moves = WindowOf(items[0]).moves;
        ctrl.SelectItem(target);
        EXPECT_EQ(ctrl.GetSelected(), items[0]);
        EXPECT_EQ(WindowOf(items[0]).moves, moves);
        EXPECT_FALSE(::GetUpdateRect(ctrl.GetSafeHwnd(), nullptr, FALSE)) << "no repaint";
    }
}

TEST_F(ItemModelTest, DeleteAllItemsLeavesTheWindowsAsTheyAre) {
    const std::vector<Item*> items = AddItems("SSB");
    ctrl.Update();
    // The handles are copied first because the items are not to be used once the control has
    // deleted them.
    std::vector<HWND> wnds;
    for (Item* item : items) wnds.push_back(item->wnd);
    ctrl.DeleteAllItems();
    EXPECT_EQ(ctrl.GetItemCount(), 0);
    EXPECT_EQ(ctrl.GetSelected(), nullptr);
    EXPECT_EQ(ctrl.GetFirstStripe(), nullptr);
    EXPECT_EQ(ctrl.GetLastStripe(), nullptr);
    for (HWND w : wnds) EXPECT_TRUE(::IsWindow(w));
    // The window of the former selection stays on screen; deleting the items does not hide it.
    EXPECT_TRUE(::IsWindowVisible(wnds[0]));
    EXPECT_FALSE(::IsWindowVisible(wnds[1]));
    // The control stays usable.
    Item* again = Add();
    EXPECT_EQ(ctrl.GetSelected(), again);
}

TEST_F(ItemModelTest, DeleteAllItemsForgetsHoverAndPressOnItems) {
    const std::vector<Item*> items = AddItems("SB");
    // Hover and press each point to an item, so either would dangle if DeleteAllItems() kept it.
    ASSERT_TRUE(ctrl.PreviewState(ctrl.GetSelected(), items[0], items[1]));
    ctrl.DeleteAllItems();
    EXPECT_EQ(ctrl.GetHover(), nullptr);
    EXPECT_EQ(ctrl.GetPushed(), nullptr);
    // The splitter is no item, so a press on it outlives the items.
    ASSERT_TRUE(ctrl.PreviewState(ctrl.GetSelected(), nullptr, Ctrl::HitSplitter));
    ctrl.DeleteAllItems();
    EXPECT_EQ(ctrl.GetPushed(), Ctrl::HitSplitter);
}

TEST_F(ItemModelTest, PreviewStateTakesOnlyWhatTheControlCouldShow) {
    const std::vector<Item*> items = AddItems("SSsB");
    items[1]->disabled = true;
    Ctrl other;
    // A real item with a real owner, so only the search in this control's own list can tell that
    // it is foreign.
    Item* foreign = other.AddItem(nullptr, "elsewhere", -1, -1);
    const auto shown = [&] {
        std::vector<bool> visible;
        for (Item* item : items) visible.push_back(::IsWindowVisible(item->wnd) != FALSE);
        return visible;
    };
    const std::vector<bool> shownBefore = shown();
    // Three different values, so a refused call that changed even one of them would show below.
    ASSERT_TRUE(ctrl.PreviewState(items[3], items[0], Ctrl::HitMenuButton));
    struct Case {
        const char* what;
        Item* selected;
        Ctrl::HitResult hover, pushed;
    };
    const Case refused[] = {
        {"a disabled item selected", items[1], nullptr, nullptr},
        {"a hidden item selected", items[2], nullptr, nullptr},
        {"another control's item selected", foreign, nullptr, nullptr},
        {"another control's item under the mouse", nullptr, foreign, nullptr},
        {"another control's item held down", nullptr, nullptr, foreign},
    };
    // A refused call must change nothing, so all three arguments are checked before any is stored.
    // The last two cases show it: a null selection is acceptable by itself, yet items[3] must stay
    // selected.
    for (const Case& c : refused) {
        EXPECT_FALSE(ctrl.PreviewState(c.selected, c.hover, c.pushed)) << c.what;
        EXPECT_EQ(ctrl.GetSelected(), items[3]) << c.what;
        EXPECT_EQ(ctrl.GetHover(), items[0]) << c.what;
        EXPECT_EQ(ctrl.GetPushed(), Ctrl::HitMenuButton) << c.what;
    }
    // Disabled and hidden items may be under the mouse and held down, as the mouse leaves them.
    EXPECT_TRUE(ctrl.PreviewState(nullptr, items[2], items[1]));
    EXPECT_EQ(ctrl.GetSelected(), nullptr);
    // The selection went from item 0 to item 3 to none, and the windows still look as they did
    // before the first call.
    EXPECT_EQ(shown(), shownBefore) << "no item's window is shown or hidden";
}

TEST_F(ItemModelTest, SetItemOrderTakesAPermutation) {
    const std::vector<Item*> items = AddItems("SSBB");
    // Unlike its neighbours' letters suggest, item 0 is now a button, so a reorder that worked out
    // the groups anew would be noticed.
    items[0]->inButtonBar = true;
    const RECT rect{1, 2, 3, 4};
    items[1]->rect = rect;
    EXPECT_TRUE(ctrl.SetItemOrder({items[3], items[1], items[0], items[2]}));
    const std::vector<Item*> expected{items[3], items[1], items[0], items[2]};
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(ctrl.GetItem(i), expected[i]);
    // Flags, rectangles and the selection are left alone.
    EXPECT_TRUE(items[0]->inButtonBar);
    EXPECT_EQ(items[1]->rect, rect);
    // The selection follows the item, not the position: item 0 is now third in the list.
    EXPECT_EQ(ctrl.GetSelected(), items[0]);
}

TEST_F(ItemModelTest, SetItemOrderRejectsAnythingButAPermutation) {
    const std::vector<Item*> items = AddItems("SSB");
    Item foreign;
    // Length alone is not enough: the lists with a duplicate, a foreign item and a null all have
    // the right three entries. The last one names every item but repeats the first.
    const std::vector<std::vector<Item*>> rejected{
        {},
        {items[0], items[1]},
        {items[0], items[1], items[1]},
        {items[0], items[1], &foreign},
        {items[0], items[1], nullptr},
        {items[0], items[1], items[2], items[0]},
    };
    for (const auto& order : rejected) {
        EXPECT_FALSE(ctrl.SetItemOrder(order)) << order.size();
        // Checked after each refusal, as a partly applied order would lose or double an item.
        for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(ctrl.GetItem(i), items[i]);
    }
}

TEST_F(ItemModelTest, OptionsStartAtTheirDefaults) {
    EXPECT_EQ(ctrl.GetLayout(), Ctrl::WindowsSplitterStripesButtons);
    EXPECT_EQ(ctrl.GetButtonsAlign(), Ctrl::ButtonsAlignRight);
    EXPECT_EQ(ctrl.GetCaptionAlign(), Ctrl::CaptionAlignTop);
    EXPECT_TRUE(ctrl.GetShowBorder());
    EXPECT_TRUE(ctrl.GetShowCaption());
    EXPECT_TRUE(ctrl.GetActiveSplitter());
    EXPECT_TRUE(ctrl.GetShowMenuButton());
    EXPECT_FALSE(ctrl.GetHideEmptyButtonBar());
    EXPECT_TRUE(ctrl.GetShowButtonText());
    EXPECT_TRUE(ctrl.GetShowButtonSeparators());
    EXPECT_EQ(ctrl.GetAbility(), nullptr);
    EXPECT_EQ(ctrl.GetNotify(), nullptr);
    EXPECT_EQ(ctrl.GetToolTip(), nullptr);
    EXPECT_EQ(ctrl.GetDraw(), nullptr);
    // A second control without a window or any setter called, for the values that the fixture may
    // have changed on its own.
    Ctrl fresh;
    EXPECT_TRUE(Gdiplus::IsGdiplusRunning()) << "the image library runs while the control exists";
    // With no metrics set, the control answers with its own default object and not with null.
    EXPECT_EQ(fresh.GetRecalc(), fresh.GetDefaultRecalc());
    EXPECT_EQ(fresh.GetHover(), nullptr);
    EXPECT_EQ(fresh.GetPushed(), nullptr);
    EXPECT_EQ(fresh.GetLargeImageWidth(), 0);
    EXPECT_EQ(fresh.GetSmallImageHeight(), 0);
    EXPECT_EQ(fresh.GetSplitterCursor(), nullptr);
}

TEST(HitResultTest, DistinguishesTheFourCases) {
    Ctrl::Item item;
    const Ctrl::HitResult none;
    const Ctrl::HitResult onItem = &item;
    // The two fixed elements have the values 1 and 2, which cannot be addresses of an Item.
    // GetItem() must therefore give null for them and not a pointer made from the number.
    EXPECT_EQ(Ctrl::HitSplitter.GetValue(), 1u);
    EXPECT_EQ(Ctrl::HitMenuButton.GetValue(), 2u);
    EXPECT_TRUE(none.IsNone());
    EXPECT_FALSE(static_cast<bool>(none));
    // An empty result compares equal to null, which lets the hit tests expect nullptr directly.
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(onItem, &item);
    EXPECT_EQ(onItem.GetItem(), &item);
    EXPECT_NE(onItem, Ctrl::HitSplitter);
    EXPECT_EQ(Ctrl::HitSplitter.GetItem(), nullptr);
    EXPECT_EQ(Ctrl::HitMenuButton.GetItem(), nullptr);
    EXPECT_FALSE(Ctrl::HitMenuButton.IsItem());
    EXPECT_NE(Ctrl::HitSplitter, Ctrl::HitMenuButton);
}

} // namespace
} // namespace pane_test
