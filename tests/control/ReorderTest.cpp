// Moving items to new places: the drag through injected presses, moves and releases, the
// keyboard chord, the owner's veto and notification, cancelling, the saved order and what a
// screen reader hears. Eight items "Item 0" ... "Item 7", six stripes and two buttons unless a
// case says otherwise; orders are written "0 1 2 3 4 5 | 6 7", the bar after the bar.

#include "tests/control/CtrlWindowHarness.h"
#include "tests/control/TestProfile.h"
#include "tests/support/AccessibleRecorder.h"

#include "platform/core/AccessibleNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ctrltest::CtrlWindowHarness;
using Item = PelmoraTabCtrl::Item;
using Shape = CursorShape::System;
using Strings = std::vector<std::string>;

// Hidden items show as "(n)"; the bar mark stands before the first button.
std::string Order(CtrlWindowHarness& h) {
    // Walks the items in the control's own order, not in the order of their names, so a result
    // such as "0 2 1 3 4 5 | 6 7" shows the arrangement directly.
    std::string s;
    bool bar = false;
    for (int i = 0; i < h.ctrl.GetItemCount(); ++i) {
        const Item* it = h.Item(i);
        // Skips the five characters of "Item ", so "Item 3" becomes "3". Texts must keep that
        // prefix for the orders to read right.
        const std::string name = it->text.substr(5);
        // A hidden button does not set the mark, so the bar starts at the first button that shows.
        // With no visible button there is no mark at all.
        if (it->visible && it->inButtonBar && !bar) {
            s += "| ";
            bar = true;
        }
        s += (it->visible ? name : "(" + name + ")") + " ";
    }
    // Takes off the blank left by the last item. This relies on the control holding at least one
    // item.
    s.pop_back();
    return s;
}

// Logs the move calls; forbids the positions in `forbidden`.
class MoveOwner : public ctrltest::RecordingOwner, public PelmoraTabCtrl::MoveAbility, public PelmoraTabCtrl::MoveNotify {
public:
    // Visible positions, as the control passes them to CanMoveItem, not item indices. An empty
    // list allows every move.
    std::vector<int> forbidden;
    // Closes the control from inside the answer or the notice, as a dialog ending would.
    bool closeOnAsk = false;
    bool closeOnMoved = false;
    // Logs before it decides, so refused questions stand in the log too and a test can tell "asked
    // and refused" from "not asked".
    bool CanMoveItem(PelmoraTabCtrl* ctrl, Item* item, int position) override {
        calls.push_back("CanMoveItem " + item->text + " to " + std::to_string(position));
        if (closeOnAsk) ctrl->DestroyWindow();
        for (int f : forbidden)
            if (f == position) return false;
        // Reached after a closeOnAsk as well: the answer is then yes although the window is gone,
        // so the control has to notice the closing by itself.
        return true;
    }
    // The new position is read back from the control instead of being passed in, so the log proves
    // that the order had already changed when the notice came.
    void OnItemMoved(PelmoraTabCtrl* ctrl, Item* item, int oldPosition) override {
        calls.push_back("OnItemMoved " + item->text + " from " + std::to_string(oldPosition) + " to " +
                        std::to_string(ctrl->GetVisibleItemIndex(item)));
        if (closeOnMoved) ctrl->DestroyWindow();
    }
};

