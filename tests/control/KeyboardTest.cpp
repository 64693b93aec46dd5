// The keyboard on the headless window system: the focus element and its walk in every
// layout and alignment, Enter and Space through the click's path, Ctrl+Up/Down against
// the same drags, the context-menu keys, mnemonics and the focus element's operations.

#include "tests/control/CtrlWindowHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ctrltest::CtrlWindowHarness;
using Strings = std::vector<std::string>;
using Hit = PelmoraTabCtrl::HitResult;

// Gives the text that the expectations compare. The three values without an item are dealt with
// first, because whatever is left gets dereferenced through GetItem().
std::string Name(Hit e) {
    if (e.IsNone()) return "none";
    if (e == PelmoraTabCtrl::HitMenuButton) return "menu";
    if (e == PelmoraTabCtrl::HitSplitter) return "splitter";
    return e.GetItem()->text;
}

// Holds the modifier down around one press of vk and lets it go afterwards, so the keys a test
// sends next arrive without it.
void KeyWith(CtrlWindowHarness& h, UINT modifier, UINT vk) {
    h.screen->KeyDown(modifier);
    h.screen->Key(vk);
    h.screen->KeyUp(modifier);
}

// --- The walk: eight items, "Item 3" hidden, "Item 1" disabled, items 5 to 7 buttons ---

struct WalkCase {
    // Becomes the last part of the gtest name, so it must be unique within the table and hold
    // nothing but letters, digits and underscores.
    const char* name;
    PelmoraTabCtrl::Layout layout;
    PelmoraTabCtrl::ButtonsAlign align;
    Strings after; // the focus element after each key of kWalk
};

// A key added here needs an entry at the same place in each of the four sequences below, since
// whole vectors are compared. With the bar below the stripes, the first Up and the fifth Down meet
// an edge and leave the element where it is.
const UINT kWalk[] = {VK_UP,    VK_DOWN,  VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT,
                      VK_RIGHT, VK_LEFT,  VK_END,  VK_LEFT, VK_UP,   VK_HOME};

// Bar below the stripes: Down walks 0, 1 (disabled), 2, 4 (3 hidden) and enters the bar at
// its first button; Right follows the screen: 5 6 7 menu, or 7 6 5 menu aligned left.
// Bar above: Up from the first stripe enters the bar, Down leaves it; Left/Right on a
// stripe lead nowhere.
const Strings kBelowRight = {"Item 0", "Item 1", "Item 2", "Item 4", "Item 5", "Item 5", "Item 6",
                              "Item 7", "Item 6", "menu",   "Item 7", "Item 4", "Item 0"};
// On screen the bar reads 7 6 5 menu, so Right from Item 5 lands on the menu button and the second
// Right has nowhere to go. Left then returns to Item 5, both before and after End.
const Strings kBelowLeft = {"Item 0", "Item 1", "Item 2", "Item 4", "Item 5", "Item 5", "menu",
                             "menu",   "Item 5", "menu",   "Item 5", "Item 4", "Item 0"};
// Up enters the bar at Item 5, five Downs give 0, 1, 2, 4 and 4 again, and the sideways keys do
// nothing on a stripe. Home ends on Item 0 although the bar lies above it: Home and End follow the
// order of the items, not the screen.
const Strings kAboveRight = {"Item 5", "Item 0", "Item 1", "Item 2", "Item 4", "Item 4", "Item 4",
                              "Item 4", "Item 4", "menu",   "Item 7", "Item 7", "Item 0"};
// Differs from the right alignment after End: the button beside the menu button is now Item 5, so
// Left goes there, and Up finds nothing above the bar.
const Strings kAboveLeft = {"Item 5", "Item 0", "Item 1", "Item 2", "Item 4", "Item 4", "Item 4",
                             "Item 4", "Item 4", "menu",   "Item 5", "Item 5", "Item 0"};

