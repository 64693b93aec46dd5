/*
 * Drives button windows with simulated mouse and keyboard input and checks three results: the
 * check state, the commands the parent receives, and the colour drawn. The fixture's host window
 * records commands in host.commands, and tests that reuse it compare the size of that list or
 * clear it between cases. Tests that look at pixels pump messages or advance the time first,
 * because a new look shows up after the button has repainted. The last test uses a parent of its
 * own that destroys the button during its command.
 */
#include "platform/widgets/ButtonControl.h"

#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/WidgetTheme.h"
#include "WidgetFixture.h"

#include <map>
#include <string>

namespace {

class ButtonTest : public WidgetFixture {
protected:
    // Makes an 80 by 20 child of the host at x, y. Buttons that exist together need different
    // places, since clicks are aimed by position.
    HWND Button(DWORD style, int id, int x = 10, int y = 10) {
        return Child(ButtonControl::kClassName, "button", style, RECT{x, y, x + 80, y + 20}, id);
    }
    static int Check(HWND h) { return static_cast<int>(::SendMessage(h, BM_GETCHECK, 0, 0)); }
};

TEST_F(ButtonTest, AutomaticRadioButtonsExcludeEachOtherWithinTheirGroup) {
    // Two groups: 10..12 and 13..14; a check box (15) in the second group is left alone.
    std::map<int, HWND> b;
    // WS_GROUP starts a group that runs until the next control with WS_GROUP, in creation order.
    // Creating these in another order would change which buttons exclude each other.
    b[10] = Button(BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 10);
    b[11] = Button(BS_AUTORADIOBUTTON, 11, 10, 35);
    b[12] = Button(BS_AUTORADIOBUTTON, 12, 10, 60);
    b[13] = Button(BS_AUTORADIOBUTTON | WS_GROUP, 13, 100, 10);
    b[14] = Button(BS_AUTORADIOBUTTON, 14, 100, 35);
    b[15] = Button(BS_AUTOCHECKBOX, 15, 100, 60);
    ::SendMessage(b[15], BM_SETCHECK, BST_CHECKED, 0);
    struct Step {
        int click;
        std::string checked;  // ids 10..15, 1 for checked
    };
    // Each step starts from the state the last one left. From "000001" a click on 10 gives
    // "100001" and one on 11 moves the mark to "010001"; 13 then adds its own mark, because the
    // first group is not touched.
    const Step steps[] = {
        {10, "100001"}, {11, "010001"}, {13, "010101"}, {14, "010011"},
        {11, "010011"},  // clicking the checked one keeps it checked
        {12, "001011"},
    };
    for (const Step& s : steps) {
        Click(b[s.click]);
        std::string got;
        for (int id = 10; id <= 15; ++id) got += Check(b[id]) ? '1' : '0';
        EXPECT_EQ(got, s.checked) << "after clicking " << s.click;
    }
    // Every click told the parent, with code 0, in order.
    ASSERT_EQ(host.commands.size(), std::size(steps));
    EXPECT_EQ(host.commands[0].id, 10);
    EXPECT_EQ(host.commands[0].code, 0);
    EXPECT_EQ(host.commands[0].from, b[10]);
}

TEST_F(ButtonTest, CheckBoxesAndClicks) {
    struct Case {
        const char* name;
        DWORD style;
        bool disabled;
        // Set through BM_SETCHECK before the click. Push buttons use 0, as they have no check to
        // keep.
        int before;
        int after;
        std::size_t commands;
    };
    // The automatic styles change their own check; plain BS_CHECKBOX leaves that to the parent and
    // just sends the command. Disabled buttons do neither.
    const Case cases[] = {
        {"automatic box toggles on", BS_AUTOCHECKBOX, false, BST_UNCHECKED, BST_CHECKED, 1},
        {"automatic box toggles off", BS_AUTOCHECKBOX, false, BST_CHECKED, BST_UNCHECKED, 1},
        {"plain box only reports", BS_CHECKBOX, false, BST_UNCHECKED, BST_UNCHECKED, 1},
        {"disabled box keeps its check", BS_AUTOCHECKBOX | WS_DISABLED, true, BST_CHECKED, BST_CHECKED, 0},
        {"push button reports", BS_PUSHBUTTON, false, 0, 0, 1},
        {"disabled push button is inert", BS_DEFPUSHBUTTON | WS_DISABLED, true, 0, 0, 0},
    };
    int id = 100;
    for (const Case& c : cases) {
        host.commands.clear();
        HWND h = Button(c.style, ++id);
        ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(c.before), 0);
        // Checked before the click, so the count taken afterwards belongs to the click alone.
        EXPECT_TRUE(host.commands.empty()) << c.name << ": BM_SETCHECK sends no command";
        Click(h);
        EXPECT_EQ(Check(h), c.after) << c.name;
        EXPECT_EQ(host.commands.size(), c.commands) << c.name;
        ::DestroyWindow(h);
    }
}

