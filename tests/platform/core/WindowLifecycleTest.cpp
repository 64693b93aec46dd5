// Creation, destruction and what a handle is worth afterwards.

#include "platform/core/CWnd.h"
#include "platform/core/WindowApi.h"
#include "support/HeadlessTest.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives windows through creation, restacking, reparenting and destruction, and checks both the
// CWnd object and the raw handle after each change. Where the order of messages matters, tests use
// RecordingWnd objects that write lines such as "child WM_DESTROY" into the fixture's log, which a
// test then reads back filtered by message. A handle that is needed after its window dies is
// copied first, because the object's own handle reads as null from then on. ASSERT guards the
// steps that later lines build on, EXPECT the independent checks.
class WindowLifecycleTest : public HeadlessTest {
protected:
    LPCSTR Class(UINT style = 0) { return AfxRegisterWndClass(style, ::LoadCursor(nullptr, IDC_ARROW)); }
    // Shared by all the recording windows of a test, so lines from different windows stand in the
    // order they arrived.
    MessageRecorder log;
};

TEST_F(WindowLifecycleTest, CreateReturningMinusOneFailsAndLeavesNoWindow) {
    RecordingWnd wnd(log, "w");
    // A hook that returns a value answers the message itself; nullopt leaves it to the usual
    // handling. Here only WM_CREATE is answered, with the -1 that makes creation fail.
    wnd.SetHook([](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CREATE) return -1;
        return std::nullopt;
    });
    EXPECT_FALSE(wnd.CreateEx(0, Class(), "x", WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, 0));
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
    // The destroy messages are in the filter so that the front() check also proves none of them
    // came before WM_CREATE. The emptiness check must stop the test first, since front() on an
    // empty vector is undefined.
    const Lines seen = log.Log({WM_CREATE, WM_SHOWWINDOW, WM_DESTROY, WM_NCDESTROY});
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "w WM_CREATE");
    // WS_VISIBLE was asked for, so a show message would appear here if creation went on after the
    // refusal.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "w WM_SHOWWINDOW"), 0);
}

TEST_F(WindowLifecycleTest, DestroyReachesTheParentFirstWhileTheChildrenStillExist) {
    RecordingWnd parent(log, "parent"), child(log, "child"), grandchild(log, "grandchild");
    ASSERT_TRUE(parent.CreateEx(0, Class(), "p", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, nullptr, 0));
    ASSERT_TRUE(child.Create(Class(), "c", WS_CHILD | WS_VISIBLE, RECT{10, 10, 100, 100}, &parent, 1));
    ASSERT_TRUE(grandchild.Create(Class(), "g", WS_CHILD | WS_VISIBLE, RECT{5, 5, 50, 50}, &child, 2));
    const HWND childHandle = child.GetSafeHwnd();
    bool childAliveAtParentDestroy = false;
    parent.SetHook([&](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Asked from inside the parent's WM_DESTROY, because by the time DestroyWindow returns the
        // child is gone and the question can no longer be put.
        if (m == WM_DESTROY) childAliveAtParentDestroy = ::IsWindow(childHandle) != FALSE;
        return std::nullopt;
    });
    // Drops what creation logged, so the checks below see only the messages of the destruction.
    log.Clear();
    ASSERT_TRUE(parent.DestroyWindow());
    EXPECT_TRUE(childAliveAtParentDestroy);
    const Lines destroys = log.Log({WM_DESTROY});
    // The order is top down, parent before child before grandchild. For WM_NCDESTROY only the
    // count is pinned, one for each window, not the order.
    EXPECT_EQ(destroys, (Lines{"parent WM_DESTROY", "child WM_DESTROY", "grandchild WM_DESTROY"}));
    EXPECT_EQ(log.Log({WM_NCDESTROY}).size(), 3u);
    EXPECT_EQ(parent.GetSafeHwnd(), nullptr);
    EXPECT_EQ(child.GetSafeHwnd(), nullptr);
    EXPECT_EQ(grandchild.GetSafeHwnd(), nullptr);
}

