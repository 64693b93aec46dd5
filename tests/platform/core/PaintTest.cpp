// Invalid regions, paint requests and what ends up in the pixel buffer.

#include "platform/core/CPaintDC.h"
#include "platform/core/CWnd.h"
#include "platform/core/WindowApi.h"
#include "support/HeadlessTest.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives real windows through a headless screen and checks two things: which messages a paint
// request leads to, and which colours the pixel buffer holds afterwards. A test creates its
// windows, pumps once so the paints owed to creation are done, clears the log or notes a count,
// and then makes the change under test. Invalidating only marks an area, so the WM_PAINT and the
// new pixels are looked for after the next Pump. FillWnd gives each window a flat colour, so a
// single pixel tells which window was painted there last.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);

// A window that fills its client area with one colour on every paint and counts them.
class FillWnd : public RecordingWnd {
public:
    // The initialiser color(color) sets the member from the parameter of the same name. The name
    // goes to the recorder and is the prefix of this window's log lines, as in "w WM_PAINT".
    FillWnd(MessageRecorder& log, std::string name, COLORREF color)
        : RecordingWnd(log, std::move(name)), color(color) {}
    COLORREF color;
    int paints = 0;

protected:
    // The CPaintDC has to be made even if nothing were drawn, because its constructor and
    // destructor do the BeginPaint and EndPaint that validate the window. The fill covers the
    // whole client area, but the DC clips it to the part that was invalid.
    void OnPaint() override {
        CPaintDC dc(this);
        RECT r{};
        GetClientRect(&r);
        dc.FillSolidRect(&r, color);
        ++paints;
    }
};

class PaintTest : public HeadlessTest {
protected:
    LPCSTR Class() { return AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)); }
    MessageRecorder log;
};

