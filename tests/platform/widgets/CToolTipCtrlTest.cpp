/*
 * Drives a tooltip with simulated pointer moves and a virtual clock, and checks which text is up,
 * when, and where on the screen. A host window offers each message to the tip before its own
 * handling, so pointer moves over that host reach the tip as they would in a running program. The
 * fixture registers two adjoining tools on the host. Tests then move the pointer, advance the
 * clock and read the text back from the control behind the tip's window handle. No test waits in
 * real time, so delays are checked to the millisecond.
 */
#include "platform/widgets/CToolTipCtrl.h"

#include "platform/widgets/ToolTipControl.h"
#include "platform/widgets/ToolTipPainter.h"
#include "platform/widgets/WidgetTheme.h"
#include "WidgetFixture.h"

#include <string>

namespace {

// A host that hands every mouse message to its tooltip, as the navigation pane does.
class RelayingHost : public HostWindow {
public:
    // Not owned. Null until the fixture has created the tip, so earlier messages are not relayed.
    CToolTipCtrl* tip = nullptr;
    BOOL PreTranslateMessage(MSG* msg) override {
        if (tip && tip->GetSafeHwnd()) tip->RelayEvent(msg);
        return HostWindow::PreTranslateMessage(msg);
    }
};

class ToolTipTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        ASSERT_TRUE(relaying.Make(RECT{600, 100, 900, 300}));
        ASSERT_TRUE(tip.Create(&relaying, TTS_ALWAYSTIP));
        relaying.tip = &tip;
        // The rectangles share the edge x = 60, so a move from x = 35 to x = 70 passes straight
        // from one tool to the other with no gap between them.
        RECT one{20, 20, 60, 40}, two{60, 20, 100, 40};
        ASSERT_TRUE(tip.AddTool(&relaying, "Folder List", &one, 1));
        ASSERT_TRUE(tip.AddTool(&relaying, "Shortcuts", &two, 2));
        Pump();
    }
    // Null when no control is found for the handle; ShownText turns that into an empty string, so
    // the tests can compare texts directly.
    const char* Shown() const {
        const ToolTipControl* c = ToolTipControl::Find(tip.GetSafeHwnd());
        return c ? c->GetShownText() : nullptr;
    }
    std::string ShownText() const { return Shown() ? Shown() : ""; }
    POINT At(int x, int y) { return ToScreen(relaying.GetSafeHwnd(), POINT{x, y}); }

    RelayingHost relaying;
    CToolTipCtrl tip;
};

TEST_F(ToolTipTest, ToolBookkeeping) {
    EXPECT_EQ(tip.GetToolCount(), 2);
    EXPECT_EQ(tip.SendMessage(TTM_GETTOOLCOUNT), 2);
    RECT wider{20, 20, 70, 40};
    EXPECT_TRUE(tip.AddTool(&relaying, "Folder List", &wider, 1));  // same window and id: replaced
    EXPECT_EQ(tip.GetToolCount(), 2);
    tip.DelTool(&relaying, 7);  // unknown: nothing happens
    EXPECT_EQ(tip.GetToolCount(), 2);
    tip.DelTool(&relaying, 2);
    tip.DelTool(&relaying, 1);
    EXPECT_EQ(tip.GetToolCount(), 0);
    EXPECT_FALSE(tip.AddTool(nullptr, "no window", &wider, 3));
    EXPECT_EQ(tip.GetToolCount(), 0);
    CToolTipCtrl unmade;
    EXPECT_EQ(unmade.GetToolCount(), 0);  // no window: fails quietly
    EXPECT_FALSE(unmade.AddTool(&relaying, "x", &wider, 1));
}

TEST_F(ToolTipTest, TimingOnTheVirtualClock) {
    struct Step {
        const char* what;
        enum { Move, Wait, PressButton } op;
        POINT client;
        std::uint64_t ms;
        const char* shown;
    };
    // Each step starts from the state the previous one left. Waits add up: 499 + 1 reaches the 500
    // ms initial delay, and 4999 + 1 the 5000 ms auto-pop delay, counted from the moment the
    // second tip appeared.
    const Step steps[] = {
        {"resting on a tool", Step::Move, {30, 30}, 0, ""},
        {"just before the initial delay", Step::Wait, {}, 499, ""},
        {"at the initial delay", Step::Wait, {}, 1, "Folder List"},
        {"moving within the tool keeps it", Step::Move, {35, 30}, 0, "Folder List"},
        {"to the neighbour: the short reshow delay", Step::Move, {70, 30}, 0, ""},
        {"after the reshow delay", Step::Wait, {}, 100, "Shortcuts"},
        {"until the auto-pop delay", Step::Wait, {}, 4999, "Shortcuts"},
        {"popped", Step::Wait, {}, 1, ""},
        {"and stays away on the same tool", Step::Wait, {}, 3000, ""},
        {"back to the first tool", Step::Move, {30, 30}, 0, ""},
        {"shows again", Step::Wait, {}, 500, "Folder List"},
        {"a press hides it", Step::PressButton, {30, 30}, 0, ""},
        {"for as long as the mouse stays", Step::Wait, {}, 2000, ""},
        {"off every tool", Step::Move, {200, 150}, 0, ""},
        {"nothing comes", Step::Wait, {}, 2000, ""},
    };
    // Only Move reads `client` and only Wait reads `ms`; a press happens wherever the pointer
    // already is.
    for (const Step& s : steps) {
        if (s.op == Step::Move) MoveTo(At(s.client.x, s.client.y));
        if (s.op == Step::Wait) screen->Advance(s.ms);
        if (s.op == Step::PressButton) {
            screen->Press();
            screen->Release();
        }
        EXPECT_EQ(ShownText(), s.shown) << s.what;
        EXPECT_EQ(tip.IsWindowVisible() != FALSE, *s.shown != '\0') << s.what;
    }
}