TEST_F(WindowLifecycleTest, EveryCallOnADestroyedHandleFailsQuietly) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, Class(), "gone", WS_POPUP | WS_VISIBLE, RECT{0, 0, 80, 60}, nullptr, 0));
    const HWND dead = wnd.GetSafeHwnd();
    // Destroyed through the API and not through the object, so the checks at the end show that the
    // object notices a destruction it did not ask for.
    ASSERT_TRUE(::DestroyWindow(dead));

    RECT r{1, 2, 3, 4};
    POINT p{5, 6};
    PAINTSTRUCT ps{};
    char text[8] = "keep";
    EXPECT_FALSE(::IsWindow(dead));
    EXPECT_FALSE(::DestroyWindow(dead));
    EXPECT_EQ(::SendMessage(dead, WM_USER, 1, 2), 0);
    EXPECT_FALSE(::PostMessage(dead, WM_USER, 1, 2));
    EXPECT_FALSE(::ShowWindow(dead, SW_SHOW));
    EXPECT_FALSE(::MoveWindow(dead, 0, 0, 10, 10, TRUE));
    EXPECT_FALSE(::SetWindowPos(dead, nullptr, 0, 0, 10, 10, SWP_NOZORDER));
    EXPECT_FALSE(::IsWindowVisible(dead));
    EXPECT_FALSE(::IsWindowEnabled(dead));
    EXPECT_FALSE(::InvalidateRect(dead, nullptr, TRUE));
    EXPECT_FALSE(::GetClientRect(dead, &r));
    EXPECT_FALSE(::GetWindowRect(dead, &r));
    EXPECT_FALSE(::ScreenToClient(dead, &p));
    EXPECT_EQ(::SetTimer(dead, 1, 10, nullptr), 0u);
    EXPECT_FALSE(::KillTimer(dead, 1));
    // A null result alone would also fit a successful capture with no previous owner, so
    // GetCapture has to confirm that nothing was captured.
    EXPECT_EQ(::SetCapture(dead), nullptr);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(::SetFocus(dead), nullptr);
    // Only the dead handle is ruled out; the test does not demand that no window has the focus.
    EXPECT_NE(::GetFocus(), dead);
    EXPECT_EQ(::GetParent(dead), nullptr);
    EXPECT_EQ(::GetDlgCtrlID(dead), 0);
    EXPECT_EQ(::GetDlgItem(dead, 1), nullptr);
    EXPECT_EQ(::BeginPaint(dead, &ps), nullptr);
    EXPECT_EQ(::GetDC(dead), nullptr);
    EXPECT_EQ(::GetWindowText(dead, text, sizeof text), 0);
    EXPECT_EQ(CWnd::FromHandle(dead), nullptr);
    EXPECT_EQ(::MapWindowPoints(dead, nullptr, &p, 1), 0);
    // The object forgot its window and its calls fail the same way.
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(wnd.DestroyWindow());
    EXPECT_FALSE(wnd.IsWindowVisible());
    // The results of these two calls are not looked at; the check is that they return and the test
    // goes on.
    wnd.Invalidate();
    wnd.MoveWindow(0, 0, 5, 5);
    EXPECT_EQ(wnd.SetTimer(1, 10), 0u);
}

TEST_F(WindowLifecycleTest, NullHandlesFailQuietly) {
    RECT r{};
    EXPECT_FALSE(::IsWindow(nullptr));
    EXPECT_FALSE(::DestroyWindow(nullptr));
    EXPECT_FALSE(::ShowWindow(nullptr, SW_SHOW));
    EXPECT_FALSE(::GetClientRect(nullptr, &r));
    EXPECT_EQ(::SendMessage(nullptr, WM_USER, 0, 0), 0);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

TEST_F(WindowLifecycleTest, ObjectGoingOutOfScopeTakesItsWindow) {
    // Declared outside the inner block so that the value outlives the child object.
    HWND handle = nullptr;
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, Class(), "p", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, 0));
    {
        CWnd child;
        ASSERT_TRUE(child.Create(Class(), "c", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &parent, 7));
        handle = child.GetSafeHwnd();
        // Shows that the id finds the child while it lives, which gives the null result after the
        // block its meaning.
        EXPECT_EQ(::GetDlgItem(parent.GetSafeHwnd(), 7), handle);
    }
    EXPECT_FALSE(::IsWindow(handle));
    EXPECT_EQ(::GetDlgItem(parent.GetSafeHwnd(), 7), nullptr);
    // Messages sent to the old handle go nowhere, even with the parent still alive.
    EXPECT_EQ(::SendMessage(handle, WM_PAINT, 0, 0), 0);
}