// The side on which the windows lie plays no part in the walk. The two layouts with the bar under
// the stripes share one pair of sequences, the two with the bar over them the other.
const WalkCase kWalks[] = {
    {"layout0Right", PelmoraTabCtrl::WindowsSplitterStripesButtons, PelmoraTabCtrl::ButtonsAlignRight, kBelowRight},
    {"layout0Left", PelmoraTabCtrl::WindowsSplitterStripesButtons, PelmoraTabCtrl::ButtonsAlignLeft, kBelowLeft},
    {"layout3Right", PelmoraTabCtrl::StripesButtonsSplitterWindows, PelmoraTabCtrl::ButtonsAlignRight, kBelowRight},
    {"layout3Left", PelmoraTabCtrl::StripesButtonsSplitterWindows, PelmoraTabCtrl::ButtonsAlignLeft, kBelowLeft},
    {"layout1Right", PelmoraTabCtrl::WindowsSplitterButtonsStripes, PelmoraTabCtrl::ButtonsAlignRight, kAboveRight},
    {"layout1Left", PelmoraTabCtrl::WindowsSplitterButtonsStripes, PelmoraTabCtrl::ButtonsAlignLeft, kAboveLeft},
    {"layout2Right", PelmoraTabCtrl::ButtonsStripesSplitterWindows, PelmoraTabCtrl::ButtonsAlignRight, kAboveRight},
    {"layout2Left", PelmoraTabCtrl::ButtonsStripesSplitterWindows, PelmoraTabCtrl::ButtonsAlignLeft, kAboveLeft},
};

class KeyWalk : public testing::TestWithParam<WalkCase> {};

// Records the element after each key and compares at the end, so a failure prints the whole path
// instead of stopping at the first wrong step.
TEST_P(KeyWalk, MovesAsTheElementsAreSeen) {
    const WalkCase& c = GetParam();
    CtrlWindowHarness h(8, 6);
    h.Item(3)->visible = false;
    h.Item(1)->disabled = true;
    // Hidden items do not count: four stripes are Items 0, 1, 2 and 4, which makes Item 5 the
    // first button, as the sequences expect.
    h.ctrl.SetStripeCount(4);
    h.ctrl.SetLayout(c.layout);
    h.ctrl.SetButtonsAlign(c.align);
    h.ctrl.Update();
    h.ctrl.SetFocus();
    EXPECT_EQ(Name(h.ctrl.GetFocusElement()), "Item 0") << "starts on the selected item";
    Strings seen;
    for (UINT key : kWalk) {
        h.screen->Key(key);
        seen.push_back(Name(h.ctrl.GetFocusElement()));
    }
    EXPECT_EQ(seen, c.after);
    EXPECT_TRUE(h.owner.calls.empty()) << "moving the focus selects nothing";
    EXPECT_EQ(h.SelectedText(), "Item 0");
    // The walk moves an element inside the control. The window focus stays on the control and does
    // not pass to an item's window, as it does after a selection.
    EXPECT_EQ(::GetFocus(), h.ctrl.GetSafeHwnd());
}