// A pane with reordering on and the recording owner.
struct Pane : CtrlWindowHarness {
    MoveOwner mover;
    // One object serves as both ability and notify, so questions and notices share one log and
    // their order can be compared.
    explicit Pane(int items = 8, int stripes = 6) : CtrlWindowHarness(items, stripes) {
        ctrl.SetAbility(&mover);
        ctrl.SetNotify(&mover);
        ctrl.SetReorder(true);
        ctrl.Update();
        Pump();
    }
    // The centre of the place of the `n`-th visible item, as the layout has it now.
    POINT Place(int n) {
        // The short circuit lets `seen` advance on visible items only. With Item 2 hidden,
        // Place(2) passes 0 and 1 and gives the centre of Item 3.
        for (int i = 0, seen = 0; i < ctrl.GetItemCount(); ++i)
            if (Item(i)->visible && seen++ == n) return Center(Item(i)->rect);
        // Fewer than n + 1 visible items: a point outside the client area, so no item is hit by
        // mistake.
        return POINT{-1, -1};
    }
    // Update and Pump come last so that the item rectangles match the new layout before a test
    // asks Place for a point.
    void Arrange(PelmoraTabCtrl::Layout layout, PelmoraTabCtrl::ButtonsAlign align) {
        ctrl.SetLayout(layout);
        ctrl.SetButtonsAlign(align);
        ctrl.Update();
        Pump();
    }
    // Press at `from`, a step past the threshold, on to `to` (a few moves, as a hand does).
    void DragTo(POINT from, POINT to, bool release = true) {
        // Both points are passed by value, so the target stays where the layout had it before the
        // press, whatever shifts during the drag.
        MoveTo(from);
        LeftDown();
        // Five pixels down is the least that counts as a drag; four would still be a click.
        MoveTo(POINT{from.x + 3, from.y + 5});
        MoveTo(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
        MoveTo(to);
        Pump();
        // Without the release the button stays down, so a test can look at the running drag and
        // end it in its own way.
        if (release) LeftUp();
        Pump();
    }
    Shape Cursor() { return screen->CurrentCursor().system; }
};

// The first six places stay stripes, so a move across the bar pushes a neighbour over it. Taking 4
// out and putting it at place 6 gives 0 1 2 3 5 6 4 7, which leaves 6 as the last stripe and 4 as
// the first button.
struct DragCase {
    const char* name;
    int from;     // visible place pressed
    int to;       // visible place released over
    std::string order;
};

// The same drags in every layout and both alignments: places are found on the screen.
const DragCase kDrags[] = {
    {"stripeToFirst", 2, 0, "2 0 1 3 4 5 | 6 7"},
    {"firstStripeToLastStripe", 0, 5, "1 2 3 4 5 0 | 6 7"},
    {"stripeBetween", 1, 3, "0 2 3 1 4 5 | 6 7"},
    {"stripeAcrossIntoTheBar", 4, 6, "0 1 2 3 5 6 | 4 7"},
    {"stripeToTheLastPlace", 0, 7, "1 2 3 4 5 6 | 7 0"},
    {"buttonToFirst", 7, 0, "7 0 1 2 3 4 | 5 6"},
    {"buttonToLastStripe", 6, 5, "0 1 2 3 4 6 | 5 7"},
    {"buttonToButton", 6, 7, "0 1 2 3 4 5 | 7 6"},
    {"ownPlace", 3, 3, "0 1 2 3 4 5 | 6 7"},
};

// Each combination of layout, alignment and drag gets a fresh pane, so no order, selection or log
// carries over from one case to the next.
TEST(Reorder, DragsLandWhereTheyAreDroppedInEveryLayout) {
    for (auto layout : {PelmoraTabCtrl::WindowsSplitterStripesButtons, PelmoraTabCtrl::WindowsSplitterButtonsStripes,
                        PelmoraTabCtrl::ButtonsStripesSplitterWindows, PelmoraTabCtrl::StripesButtonsSplitterWindows}) {
        for (auto align : {PelmoraTabCtrl::ButtonsAlignRight, PelmoraTabCtrl::ButtonsAlignLeft}) {
            for (const DragCase& c : kDrags) {
                Pane h;
                h.Arrange(layout, align);
                // Kept as a pointer because the index means another item after the drop. Nothing
                // is hidden here, so the visible place c.from is also the index.
                Item* const dragged = h.Item(c.from);
                h.DragTo(h.Place(c.from), h.Place(c.to));
                const std::string what = std::string(c.name) + " layout " + std::to_string(layout) + " align " +
                                         std::to_string(align);
                EXPECT_EQ(Order(h), c.order) << what;
                // A drag trades places between stripes and buttons but does not move the splitter,
                // so the count holds even when an item crosses into the bar.
                EXPECT_EQ(h.ctrl.GetStripeCount(), 6) << what;
                EXPECT_EQ(h.SelectedText(), "Item 0") << what << ": a drag selects nothing";
                EXPECT_FALSE(h.ctrl.IsDraggingItem()) << what;
                if (c.from != c.to) {
                    // Asked at every place passed on the way; told once, at the drop.
                    ASSERT_GE(h.mover.calls.size(), 2u) << what;
                    // The last two entries belong to the drop place: the question that allowed it,
                    // then the notice. The ASSERT above keeps n - 2 from wrapping around on a
                    // short log.
                    const std::size_t n = h.mover.calls.size();
                    EXPECT_EQ(h.mover.calls[n - 2], "CanMoveItem " + dragged->text + " to " + std::to_string(c.to))
                        << what;
                    EXPECT_EQ(h.mover.calls[n - 1], "OnItemMoved " + dragged->text + " from " + std::to_string(c.from) +
                                                        " to " + std::to_string(c.to))
                        << what;
                    EXPECT_EQ(std::count_if(h.mover.calls.begin(), h.mover.calls.end(),
                                            [](const std::string& s) { return s.rfind("OnItemMoved", 0) == 0; }),
                              1)
                        << what;
                } else {
                    // Coming back to its own place is no move, so the owner is neither asked nor
                    // told. The empty log also shows that no selection or click was reported.
                    EXPECT_EQ(h.mover.calls, Strings{}) << what;
                }
            }
        }
    }
}

// Hidden items keep their places among the others; disabled ones are moved and passed over
// as any other; the selection stays on its item wherever that goes.
TEST(Reorder, HiddenAndDisabledItemsBetween) {
    // Item 2 is hidden and Item 3 disabled, so the visible places 0 to 6 hold Items 0, 1, 3, 4, 5,
    // 6 and 7. Place 2 is therefore Item 3, the one that "disabledItemMoves" picks up.
    const struct {
        const char* name;
        int from; // visible places
        int to;
        std::string order;
    } cases[] = {
        {"overHiddenAndDisabled", 0, 3, "1 (2) 3 4 0 5 | 6 7"},
        {"disabledItemMoves", 2, 0, "3 0 1 (2) 4 5 | 6 7"},
        {"backOverHidden", 4, 1, "0 5 1 (2) 3 4 | 6 7"},
        {"intoTheBarPastHidden", 1, 6, "0 (2) 3 4 5 6 | 7 1"},
    };
    for (auto layout : {PelmoraTabCtrl::WindowsSplitterStripesButtons, PelmoraTabCtrl::WindowsSplitterButtonsStripes,
                        PelmoraTabCtrl::ButtonsStripesSplitterWindows, PelmoraTabCtrl::StripesButtonsSplitterWindows}) {
        for (auto align : {PelmoraTabCtrl::ButtonsAlignRight, PelmoraTabCtrl::ButtonsAlignLeft}) {
            for (const auto& c : cases) {
                Pane h;
                // Both flags are set before Arrange, whose Update lays the items out again; Place
                // then reads rectangles that already leave the hidden item out.
                h.Item(2)->visible = false;
                h.Item(3)->disabled = true;
                h.Arrange(layout, align);
                h.DragTo(h.Place(c.from), h.Place(c.to));
                const std::string what = std::string(c.name) + " layout " + std::to_string(layout) + " align " +
                                         std::to_string(align);
                EXPECT_EQ(Order(h), c.order) << what;
                // In the first case Item 0 is itself the item dragged, so this also shows that the
                // selection is tied to the item and not to its place.
                EXPECT_EQ(h.SelectedText(), "Item 0") << what;
                // Six places are stripes but the hidden item takes one of them, and the count
                // covers the visible ones. It stays five even when Item 1 leaves for the bar,
                // because Item 6 moves up.
                EXPECT_EQ(h.ctrl.GetStripeCount(), 5) << what;
            }
        }
    }
}

// Each axis is measured by itself: (-4, -4) is more than five pixels away in a straight line and
// is still a click, while five pixels along one axis start a drag.
TEST(Reorder, TheThresholdSeparatesAClickFromADrag) {
    const struct {
        int dx, dy;
        bool drags;
    } cases[] = {{4, 0, false}, {0, 4, false}, {-4, -4, false}, {5, 0, true}, {0, -5, true}, {0, 40, true}};
    for (const auto& c : cases) {
        Pane h;
        const POINT at = h.Place(2);
        h.MoveTo(at);
        h.LeftDown();
        // A single move, so the drag state below depends on this offset alone and not on points
        // passed on the way.
        h.MoveTo(POINT{at.x + c.dx, at.y + c.dy});
        h.Pump();
        EXPECT_EQ(h.ctrl.IsDraggingItem(), c.drags) << c.dx << "," << c.dy;
        EXPECT_EQ(h.Cursor() == Shape::SizeAll, c.drags) << c.dx << "," << c.dy;
        if (c.drags) {
            EXPECT_TRUE(h.ctrl.GetPushed().IsNone()) << "no pressed look while dragging";
            EXPECT_TRUE(h.ctrl.GetHover().IsNone()) << "no hover look while dragging";
        } else {
            // Within the threshold the press still belongs to Item 2 and keeps its pressed look,
            // which the release turns into a click.
            EXPECT_EQ(h.ctrl.GetPushed(), PelmoraTabCtrl::HitResult(h.Item(2)));
        }
        h.LeftUp();
        h.Pump();
        // Within the threshold it is the click it always was; a drag released over its own
        // place (or the neighbour's) selects nothing.
        if (c.drags)
            EXPECT_EQ(h.SelectedText(), "Item 0") << c.dx << "," << c.dy;
        else
            EXPECT_EQ(h.SelectedText(), "Item 2") << c.dx << "," << c.dy;
    }
}

TEST(Reorder, OffByDefaultAndNeverFromTheSplitterOrTheMenuButton) {
    {
        // The bare harness, not Pane, because Pane switches reordering on and this part checks the
        // default.
        CtrlWindowHarness plain;
        EXPECT_FALSE(plain.ctrl.GetReorder());
        const POINT from = CtrlWindowHarness::Center(plain.Item(1)->rect);
        plain.MoveTo(from);
        plain.LeftDown();
        plain.MoveTo(CtrlWindowHarness::Center(plain.Item(4)->rect));
        EXPECT_FALSE(plain.ctrl.IsDraggingItem());
        plain.LeftUp();
        EXPECT_EQ(Order(static_cast<CtrlWindowHarness&>(plain)), "0 1 2 3 4 5 | 6 7");
        EXPECT_EQ(plain.owner.calls, Strings{}) << "released elsewhere: no click either";
    }
    // 0 starts on the menu button and 1 on the caption. Neither is an item, so a press there has
    // nothing to pick up even with reordering on.
    for (int start : {0, 1}) {
        Pane h;
        const POINT from = start == 0 ? CtrlWindowHarness::Center(h.ctrl.GetMenuButtonRect())
                                      : CtrlWindowHarness::Center(h.ctrl.GetCaptionRect());
        // The button is held so that IsDraggingItem is read while a wrongly started drag would
        // still be running.
        h.DragTo(from, h.Place(0), false);
        EXPECT_FALSE(h.ctrl.IsDraggingItem()) << start;
        h.LeftUp();
        EXPECT_EQ(Order(h), "0 1 2 3 4 5 | 6 7") << start;
    }
    Pane h;
    const POINT s = CtrlWindowHarness::Center(h.ctrl.GetSplitterRect());
    // Moving the splitter 31 pixels down takes one stripe away: Item 5 becomes a button and the
    // bar mark shifts, while the items keep their order.
    h.DragTo(s, POINT{s.x, s.y + 31});
    EXPECT_EQ(Order(h), "0 1 2 3 4 | 5 6 7") << "the splitter drags as the splitter";
}

TEST(Reorder, EveryCancelLeavesEverythingAsItWas) {
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // pane whose drag it has to break off.
        void (*cancel)(Pane&);
    } cases[] = {
        {"escape", [](Pane& h) { h.screen->Key(VK_ESCAPE); }},
        {"rightPress", [](Pane& h) { h.RightDown(); h.RightUp(); }},
        {"captureLost", [](Pane& h) {
             // The parent takes the mouse away from the control, then lets it go, so nobody holds
             // the capture afterwards.
             h.parent.SetCapture();
             ::ReleaseCapture();
         }},
        {"releaseOutside", [](Pane& h) { h.MoveTo(POINT{-30, 100}); }},
        {"update", [](Pane& h) { h.ctrl.Update(); }},
    };
    for (const auto& c : cases) {
        Pane h;
        // The focus on the selected item's window, as a press leaves it.
        h.DragTo(h.Place(1), h.Place(4), false);
        // Without a running drag the cancel would have nothing to end and the checks below would
        // pass for no reason.
        ASSERT_TRUE(h.ctrl.IsDraggingItem()) << c.name;
        c.cancel(h);
        h.Pump();
        // For "releaseOutside" this release is the cancel itself, since its step only moves the
        // pointer out. In the other cases the drag is already over and the late release must not
        // drop or select anything.
        h.LeftUp();
        h.Pump();
        EXPECT_FALSE(h.ctrl.IsDraggingItem()) << c.name;
        EXPECT_EQ(Order(h), "0 1 2 3 4 5 | 6 7") << c.name;
        EXPECT_EQ(h.SelectedText(), "Item 0") << c.name;
        // CanMoveItem entries are fine here, as the drag passed over places before it was
        // cancelled. Only a completed move or a reported right click would be wrong.
        for (const std::string& call : h.mover.calls) {
            EXPECT_EQ(call.find("OnItemMoved"), std::string::npos) << c.name;
            EXPECT_EQ(call.find("OnRightButtonUp"), std::string::npos) << c.name << ": the right press was the cancel";
        }
        EXPECT_NE(h.Cursor(), Shape::SizeAll) << c.name;
        // The pane works as before afterwards.
        h.Click(h.Place(2));
        EXPECT_EQ(h.SelectedText(), "Item 2") << c.name;
    }
}