TEST_F(WindowLifecycleTest, HandlesAreNotReusedAfterDestruction) {
    std::vector<HWND> seen;
    for (int i = 0; i < 20; ++i) {
        // Destroyed at the end of each pass, so a scheme that recycles freed handles would soon
        // hand out a repeat.
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, Class(), "", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
        seen.push_back(wnd.GetSafeHwnd());
    }
    // Sorting puts equal handles side by side, where adjacent_find sees them; reaching the end
    // means all 20 differ.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

// Children in z-order as creation and restacking leave them: each new child goes in front,
// and the order shows the same way to the sibling queries, to the hit test and on screen.
TEST_F(WindowLifecycleTest, ChildrenKeepTheirZOrderThroughCreationRestackingAndDestruction) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, Class(), "p", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, 0));
    const std::string names = "abcd";
    // The child at index i has the letter names[i], and a destroyed child keeps its slot so that
    // the letters still match. Declared after the parent, the children are also destroyed before
    // it.
    std::vector<std::unique_ptr<CWnd>> kids;
    // Every child over the same square, so the front one is the one a point finds.
    for (std::size_t i = 0; i < names.size(); ++i) {
        kids.push_back(std::make_unique<CWnd>());
        ASSERT_TRUE(kids.back()->Create(Class(), std::string(1, names[i]).c_str(), WS_CHILD | WS_VISIBLE,
                                        RECT{10, 10, 60, 60}, &parent, static_cast<UINT>(i + 1)));
    }
    auto name = [&](HWND h) {
        for (std::size_t i = 0; i < kids.size(); ++i)
            if (kids[i] && kids[i]->GetSafeHwnd() == h)
                return std::string(1, names[i]);
        return std::string("?");
    };
    auto order = [&] {
        // Both strings read front to back: the second walk starts at the last sibling and inserts
        // each letter at the beginning. A broken link in one direction therefore makes them
        // differ.
        std::string front, back;
        for (HWND h = ::GetWindow(parent.GetSafeHwnd(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
            front += name(h);
        if (HWND first = ::GetWindow(parent.GetSafeHwnd(), GW_CHILD))
            for (HWND h = ::GetWindow(first, GW_HWNDLAST); h; h = ::GetWindow(h, GW_HWNDPREV))
                back.insert(back.begin(), name(h)[0]);
        EXPECT_EQ(front, back) << "walked from either end";
        EXPECT_EQ(name(::WindowFromPoint(POINT{30, 30})), front.substr(0, 1)) << "the hit test finds the front one";
        return front;
    };
    // The letter must be one of those in names, as the result of find is used as an index
    // unchecked.
    auto hwnd = [&](char c) { return kids[names.find(c)]->GetSafeHwnd(); };
    EXPECT_EQ(order(), "dcba");
    // Each step starts from the order the previous one left, so rows cannot be moved or dropped
    // alone. From "dcba", a to the top gives "adcb", d to the bottom "acbd", a behind b "cbad",
    // and c behind d "badc".
    const struct {
        const char* what;
        char moved;
        HWND after; // HWND_TOP, HWND_BOTTOM, or a sibling's letter below
        char afterSibling;
        const char* expected;
    } steps[] = {
        {"to the top", 'a', HWND_TOP, 0, "adcb"},
        {"to the bottom", 'd', HWND_BOTTOM, 0, "acbd"},
        {"behind a sibling", 'a', nullptr, 'b', "cbad"},
        {"behind the last", 'c', nullptr, 'd', "badc"},
        {"behind itself stays", 'a', nullptr, 'a', "badc"},
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(st.what);
        // HWND_TOP is itself null, so the null in the sibling rows could not be told from it; the
        // letter decides which field counts.
        const HWND after = st.afterSibling ? hwnd(st.afterSibling) : st.after;
        // The size and move flags make the four zeros ignored, so only the stacking changes.
        ASSERT_TRUE(::SetWindowPos(hwnd(st.moved), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
        EXPECT_EQ(order(), st.expected);
    }
    kids[names.find('a')]->DestroyWindow();
    EXPECT_EQ(order(), "bdc");
    CWnd late;
    ASSERT_TRUE(late.Create(Class(), "e", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 60}, &parent, 9));
    // The late child is not in kids and name() would give "?" for it, so handles are compared
    // directly.
    EXPECT_EQ(::GetWindow(parent.GetSafeHwnd(), GW_CHILD), late.GetSafeHwnd());
    EXPECT_EQ(::GetWindow(late.GetSafeHwnd(), GW_HWNDNEXT), hwnd('b'));
}

TEST_F(WindowLifecycleTest, TreeQueriesAndTexts) {
    CWnd parent, a, b;
    ASSERT_TRUE(parent.CreateEx(0, Class(), "parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, 0));
    ASSERT_TRUE(a.Create(Class(), "a", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &parent, 11));
    ASSERT_TRUE(b.Create(Class(), "b", WS_CHILD, RECT{0, 0, 10, 10}, &parent, 12));
    EXPECT_EQ(a.GetParent(), &parent);
    // Compares addresses: the lookup must return the very object that created the window.
    EXPECT_EQ(parent.GetDlgItem(12), &b);
    EXPECT_EQ(b.GetDlgCtrlID(), 12);
    EXPECT_TRUE(parent.IsChild(&a));
    EXPECT_FALSE(a.IsChild(&parent));
    EXPECT_EQ(a.GetStyle() & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
    EXPECT_FALSE(b.IsWindowVisible());
    a.ModifyStyle(0, WS_TABSTOP);
    EXPECT_TRUE(a.GetStyle() & WS_TABSTOP);
    a.SetWindowText("renamed");
    EXPECT_EQ(a.GetWindowTextString(), "renamed");
    char small[4];
    // Four bytes hold three characters and the terminator, and the result counts only the
    // characters.
    EXPECT_EQ(::GetWindowText(a.GetSafeHwnd(), small, sizeof small), 3);
    EXPECT_STREQ(small, "ren");
}

// A child moved under another parent keeps its coordinates in the new parent's client area
// and lives and dies with the new parent; moves that would make a cycle, or move a top-level
// window, are refused and change nothing.
TEST_F(WindowLifecycleTest, SetParentMovesAChildUnderAnotherWindow) {
    RecordingWnd one(log, "one"), two(log, "two"), child(log, "child"), grandchild(log, "grandchild");
    ASSERT_TRUE(one.CreateEx(0, Class(), "1", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, nullptr, 0));
    ASSERT_TRUE(two.CreateEx(0, Class(), "2", WS_POPUP | WS_VISIBLE, RECT{300, 100, 500, 300}, nullptr, 0));
    ASSERT_TRUE(child.Create(Class(), "c", WS_CHILD | WS_VISIBLE, RECT{10, 20, 60, 70}, &one, 1));
    ASSERT_TRUE(grandchild.Create(Class(), "g", WS_CHILD | WS_VISIBLE, RECT{1, 1, 5, 5}, &child, 2));
    const HWND c = child.GetSafeHwnd();

    EXPECT_EQ(::SetParent(c, two.GetSafeHwnd()), one.GetSafeHwnd());
    EXPECT_EQ(::GetParent(c), two.GetSafeHwnd());
    EXPECT_FALSE(::IsChild(one.GetSafeHwnd(), c));
    // IsChild looks through all levels, so this shows that the grandchild came along.
    EXPECT_TRUE(::IsChild(two.GetSafeHwnd(), grandchild.GetSafeHwnd()));
    RECT r{};
    ::GetWindowRect(c, &r);
    // The child's 10,20 to 60,70 is offset by the new parent's origin at 300,100. The point tested
    // next lies in the child but outside the grandchild, which ends 5 pixels in.
    EXPECT_EQ(r, (RECT{310, 120, 360, 170}));
    EXPECT_EQ(::WindowFromPoint(POINT{350, 160}), c);

    // Refused: under itself, under its own child, a top-level window, a dead parent.
    EXPECT_EQ(::SetParent(c, c), nullptr);
    EXPECT_EQ(::SetParent(c, grandchild.GetSafeHwnd()), nullptr);
    EXPECT_EQ(::SetParent(one.GetSafeHwnd(), two.GetSafeHwnd()), nullptr);
    EXPECT_EQ(::SetParent(c, reinterpret_cast<HWND>(0x7777)), nullptr);
    EXPECT_EQ(::GetParent(c), two.GetSafeHwnd());
    // Naming the present parent again succeeds and returns it, unlike the null of a refusal.
    EXPECT_EQ(::SetParent(c, two.GetSafeHwnd()), two.GetSafeHwnd());

    // Back again, and the old parent's destruction no longer reaches it.
    EXPECT_EQ(::SetParent(c, one.GetSafeHwnd()), two.GetSafeHwnd());
    ASSERT_TRUE(::SetParent(c, two.GetSafeHwnd()));
    one.DestroyWindow();
    EXPECT_TRUE(::IsWindow(c));
    two.DestroyWindow();
    EXPECT_FALSE(::IsWindow(c));
    EXPECT_FALSE(::IsWindow(grandchild.GetSafeHwnd()));
}

}  // namespace