// Yields names such as Table/KeyWalk.MovesAsTheElementsAreSeen/layout0Right.
INSTANTIATE_TEST_SUITE_P(Table, KeyWalk, testing::ValuesIn(kWalks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Keyboard, WithoutButtonsOrMenuButtonTheWalkStaysInTheStripes) {
    CtrlWindowHarness h(3, 3);
    h.ctrl.SetShowMenuButton(false);
    h.ctrl.Update();
    h.ctrl.SetFocus();
    // With no bar and no menu button, End means the last stripe, and neither Down nor Right finds
    // anything beyond it.
    for (UINT key : {VK_END, VK_DOWN, VK_RIGHT}) h.screen->Key(key);
    EXPECT_EQ(Name(h.ctrl.GetFocusElement()), "Item 2");
}

// Moving the focus asks for the two elements' pixels only, and only while the cue shows.
TEST(Keyboard, AFocusMoveRepaintsTheOldAndTheNewElement) {
    CtrlWindowHarness h;
    h.ctrl.SetFocus();
    h.screen->Key(VK_SHIFT); // cues on
    // Paints what gaining the focus and showing the cue left invalid. Without this, pending()
    // would mix that area with the one the move asks for.
    h.Pump();
    // FALSE reads the pending area without erasing the background. Win32 reports one bounding
    // rectangle, which is why the expectation below is the union of the two elements.
    auto pending = [&] {
        RECT r{};
        return ::GetUpdateRect(h.ctrl.GetSafeHwnd(), &r, FALSE) ? ctrltest::RectText(r) : std::string("none");
    };
    ASSERT_EQ(pending(), "none");
    h.ctrl.SetFocusElement(h.Item(2));
    RECT both{};
    ::UnionRect(&both, &h.Item(0)->rect, &h.Item(2)->rect);
    EXPECT_EQ(pending(), ctrltest::RectText(both));
    h.Pump();
    h.ctrl.SetFocusElement(h.Item(2));
    EXPECT_EQ(pending(), "none") << "no move, no repaint";

    // Focus goes to the parent first and the repaint this causes is pumped away, so what pending()
    // reports next can come from the element's move alone.
    h.parent.SetFocus();
    h.Pump();
    h.ctrl.SetFocusElement(h.Item(3));
    EXPECT_EQ(pending(), "none") << "no cue without the focus";
}

// --- Enter and Space: the click's path ---

TEST(Keyboard, EnterAndSpaceActAsAClickOnTheFocusElement) {
    struct Case {
        const char* name;
        // A function instead of an item pointer, because each case builds its own harness and its
        // items do not exist yet when the table is filled.
        Hit (*element)(CtrlWindowHarness&);
        UINT key;
        Strings calls;
        const char* selected;
        bool focusToItem; // the focus went to the new item's window
    };
    // A disabled item and one the owner refuses look the same from outside: CanSelect is asked and
    // OnSelect does not follow. For the item already selected the owner is not even asked.
    const Case cases[] = {
        {"allowed", [](CtrlWindowHarness& h) { return Hit(h.Item(2)); }, VK_RETURN,
         {"CanSelect Item 2", "OnSelect Item 2"}, "Item 2", true},
        {"space", [](CtrlWindowHarness& h) { return Hit(h.Item(7)); }, VK_SPACE,
         {"CanSelect Item 7", "OnSelect Item 7"}, "Item 7", true},
        {"refused", [](CtrlWindowHarness& h) { return Hit(h.Item(4)); }, VK_RETURN, {"CanSelect Item 4"}, "Item 0",
         false},
        {"disabled", [](CtrlWindowHarness& h) { return Hit(h.Item(1)); }, VK_RETURN, {"CanSelect Item 1"}, "Item 0",
         false},
        {"selected", [](CtrlWindowHarness& h) { return Hit(h.Item(0)); }, VK_RETURN, {}, "Item 0", false},
        {"menu", [](CtrlWindowHarness&) { return PelmoraTabCtrl::HitMenuButton; }, VK_RETURN,
         {"OnMenuButtonClicked 177,377,199,399"}, "Item 0", false},
    };
    for (const Case& c : cases) {
        // A new harness for each case keeps the recorded calls and the selection of one case out
        // of the next.
        CtrlWindowHarness h;
        h.Item(1)->disabled = true;
        h.owner.refuse.insert("Item 4");
        h.ctrl.Update();
        h.ctrl.SetFocus();
        ASSERT_TRUE(h.ctrl.SetFocusElement(c.element(h))) << c.name;
        h.screen->Key(c.key);
        EXPECT_EQ(h.owner.calls, c.calls) << c.name;
        EXPECT_EQ(h.SelectedText(), c.selected) << c.name;
        if (c.focusToItem)
            EXPECT_EQ(::GetFocus(), h.ctrl.GetSelected()->wnd) << c.name;
        else
            EXPECT_EQ(::GetFocus(), h.ctrl.GetSafeHwnd()) << c.name;
    }
}

// --- Ctrl+Up / Ctrl+Down: one drag step of a stripe pitch (31 px) ---

TEST(Keyboard, CtrlUpAndDownMoveTheSplitterAsTheSameDrag) {
    using L = PelmoraTabCtrl::Layout;
    // Runs 4 layouts, 2 bar settings, 5 starting counts and 2 keys, 80 pairs in all. The counts
    // sit at and next to both ends of the 8 items, where a step may have nothing left to move.
    for (L layout : {PelmoraTabCtrl::WindowsSplitterStripesButtons, PelmoraTabCtrl::WindowsSplitterButtonsStripes,
                     PelmoraTabCtrl::ButtonsStripesSplitterWindows, PelmoraTabCtrl::StripesButtonsSplitterWindows}) {
        for (bool hideEmptyBar : {false, true}) {
            for (int start : {0, 1, 6, 7, 8}) {
                for (UINT key : {VK_UP, VK_DOWN}) {
                    auto arrange = [&](CtrlWindowHarness& h) {
                        h.ctrl.SetLayout(layout);
                        // Goes together with hiding the empty bar: a visible menu button would
                        // keep the bar on screen even without buttons.
                        h.ctrl.SetShowMenuButton(!hideEmptyBar);
                        h.ctrl.SetHideEmptyButtonBar(hideEmptyBar);
                        h.ctrl.SetStripeCount(start);
                        h.ctrl.Update();
                    };
                    auto bars = [](CtrlWindowHarness& h) {
                        std::string s;
                        // One letter for each item, so a split of six stripes and two buttons
                        // reads "ssssssbb" in a failure message.
                        for (int i = 0; i < 8; ++i) s += h.Item(i)->inButtonBar ? 'b' : 's';
                        return s;
                    };
                    CtrlWindowHarness byKey(8, start);
                    arrange(byKey);
                    byKey.ctrl.SetFocus();
                    KeyWith(byKey, VK_CONTROL, key);

                    CtrlWindowHarness byMouse(8, start);
                    arrange(byMouse);
                    const POINT s = CtrlWindowHarness::Center(byMouse.ctrl.GetSplitterRect());
                    byMouse.MoveTo(s);
                    byMouse.LeftDown();
                    // Screen y grows downwards, so Up is a drag of -31. The sign is the same in
                    // all four layouts, whichever side of the splitter the stripes are on.
                    byMouse.MoveTo(POINT{s.x, s.y + (key == VK_UP ? -31 : 31)});
                    byMouse.LeftUp();

                    const std::string what = "layout " + std::to_string(layout) + (hideEmptyBar ? " hidden bar" : "") +
                                             " from " + std::to_string(start) + (key == VK_UP ? " up" : " down");
                    EXPECT_EQ(bars(byKey), bars(byMouse)) << what;
                    // Compares the position as well, since equal flags alone would not show a
                    // splitter left at a different height.
                    EXPECT_EQ(byKey.ctrl.GetSplitterRect().top, byMouse.ctrl.GetSplitterRect().top) << what;
                    EXPECT_EQ(Name(byKey.ctrl.GetFocusElement()), "Item 0") << what;
                }
            }
        }
    }
}

TEST(Keyboard, AnInactiveSplitterDoesNotMoveFromTheKeyboard) {
    CtrlWindowHarness h(8, 5);
    h.ctrl.SetActiveSplitter(false);
    h.ctrl.Update();
    h.ctrl.SetFocus();
    // Up and Down are both sent because five of eight leaves room in either direction, so a count
    // still at 5 cannot be the effect of an end stop.
    KeyWith(h, VK_CONTROL, VK_UP);
    KeyWith(h, VK_CONTROL, VK_DOWN);
    EXPECT_EQ(h.ctrl.GetStripeCount(), 5);
    EXPECT_EQ(Name(h.ctrl.GetFocusElement()), "Item 0") << "Ctrl+arrows do not walk";
}

// --- The context-menu keys ---

TEST(Keyboard, ShiftF10AndTheMenuKeyAskForTheMenuAtTheElementsCentre) {
    CtrlWindowHarness h;
    h.ctrl.SetFocus();
    h.ctrl.SetFocusElement(h.Item(2));
    // Taken from the item's rectangle in the control's own coordinates, the same ones in which the
    // owner receives the point.
    const POINT stripe = CtrlWindowHarness::Center(h.Item(2)->rect);
    KeyWith(h, VK_SHIFT, VK_F10);
    h.ctrl.SetFocusElement(PelmoraTabCtrl::HitMenuButton);
    h.screen->Key(VK_APPS);
    h.screen->Key(VK_F10);
    const POINT menu = CtrlWindowHarness::Center(h.ctrl.GetMenuButtonRect());
    EXPECT_EQ(h.owner.calls, (Strings{"OnRightButtonUp " + std::to_string(stripe.x) + "," + std::to_string(stripe.y),
                                      "OnRightButtonUp " + std::to_string(menu.x) + "," + std::to_string(menu.y)}))
        << "F10 without Shift asks for nothing";
}

// --- Mnemonics, and keys the control leaves alone ---

TEST(Keyboard, AltWithAnItemsMnemonicSelectsItAsAClickWould) {
    CtrlWindowHarness h;
    // The mnemonic is the e after the single ampersand. The second label has a doubled one in
    // front of its n, so Alt+N must find nothing, while Alt+E must match although the label has a
    // small letter.
    h.Item(2)->text = "It&em && two";
    h.Item(6)->text = "&&not this";
    h.ctrl.Update();
    h.ctrl.SetFocus();
    h.screen->KeyDown(VK_MENU);
    h.screen->Type("n"); // "&&" is a literal ampersand
    h.screen->Type("E");
    h.screen->KeyUp(VK_MENU);
    h.screen->Type("e"); // without Alt a character is no mnemonic
    EXPECT_EQ(h.owner.calls, (Strings{"CanSelect It&em && two", "OnSelect It&em && two"}));
    EXPECT_EQ(::GetFocus(), h.Item(2)->wnd);
}

TEST(Keyboard, TheDialogGetsArrowsAndEnterOnlyWhereTheControlCanUseThem) {
    CtrlWindowHarness h;
    // Asks as a dialog does: the key goes in wParam and the message under consideration in lParam,
    // so the control can answer for that one key.
    auto code = [&](UINT message, WPARAM key) {
        MSG m{};
        m.hwnd = h.ctrl.GetSafeHwnd();
        m.message = message;
        m.wParam = key;
        return h.ctrl.SendMessage(WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&m));
    };
    EXPECT_TRUE(code(WM_KEYDOWN, VK_DOWN) & DLGC_WANTARROWS);
    EXPECT_TRUE(code(WM_KEYDOWN, VK_RETURN) & DLGC_WANTMESSAGE);
    // Tab and Escape stay with the dialog, which needs them to move between controls and to
    // cancel.
    EXPECT_FALSE(code(WM_KEYDOWN, VK_TAB) & (DLGC_WANTMESSAGE | DLGC_WANTTAB));
    EXPECT_FALSE(code(WM_KEYDOWN, VK_ESCAPE) & DLGC_WANTMESSAGE);
    h.Item(4)->text = "&Four";
    EXPECT_TRUE(code(WM_SYSCHAR, 'f') & DLGC_WANTMESSAGE);
    EXPECT_FALSE(code(WM_SYSCHAR, 'g') & DLGC_WANTMESSAGE);
    // No Update() follows this change or the new text above, so the answer has to come from the
    // items as they are when the question is put.
    h.Item(4)->visible = false;
    EXPECT_FALSE(code(WM_SYSCHAR, 'f') & DLGC_WANTMESSAGE) << "hidden items have no mnemonic";

    h.ctrl.SetFocus();
    h.screen->Key(VK_ESCAPE);
    EXPECT_EQ(Name(h.ctrl.GetFocusElement()), "Item 0");
    EXPECT_TRUE(h.owner.calls.empty());
}