TEST(Reorder, AForbiddenPlaceShowsNoAndADropThereCancels) {
    Pane h;
    // Place 0 is refused, while the places passed on the way to it remain allowed.
    h.mover.forbidden = {0};
    h.DragTo(h.Place(3), h.Place(0), false);
    EXPECT_EQ(h.Cursor(), Shape::No);
    h.LeftUp();
    h.Pump();
    EXPECT_EQ(Order(h), "0 1 2 3 4 5 | 6 7");
    // The question is the last entry, so no OnItemMoved followed the release.
    EXPECT_EQ(h.mover.calls.back(), "CanMoveItem Item 3 to 0");

    // Past it to an allowed place the drag goes on and drops (a second press at once would
    // be a double click).
    h.Advance(1000);
    h.mover.calls.clear();
    h.DragTo(h.Place(3), h.Place(0), false);
    EXPECT_EQ(h.Cursor(), Shape::No);
    // The refusal belongs to the place, not to the drag: place 1 is asked about anew, the cursor
    // changes back and the drop there counts.
    h.MoveTo(h.Place(1));
    EXPECT_EQ(h.Cursor(), Shape::SizeAll);
    h.LeftUp();
    EXPECT_EQ(Order(h), "0 3 1 2 4 5 | 6 7");
}

// Up and Down move a stripe, Left and Right a button. The bar's alignment decides which sideways
// key means the next place: Right when aligned right, Left when aligned left. Thus Item 6 changes
// with Item 7 by opposite keys in the two alignments.
TEST(Reorder, TheKeyboardChordMovesTheFocusElementThroughTheSamePath) {
    const struct {
        const char* name;
        int focus; // item index
        UINT key;
        PelmoraTabCtrl::ButtonsAlign align;
        std::string order;
    } cases[] = {
        {"stripeUp", 2, VK_UP, PelmoraTabCtrl::ButtonsAlignRight, "0 2 1 3 4 5 | 6 7"},
        {"stripeDown", 2, VK_DOWN, PelmoraTabCtrl::ButtonsAlignRight, "0 1 3 2 4 5 | 6 7"},
        {"firstStripeUpGoesNowhere", 0, VK_UP, PelmoraTabCtrl::ButtonsAlignRight, "0 1 2 3 4 5 | 6 7"},
        {"lastStripeDownIntoTheBar", 5, VK_DOWN, PelmoraTabCtrl::ButtonsAlignRight, "0 1 2 3 4 6 | 5 7"},
        {"stripeSidewaysGoesNowhere", 2, VK_RIGHT, PelmoraTabCtrl::ButtonsAlignRight, "0 1 2 3 4 5 | 6 7"},
        {"buttonRightAlignedRight", 6, VK_RIGHT, PelmoraTabCtrl::ButtonsAlignRight, "0 1 2 3 4 5 | 7 6"},
        {"firstButtonLeftUpAmongTheStripes", 6, VK_LEFT, PelmoraTabCtrl::ButtonsAlignRight, "0 1 2 3 4 6 | 5 7"},
        {"buttonLeftAlignedLeft", 6, VK_LEFT, PelmoraTabCtrl::ButtonsAlignLeft, "0 1 2 3 4 5 | 7 6"},
        {"lastButtonLeftAlignedLeftGoesNowhere", 7, VK_LEFT, PelmoraTabCtrl::ButtonsAlignLeft, "0 1 2 3 4 5 | 6 7"},
    };
    for (const auto& c : cases) {
        Pane h;
        h.Arrange(PelmoraTabCtrl::WindowsSplitterStripesButtons, c.align);
        h.ctrl.SetFocus();
        // The pointer is taken before the keys are sent, because after the move the same index may
        // hold the neighbour.
        Item* const item = h.Item(c.focus);
        h.ctrl.SetFocusElement(item);
        // VK_MENU is the Alt key. Both modifiers are down before the arrow and are let go in
        // reverse order, so the next case starts with no key held.
        h.screen->KeyDown(VK_MENU);
        h.screen->KeyDown(VK_SHIFT);
        h.screen->Key(c.key);
        h.screen->KeyUp(VK_SHIFT);
        h.screen->KeyUp(VK_MENU);
        h.Pump();
        EXPECT_EQ(Order(h), c.order) << c.name;
        EXPECT_EQ(h.ctrl.GetFocusElement(), PelmoraTabCtrl::HitResult(item)) << c.name << ": the focus follows";
        const bool moved = c.order != "0 1 2 3 4 5 | 6 7";
        // A move logs one question and one notice. A key that leads nowhere does not even ask the
        // owner, so its log stays empty.
        EXPECT_EQ(h.mover.calls.size(), moved ? 2u : 0u) << c.name;
    }

    // The veto holds for the keyboard; without Shift, or with reordering off, nothing moves.
    Pane h;
    h.ctrl.SetFocus();
    h.ctrl.SetFocusElement(h.Item(2));
    h.mover.forbidden = {1};
    // The first pass asks for place 1 and is refused; the second, with Alt alone, must not ask at
    // all.
    for (bool shift : {true, false}) {
        h.screen->KeyDown(VK_MENU);
        if (shift) h.screen->KeyDown(VK_SHIFT);
        h.screen->Key(VK_UP);
        if (shift) h.screen->KeyUp(VK_SHIFT);
        h.screen->KeyUp(VK_MENU);
    }
    h.ctrl.SetReorder(false);
    // The veto is lifted so that only the switched-off reordering can stop the next chord.
    h.mover.forbidden.clear();
    h.screen->KeyDown(VK_MENU);
    h.screen->KeyDown(VK_SHIFT);
    h.screen->Key(VK_DOWN);
    h.screen->KeyUp(VK_SHIFT);
    h.screen->KeyUp(VK_MENU);
    h.Pump();
    EXPECT_EQ(Order(h), "0 1 2 3 4 5 | 6 7");
    // Three attempts and one entry: the refused one. The other two never reached the owner.
    EXPECT_EQ(h.mover.calls, Strings{"CanMoveItem Item 2 to 1"});
}