TEST_F(ButtonTest, ReleasingOutsideIsNoClick) {
    HWND h = Button(BS_AUTOCHECKBOX, 7);
    Press(Center(h));
    // The point is in the button's own coordinates, so 200, 200 lies well outside its 80 by 20
    // area.
    Release(ToScreen(h, POINT{200, 200}));
    EXPECT_EQ(Check(h), BST_UNCHECKED);
    EXPECT_TRUE(host.commands.empty());
    // Out and back in before the release still counts.
    Press(Center(h));
    // Leaving with the button held down must not cancel the press for good: the place of the
    // release decides.
    MoveTo(ToScreen(h, POINT{200, 200}));
    Release(Center(h));
    EXPECT_EQ(Check(h), BST_CHECKED);
    EXPECT_EQ(host.commands.size(), 1u);
}

TEST_F(ButtonTest, HoverFeedbackComesAndGoes) {
    HWND h = Button(BS_PUSHBUTTON, 9);
    Pump();
    // The middle of the 80 by 20 face, in the button's own coordinates.
    POINT inside{40, 10};
    EXPECT_EQ(screen->Pixel(h, inside), WidgetTheme::Face(WidgetTheme::Look::Normal));
    MoveTo(Center(h));
    Pump();
    EXPECT_EQ(screen->Pixel(h, inside), WidgetTheme::Face(WidgetTheme::Look::Hover));
    // The pointer leaves for another window: no message reaches the button, its watch does.
    MoveTo(ToScreen(host.GetSafeHwnd(), POINT{300, 250}));
    // Time has to pass here, because the button learns that the pointer has gone from its own
    // periodic look and not from a message.
    screen->Advance(60);
    EXPECT_EQ(screen->Pixel(h, inside), WidgetTheme::Face(WidgetTheme::Look::Normal));
    // A disabled button shows no hover.
    ::EnableWindow(h, FALSE);
    MoveTo(Center(h));
    Pump();
    EXPECT_EQ(screen->Pixel(h, inside), WidgetTheme::Face(WidgetTheme::Look::Disabled));
}

TEST_F(ButtonTest, SpaceClicksTheFocusedButton) {
    HWND h = Button(BS_AUTOCHECKBOX | WS_TABSTOP, 8);
    ::SetFocus(h);
    // A full press and release. BM_CLICK below acts like a real click too: it toggles the box back
    // and sends a second command.
    Key(VK_SPACE);
    EXPECT_EQ(Check(h), BST_CHECKED);
    EXPECT_EQ(host.commands.size(), 1u);
    ::SendMessage(h, BM_CLICK, 0, 0);
    EXPECT_EQ(Check(h), BST_UNCHECKED);
    EXPECT_EQ(host.commands.size(), 2u);
}

TEST_F(ButtonTest, AButtonMayBeDestroyedByItsOwnCommand) {
    // The parent destroys the button while it handles the click: nothing may touch it after.
    class Destroying : public HostWindow {
    protected:
        // For a control's command lParam is the control's window handle. The base handler runs
        // after the destruction and still records the command, so it may use that handle as a
        // value but not as a live window.
        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
            ::DestroyWindow(reinterpret_cast<HWND>(lParam));
            return HostWindow::OnCommand(wParam, lParam);
        }
    } parent;
    ASSERT_TRUE(parent.Make(RECT{600, 100, 800, 200}));
    // For a child window the menu argument carries the control id, here 3.
    HWND h = ::CreateWindowEx(0, ButtonControl::kClassName, "x", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 5, 5, 60, 20,
                              parent.GetSafeHwnd(), reinterpret_cast<HMENU>(3), nullptr, nullptr);
    Click(h);
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(parent.commands.size(), 1u);
}

}  // namespace