TEST_F(ToolTipTest, ThePopupShowsNearTheCursorWithAShadow) {
    // CS_DROPSHADOW is a class style, so it is set on the window class through the handle, here
    // before the tip is first shown.
    DWORD style = ::GetClassLong(tip.GetSafeHwnd(), GCL_STYLE);
    ::SetClassLong(tip.GetSafeHwnd(), GCL_STYLE, static_cast<LONG>(style | CS_DROPSHADOW));
    POINT cursor = At(30, 30);
    MoveTo(cursor);
    screen->Advance(500);
    ASSERT_EQ(ShownText(), "Folder List");
    RECT r{};
    tip.GetWindowRect(&r);
    EXPECT_GE(r.top, cursor.y);
    EXPECT_LE(r.top, cursor.y + 30);
    EXPECT_NEAR(r.left, cursor.x, 2);
    RECT client{};
    tip.GetClientRect(&client);
    // The face inside, the shadow along the right edge below its top corner.
    EXPECT_EQ(screen->Pixel(tip.GetSafeHwnd(), POINT{3, 3}), WidgetTheme::ToolTipFace());
    // client.right is one past the last column, so this samples the outermost one, halfway down.
    // The exact shade is left open: it must differ from the face and have equal red and green.
    COLORREF shadow = screen->Pixel(tip.GetSafeHwnd(), POINT{client.right - 1, client.bottom / 2});
    EXPECT_NE(shadow, WidgetTheme::ToolTipFace());
    EXPECT_EQ(GetRValue(shadow), GetGValue(shadow));  // grey
    const char* dir = std::getenv("PELMORA_SCREENSHOT_DIR");
    if (dir) screen->SaveScreenshot(std::string(dir) + "/widgets-tooltip.png");
}

TEST_F(ToolTipTest, LeavingWithoutAMessageHidesTheTip) {
    MoveTo(At(30, 30));
    screen->Advance(500);
    ASSERT_EQ(ShownText(), "Folder List");
    // The pointer goes to another window: the relaying host hears nothing more.
    MoveTo(Center(host.GetSafeHwnd()));
    // With no further message relayed, the tip has to notice the pointer's absence by itself while
    // the clock runs.
    screen->Advance(100);
    EXPECT_EQ(ShownText(), "");
}

// The tool ids are 1 and 2, so the tool count is also the highest id and the loop deletes 2, then
// 1.
TEST_F(ToolTipTest, RebuildingToolsUnderTheCursorKeepsTheTip) {
    MoveTo(At(30, 30));
    screen->Advance(500);
    ASSERT_EQ(ShownText(), "Folder List");
    // What the pane does on every layout: delete the tools by id from the highest, add them again.
    for (int id = tip.GetToolCount(); id >= 1; --id) tip.DelTool(&relaying, static_cast<UINT_PTR>(id));
    RECT one{20, 20, 60, 40}, two{60, 20, 100, 40};
    tip.AddTool(&relaying, "Folder List", &one, 1);
    tip.AddTool(&relaying, "Shortcuts", &two, 2);
    // No virtual time passes between deleting and adding, so when the clock moves on, the tool
    // under the pointer is there again.
    screen->Advance(60);
    EXPECT_EQ(ShownText(), "Folder List");
    // A layout that drops the tool takes the tip away.
    tip.DelTool(&relaying, 2);
    tip.DelTool(&relaying, 1);
    // The same 60 ms as above, but now no tool is left under the pointer.
    screen->Advance(60);
    EXPECT_EQ(ShownText(), "");
    EXPECT_FALSE(tip.IsWindowVisible());
}

TEST_F(ToolTipTest, DeletingTheObjectDestroysTheWindow) {
    auto* owned = new CToolTipCtrl;
    ASSERT_TRUE(owned->Create(&relaying, TTS_ALWAYSTIP));
    // Taken before the delete, since the object cannot be asked for its handle afterwards.
    HWND h = owned->GetSafeHwnd();
    delete owned;
    EXPECT_FALSE(::IsWindow(h));
}

}  // namespace