// The owner destroys the window while the control is still inside the call to it, once from the
// question and once from the notice.
TEST(Reorder, TheOwnerClosingTheControlInItsAnswersEndsTheDragQuietly) {
    for (bool onAsk : {true, false}) {
        {
            // The inner block destroys this pane before `k` is built, so the two do not exist at
            // once.
            Pane h;
            h.mover.closeOnAsk = onAsk;
            h.mover.closeOnMoved = !onAsk;
            // With closeOnAsk the window goes in the middle of the drag, and the remaining moves
            // and the release arrive after it. With closeOnMoved it goes at the drop.
            h.DragTo(h.Place(1), h.Place(4));
            h.MoveTo(h.Place(2));
            h.Pump();
            EXPECT_FALSE(::IsWindow(h.ctrl.GetSafeHwnd())) << onAsk;
            EXPECT_FALSE(h.ctrl.IsDraggingItem()) << onAsk;
            // A capture left behind would keep sending the mouse to a window that no longer
            // exists.
            EXPECT_FALSE(::GetCapture()) << onAsk;
        }
        // Through MoveItem too.
        Pane k;
        k.mover.closeOnAsk = onAsk;
        k.mover.closeOnMoved = !onAsk;
        // False although the owner allowed the move: a control closed on the way does not report
        // success, not even when the notice had already gone out.
        EXPECT_FALSE(k.ctrl.MoveItem(k.Item(1), 3)) << onAsk;
        EXPECT_FALSE(::IsWindow(k.ctrl.GetSafeHwnd())) << onAsk;
    }
}