// --- The focus element's operations ---

TEST(Keyboard, SetFocusElementTakesOnlyWhatCanHoldTheFocus) {
    CtrlWindowHarness h;
    // A valid object that was never added to the control, so refusing it takes a check that the
    // item belongs to the control.
    PelmoraTabCtrl::Item stranger;
    h.Item(3)->visible = false;
    h.ctrl.Update();
    ASSERT_TRUE(h.ctrl.SetFocusElement(h.Item(5)));
    for (Hit refused : {Hit(), PelmoraTabCtrl::HitSplitter, Hit(h.Item(3)), Hit(&stranger)})
        EXPECT_FALSE(h.ctrl.SetFocusElement(refused)) << Name(refused == Hit(&stranger) ? Hit() : refused);
    EXPECT_EQ(Name(h.ctrl.GetFocusElement()), "Item 5") << "a refusal changes nothing";

    h.ctrl.SetShowMenuButton(false);
    h.ctrl.Update();
    EXPECT_FALSE(h.ctrl.SetFocusElement(PelmoraTabCtrl::HitMenuButton));

    // The element in effect gives way to the selected item when its item is hidden.
    h.Item(5)->visible = false;
    h.ctrl.Update();
    EXPECT_EQ(Name(h.ctrl.GetFocusElement()), "Item 0");
    // The fallback to Item 0 is lasting: showing Item 5 again does not bring back the earlier
    // choice.
    h.Item(5)->visible = true;
    h.ctrl.Update();
    EXPECT_EQ(Name(h.ctrl.GetFocusElement()), "Item 0") << "and stays there";

    // The menu button was switched off above, so once the items are gone nothing is left that
    // could hold the focus element.
    h.ctrl.DeleteAllItems();
    h.ctrl.Update();
    EXPECT_TRUE(h.ctrl.GetFocusElement().IsNone()) << "the menu button is gone too";
}

TEST(Keyboard, APressTakesTheFocusOnlyWhileNoItemCanBeSelected) {
    CtrlWindowHarness h(2, 2);
    // The caption is pressed because it belongs to no item. With Item 0 selected, the press hands
    // the focus to that item's window.
    h.MoveTo(CtrlWindowHarness::Center(h.ctrl.GetCaptionRect()));
    h.LeftDown();
    h.LeftUp();
    EXPECT_EQ(::GetFocus(), h.Item(0)->wnd);
    h.Item(0)->disabled = true;
    h.Item(1)->disabled = true;
    h.ctrl.Update();
    h.Advance(1000); // no double click
    h.LeftDown();
    h.LeftUp();
    EXPECT_EQ(::GetFocus(), h.ctrl.GetSafeHwnd());
    // The walk starts from Item 0 although neither item can be selected, so one Down reaches Item
    // 1.
    h.screen->Key(VK_DOWN);
    EXPECT_EQ(Name(h.ctrl.GetFocusElement()), "Item 1") << "disabled items take the focus";
}

} // namespace