// The erase flag given to InvalidateRect is kept until the paint begins. WM_ERASEBKGND is logged
// after WM_PAINT because it is sent from within BeginPaint, while WM_PAINT is already being
// handled.
TEST_F(PaintTest, InvalidateWithoutEraseGivesPaintWithoutEraseBackground) {
    FillWnd wnd(log, "w", kRed);
    ASSERT_TRUE(wnd.CreateEx(0, Class(), "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 60, 40}, nullptr, 0));
    screen->Pump();
    log.Clear();
    wnd.InvalidateRect(nullptr, FALSE);
    screen->Pump();
    EXPECT_EQ(log.Log({WM_PAINT, WM_ERASEBKGND}), (Lines{"w WM_PAINT"}));
    log.Clear();
    wnd.InvalidateRect(nullptr, TRUE);
    screen->Pump();
    EXPECT_EQ(log.Log({WM_PAINT, WM_ERASEBKGND}), (Lines{"w WM_PAINT", "w WM_ERASEBKGND"}));
}

TEST_F(PaintTest, PaintingValidatesSoNoSecondPaintFollows) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing and
        // get their window as an argument.
        void (*paint)(CWnd&);
    };
    const Case cases[] = {
        {"CPaintDC made and dropped", [](CWnd& w) { CPaintDC dc(&w); }},
        {"BeginPaint and EndPaint",
         [](CWnd& w) {
             PAINTSTRUCT ps;
             w.BeginPaint(&ps);
             w.EndPaint(&ps);
         }},
        {"ValidateRect of everything", [](CWnd& w) { w.ValidateRect(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingWnd wnd(log, "w");
        // Returning nullopt lets the window handle the message as usual, while returning a value
        // ends the handling there. The 0 for WM_PAINT therefore leaves c.paint as the only thing
        // that can validate the window.
        wnd.SetHook([&](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_PAINT) return std::nullopt;
            c.paint(wnd);
            return 0;
        });
        ASSERT_TRUE(wnd.CreateEx(0, Class(), "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 60, 40}, nullptr, 0));
        screen->Pump();
        log.Clear();
        wnd.Invalidate(FALSE);
        screen->Pump();
        // Had the window stayed invalid, this second pump would deliver another WM_PAINT and the
        // count below would be 2.
        screen->Pump();
        EXPECT_EQ(log.Log({WM_PAINT}).size(), 1u);
        RECT update{};
        EXPECT_FALSE(::GetUpdateRect(wnd.GetSafeHwnd(), &update, FALSE));
    }
}

// No hook and no OnPaint of its own here, so the default handling alone must validate the window
// for the count to stay at 1 over two pumps.
TEST_F(PaintTest, DefaultPaintHandlingValidates) {
    RecordingWnd wnd(log, "w");
    ASSERT_TRUE(wnd.CreateEx(0, Class(), "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 60, 40}, nullptr, 0));
    screen->Pump();
    log.Clear();
    wnd.Invalidate();
    screen->Pump();
    screen->Pump();
    EXPECT_EQ(log.Log({WM_PAINT}).size(), 1u);
}

// No pump may come between the two calls: the validation has to cancel the request before a
// WM_PAINT is made from it.
TEST_F(PaintTest, ValidatedWindowGetsNoPaint) {
    RecordingWnd wnd(log, "w");
    ASSERT_TRUE(wnd.CreateEx(0, Class(), "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 60, 40}, nullptr, 0));
    screen->Pump();
    log.Clear();
    wnd.InvalidateRect(nullptr, FALSE);
    wnd.ValidateRect(nullptr);
    screen->Pump();
    EXPECT_TRUE(log.Log({WM_PAINT}).empty());
}

TEST_F(PaintTest, PaintRectangleIsTheInvalidPart) {
    RECT painted{};
    RecordingWnd wnd(log, "w");
    wnd.SetHook([&](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT) return std::nullopt;
        PAINTSTRUCT ps;
        wnd.BeginPaint(&ps);
        // The paint owed to creation also passes here and stores its own rectangle. The one after
        // InvalidateRect overwrites it, so the final check sees {10, 20, 30, 40}.
        painted = ps.rcPaint;
        wnd.EndPaint(&ps);
        return 0;
    });
    ASSERT_TRUE(wnd.CreateEx(0, Class(), "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 80}, nullptr, 0));
    screen->Pump();
    const RECT part{10, 20, 30, 40};
    wnd.InvalidateRect(&part, FALSE);
    screen->Pump();
    EXPECT_EQ(painted, part);
}

// Many children painted one after another, where a later paint makes work for a child the
// search has gone past: the child it invalidates, the hidden one it shows, and the one whose
// own paint left it invalid (painted again at the next wake-up) are all painted, with what
// they show now.
TEST_F(PaintTest, WorkMadeDuringARoundOfChildPaintsIsNotPassedOver) {
    FillWnd parent(log, "parent", kRed);
    // WS_CLIPCHILDREN keeps the parent's own paint off the children, so it cannot add to the paint
    // counts checked at the end.
    ASSERT_TRUE(parent.CreateEx(0, Class(), "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 400, 40},
                                nullptr, 0));
    constexpr int kChildren = 30;
    std::vector<std::unique_ptr<FillWnd>> kids;
    for (int i = 0; i < kChildren; ++i) {
        // Appended rather than "c" + ...: GCC 12's optimiser warns wrongly about that one.
        std::string name = "c";
        name += std::to_string(i);
        kids.push_back(std::make_unique<FillWnd>(log, name, kBlue));
        // Each child is 10 wide at a step of 12, so none overlap and the last, at 348 to 358,
        // still fits in the 400 wide parent. Child 25 starts hidden and so is not painted in the
        // first pump.
        ASSERT_TRUE(kids.back()->Create(Class(), "", WS_CHILD | (i == 25 ? 0 : WS_VISIBLE),
                                        RECT{i * 12, 0, i * 12 + 10, 10}, &parent, static_cast<UINT>(i + 1)));
    }
    screen->Pump();
    // The search goes front first: the last made first. The first made, last in the round,
    // makes work for windows already passed.
    FillWnd& last = *kids[0];
    FillWnd& invalidated = *kids[20];
    FillWnd& shown = *kids[25];
    FillWnd& stubborn = *kids[10];
    // Cleared before the new work is made, so a further paint of this window could not invalidate
    // the others again and upset their counts.
    bool once = true;
    last.SetHook([&](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_PAINT && once) {
            once = false;
            invalidated.color = kGreen;
            invalidated.Invalidate(FALSE);
            shown.color = kGreen;
            shown.ShowWindow(SW_SHOW);
        }
        return std::nullopt;
    });
    bool leaveInvalid = true;
    stubborn.SetHook([&](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The exchange reads the flag and clears it in one step: the first WM_PAINT is swallowed
        // without validating, and later ones go on to OnPaint.
        if (m == WM_PAINT && std::exchange(leaveInvalid, false))
            return 0; // not validated: waits for the next wake-up
        return std::nullopt;
    });
    stubborn.color = kGreen;
    for (auto& k : kids)
        k->Invalidate(FALSE);
    screen->Pump();
    EXPECT_EQ(screen->Pixel(invalidated.GetSafeHwnd(), POINT{5, 5}), kGreen);
    EXPECT_EQ(screen->Pixel(shown.GetSafeHwnd(), POINT{5, 5}), kGreen);
    EXPECT_EQ(invalidated.paints, 3); // made, the round, after the last one's paint
    EXPECT_EQ(stubborn.paints, 1) << "deferred, not painted again in the same round";
    // The point lies outside the 400 by 40 parent, so the move serves only to wake the loop. The
    // window left invalid is then painted without a new Invalidate.
    screen->MoveMouse(POINT{300, 300});
    EXPECT_EQ(stubborn.paints, 2);
    EXPECT_EQ(screen->Pixel(stubborn.GetSafeHwnd(), POINT{5, 5}), kGreen);
    // Most children count 2, one paint after creation and one in the round. Child 20 has a third
    // from being invalidated again, and child 25 has only the one that followed its showing.
    for (int i = 0; i < kChildren; ++i)
        EXPECT_EQ(kids[static_cast<std::size_t>(i)]->paints, i == 20 ? 3 : i == 25 ? 1 : 2) << i;
}

TEST_F(PaintTest, ParentThatClipsChildrenLeavesAVisibleChildsPixelsAlone) {
    for (const bool clip : {true, false}) {
        SCOPED_TRACE(clip ? "WS_CLIPCHILDREN" : "no WS_CLIPCHILDREN");
        FillWnd parent(log, "parent", kRed), child(log, "child", kBlue);
        const DWORD style = WS_POPUP | WS_VISIBLE | (clip ? WS_CLIPCHILDREN : 0);
        ASSERT_TRUE(parent.CreateEx(0, Class(), "", style, RECT{0, 0, 100, 100}, nullptr, 0));
        ASSERT_TRUE(child.Create(Class(), "", WS_CHILD | WS_VISIBLE, RECT{20, 20, 60, 60}, &parent, 1));
        screen->Pump();
        ASSERT_EQ(screen->Pixel(child.GetSafeHwnd(), POINT{5, 5}), kBlue);
        ASSERT_EQ(screen->Pixel(parent.GetSafeHwnd(), POINT{5, 5}), kRed);

        const int childPaints = child.paints;
        parent.color = kGreen;
        parent.Invalidate(FALSE);
        screen->Pump();
        EXPECT_EQ(screen->Pixel(parent.GetSafeHwnd(), POINT{5, 5}), kGreen);
        // The child covers 20 to 59 on both axes, since right and bottom are exclusive. So (19,
        // 19) and (60, 60) are the parent's pixels nearest its corners, and (0, 0) and (39, 39)
        // below are the child's own outermost ones.
        EXPECT_EQ(screen->Pixel(parent.GetSafeHwnd(), POINT{19, 19}), kGreen);
        EXPECT_EQ(screen->Pixel(parent.GetSafeHwnd(), POINT{60, 60}), kGreen);
        // Clipped or not, the child ends up showing itself: without clipping it repaints after the parent.
        EXPECT_EQ(screen->Pixel(child.GetSafeHwnd(), POINT{0, 0}), kBlue);
        EXPECT_EQ(screen->Pixel(child.GetSafeHwnd(), POINT{39, 39}), kBlue);
        // Only the clipped case has a fixed count. Without clipping the child must repaint over
        // the parent's green, so its count is left unchecked.
        if (clip) {
            EXPECT_EQ(child.paints, childPaints) << "a clipped child has nothing to repaint";
        }
        // The child window goes with its parent, so the next round starts with neither on the
        // screen.
        parent.DestroyWindow();
    }
}

TEST_F(PaintTest, AParentThatDoesNotClipRepaintsEveryDescendantItPaintsOver) {
    // The parent's paint covers its grandchild even when the child between them clips its
    // own children (a dialog, a pane, the selected item's list).
    FillWnd parent(log, "parent", kRed), child(log, "child", kBlue), grandchild(log, "grandchild", kGreen);
    ASSERT_TRUE(parent.CreateEx(0, Class(), "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, 0));
    ASSERT_TRUE(child.Create(Class(), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT{10, 10, 90, 90}, &parent, 1));
    ASSERT_TRUE(grandchild.Create(Class(), "", WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 50}, &child, 2));
    screen->Pump();
    ASSERT_EQ(screen->Pixel(grandchild.GetSafeHwnd(), POINT{5, 5}), kGreen);
    parent.Invalidate(FALSE);
    screen->Pump();
    // The child's (5, 5) is (15, 15) in the parent, outside the grandchild, which starts at (20,
    // 20) there. Each level is thus read where no deeper window covers it.
    EXPECT_EQ(screen->Pixel(child.GetSafeHwnd(), POINT{5, 5}), kBlue);
    EXPECT_EQ(screen->Pixel(grandchild.GetSafeHwnd(), POINT{5, 5}), kGreen);
    EXPECT_EQ(screen->Pixel(grandchild.GetSafeHwnd(), POINT{39, 39}), kGreen);
}

TEST_F(PaintTest, ClipSiblingsKeepsALowerSiblingOffTheUpperOne) {
    FillWnd parent(log, "parent", kRed), a(log, "a", kGreen), b(log, "b", kBlue);
    ASSERT_TRUE(parent.CreateEx(0, Class(), "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 100, 100}, nullptr, 0));
    ASSERT_TRUE(a.Create(Class(), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{10, 10, 60, 60}, &parent, 1));
    ASSERT_TRUE(b.Create(Class(), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{40, 40, 90, 90}, &parent, 2));
    screen->Pump();
    // GW_CHILD gives the topmost child, so the test asks for the order instead of relying on where
    // a new sibling is placed.
    FillWnd* upper = ::GetWindow(parent.GetSafeHwnd(), GW_CHILD) == a.GetSafeHwnd() ? &a : &b;
    FillWnd* lower = upper == &a ? &b : &a;
    ASSERT_EQ(screen->Pixel(parent.GetSafeHwnd(), POINT{45, 45}), upper->color);
    // The lower one repaints all of itself; the overlap still shows the upper one.
    lower->Invalidate(FALSE);
    screen->Pump();
    EXPECT_EQ(screen->Pixel(parent.GetSafeHwnd(), POINT{45, 45}), upper->color);
    // The squares share only 40 to 59, so (45, 45) belongs to both, while (15, 15) lies in a alone
    // and (85, 85) in b alone.
    EXPECT_EQ(screen->Pixel(parent.GetSafeHwnd(), POINT{15, 15}), a.color);
    EXPECT_EQ(screen->Pixel(parent.GetSafeHwnd(), POINT{85, 85}), b.color);
}

TEST_F(PaintTest, HidingAChildExposesWhatLiesUnderIt) {
    FillWnd parent(log, "parent", kRed), child(log, "child", kBlue);
    ASSERT_TRUE(parent.CreateEx(0, Class(), "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 100, 100}, nullptr, 0));
    ASSERT_TRUE(child.Create(Class(), "", WS_CHILD | WS_VISIBLE, RECT{20, 20, 60, 60}, &parent, 1));
    screen->Pump();
    ASSERT_EQ(screen->Pixel(parent.GetSafeHwnd(), POINT{30, 30}), kBlue);
    child.ShowWindow(SW_HIDE);
    screen->Pump();
    // Read through the parent, (30, 30) is a point inside the child's rectangle. It turns red only
    // if hiding the child invalidates the parent there, as nothing else asks for a paint.
    EXPECT_EQ(screen->Pixel(parent.GetSafeHwnd(), POINT{30, 30}), kRed);
    child.ShowWindow(SW_SHOW);
    screen->Pump();
    EXPECT_EQ(screen->Pixel(parent.GetSafeHwnd(), POINT{30, 30}), kBlue);
}

TEST_F(PaintTest, MoveSendsSizeOnlyWhenTheSizeChangesAndRepaintsBothPlaces) {
    FillWnd parent(log, "parent", kRed), child(log, "child", kBlue);
    ASSERT_TRUE(parent.CreateEx(0, Class(), "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 100, 100}, nullptr, 0));
    ASSERT_TRUE(child.Create(Class(), "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 20, 20}, &parent, 1));
    screen->Pump();
    log.Clear();
    child.MoveWindow(50, 50, 20, 20);
    // Checked without a pump, because WM_SIZE is sent during MoveWindow itself. The earlier Clear
    // matters too, as it drops any WM_SIZE logged at creation.
    EXPECT_TRUE(log.Of(WM_SIZE).empty());
    child.MoveWindow(50, 50, 30, 25);
    const auto sizes = log.Of(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    // WM_SIZE packs the client width in the low word and the height in the high word. The child
    // has no border, so these equal the 30 and 25 it was given.
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(sizes[0].lParam)), 30);
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(sizes[0].lParam)), 25);
    screen->Pump();
    EXPECT_EQ(screen->Pixel(parent.GetSafeHwnd(), POINT{5, 5}), kRed);    // uncovered
    EXPECT_EQ(screen->Pixel(parent.GetSafeHwnd(), POINT{60, 60}), kBlue); // covered
}

}  // namespace