TEST(Reorder, MoveItemRefusesWhatIsNoMove) {
    Pane h;
    // An item the control does not hold, so there is no place to move it from.
    PelmoraTabCtrl::Item stranger;
    // Leaves seven visible items, so the valid positions run from 0 to 6 and 7 is the first one
    // too high.
    h.Item(4)->visible = false;
    h.ctrl.Update();
    EXPECT_FALSE(h.ctrl.MoveItem(nullptr, 0));
    EXPECT_FALSE(h.ctrl.MoveItem(&stranger, 0));
    EXPECT_FALSE(h.ctrl.MoveItem(h.Item(4), 0)) << "hidden";
    EXPECT_FALSE(h.ctrl.MoveItem(h.Item(1), 1)) << "its own place";
    EXPECT_FALSE(h.ctrl.MoveItem(h.Item(1), -1));
    EXPECT_FALSE(h.ctrl.MoveItem(h.Item(1), 7)) << "seven visible items";
    EXPECT_EQ(Order(h), "0 1 2 3 (4) 5 | 6 7");
    // The highest valid position is the end of the bar. Item 1 leaves the stripes, Item 6 takes
    // the freed place and the hidden Item 4 stays between its neighbours.
    EXPECT_TRUE(h.ctrl.MoveItem(h.Item(1), 6));
    EXPECT_EQ(Order(h), "0 2 3 (4) 5 6 | 7 1");
}

TEST(Reorder, TheSavedStateKeepsTheNewOrder) {
    ctrltest::TestProfile profile;
    std::vector<std::uint8_t> before;
    {
        Pane h;
        // A save with the untouched order first, as the measure for the size comparison below.
        ASSERT_TRUE(h.ctrl.SaveState(&profile.app));
        before = profile.Read();
        // Selects an item other than the default one, so that the restored selection can be told
        // from that of a new pane.
        h.Click(h.Place(3));
        h.DragTo(h.Place(7), h.Place(1));
        ASSERT_EQ(Order(h), "0 7 1 2 3 4 | 5 6");
        ASSERT_TRUE(h.ctrl.SaveState(&profile.app));
    }
    EXPECT_EQ(profile.Read().size(), before.size()) << "the same layout of bytes";
    Pane fresh;
    ASSERT_TRUE(fresh.ctrl.LoadState(&profile.app));
    fresh.ctrl.Update();
    EXPECT_EQ(Order(fresh), "0 7 1 2 3 4 | 5 6");
    // Item 3 stands at index 4 in the saved order, so a selection restored against the old order
    // would show another item.
    EXPECT_EQ(fresh.SelectedText(), "Item 3");
}

TEST(Reorder, AReaderHearsOneMoveAndTheNewPosition) {
    Pane h;
    AccessibleRecorder bus;
    // The window answers WM_GETOBJECT with a pointer to its node, carried in the message result.
    auto* pane = reinterpret_cast<AccessibleNode*>(
        ::SendMessage(h.ctrl.GetSafeHwnd(), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)));
    ASSERT_NE(pane, nullptr);
    bus.Walk();
    bus.Take();
    // The caption comes first, so the tabs count from 1.
    const auto moves = [&bus] {
        // Take empties the recorder, so each call returns only what came since the one before;
        // other events are dropped to leave the move itself.
        Strings out;
        for (const std::string& e : bus.Take())
            if (e.rfind("remove PageTabList", 0) == 0 || e.rfind("add PageTabList", 0) == 0 || e.rfind("announce", 0) == 0)
                out.push_back(e);
        return out;
    };
    h.DragTo(h.Place(0), h.Place(5));
    // Place 5 is child 6 because the caption is child 0. The announced "6 of 8" is the same number
    // for another reason: it counts the visible items from one.
    EXPECT_EQ(moves(), (Strings{"remove PageTabList '' 1 PageTab 'Item 0'", "add PageTabList '' 6 PageTab 'Item 0'",
                                "announce PageTab 'Item 0' '6 of 8'"}));
    h.ctrl.SetFocus();
    // Index 5 is Item 0 now, after the drag above; the chord takes it back up one place, from
    // child 6 to child 5.
    h.ctrl.SetFocusElement(h.Item(5));
    h.screen->KeyDown(VK_MENU);
    h.screen->KeyDown(VK_SHIFT);
    h.screen->Key(VK_UP);
    h.screen->KeyUp(VK_SHIFT);
    h.screen->KeyUp(VK_MENU);
    h.Pump();
    EXPECT_EQ(moves(), (Strings{"remove PageTabList '' 6 PageTab 'Item 0'", "add PageTabList '' 5 PageTab 'Item 0'",
                                "announce PageTab 'Item 0' '5 of 8'"}));
}

// Through the drawing extension: the room where the item lands, the others shifted into the
// places a drop gives them, and the picture made once; without the extension the control's
// own looks, in the system's highlight colour.
class MoveLook : public ctrltest::RecordingDraw, public PelmoraTabCtrl::MoveDraw {
public:
    void DrawDropPlace(PelmoraTabCtrl*, CDC*, Item* item, const RECT* rect) override {
        calls.push_back("DropPlace " + item->text + " " + ctrltest::RectText(*rect));
    }
    void DrawDragPicture(PelmoraTabCtrl*, CDC*, Item* item, const RECT* rect) override {
        calls.push_back("DragPicture " + item->text + " " + ctrltest::RectText(*rect));
    }
};

TEST(Reorder, TheDragPaintsTheRoomTheShiftedItemsAndThePicture) {
    Pane h;
    MoveLook look;
    h.ctrl.SetDraw(&look);
    h.ctrl.Update();
    h.Pump();
    // Copies, not references: the items' rectangles can change during the drag, and the checks
    // need the places as they were before it.
    const RECT place1 = h.Item(1)->rect;
    const RECT place2 = h.Item(2)->rect;
    const RECT place3 = h.Item(3)->rect;
    Item* const dragged = h.Item(1);
    // Drops the normal painting done so far, so the log holds only what the drag paints.
    look.calls.clear();
    h.DragTo(h.Place(1), h.Place(3), false);
    const Strings names = look.Names();
    const auto has = [&](const std::string& s) { return std::find(names.begin(), names.end(), s) != names.end(); };
    // The room is painted at place 3, where Item 1 would land, and not at the place it came from.
    EXPECT_TRUE(has("DropPlace Item 1 " + ctrltest::RectText(place3)));
    // The picture has its own surface: the rectangle starts at 0,0 and has the width and height of
    // the item.
    EXPECT_TRUE(has("DragPicture Item 1 0,0," + std::to_string(place1.right - place1.left) + "," +
                    std::to_string(place1.bottom - place1.top)));
    // Once for the whole drag, although the pointer moved several times; later moves reuse the
    // picture.
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& s) { return s.rfind("DragPicture", 0) == 0; }), 1);
    // Items 2 and 3 moved up a place; the rectangles are back as the layout has them after.
    EXPECT_TRUE(has("Stripe Item 2 sep"));
    // Checked with the button still down: the shift is for painting only and must not stay in the
    // item, or hit tests and Place would use wrong positions.
    EXPECT_EQ(h.Item(2)->rect.top, place2.top);
    look.calls.clear();
    // One pixel sideways keeps the same drop place, so no item shifts and Item 5, away from the
    // picture, has no reason to be painted again.
    h.MoveTo(POINT{h.Place(3).x + 1, h.Place(3).y});
    h.Pump();
    for (const std::string& call : look.Names())
        EXPECT_EQ(call.find("Stripe Item 5"), std::string::npos) << "only the picture's places repaint: " << call;
    h.LeftUp();
    h.Pump();
    EXPECT_EQ(Order(h), "0 2 3 1 4 5 | 6 7");
    EXPECT_EQ(dragged->rect.top, place3.top);
    // `look` is declared after the pane and so is destroyed before it; the control must not keep a
    // pointer to it.
    h.ctrl.SetDraw(nullptr);
}

} // namespace
