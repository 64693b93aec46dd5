// Mouse and keyboard input as the window system routes it: hit testing, cursor requests,
// client and non-client messages, capture, double clicks and focus.

#include "platform/core/CWnd.h"
#include "platform/core/WindowApi.h"
#include "platform/core/WindowSystem.h"
#include "support/HeadlessTest.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Feeds simulated mouse and keyboard input through the headless screen and checks which window
// receives which message, in what order and with what parameters. The fixture builds a small tree
// of recording windows that write to one shared log; a test clears it, sends input and then asks
// for the messages it cares about. Where a window must answer in its own way, a hook returns a
// result, or nullopt to let normal handling go on. Positions are mostly written as sums of window
// offsets, so the expected client point can be read off the screen point.
constexpr LRESULT kCustomHit = 0xFFF0;  // a hit code of the window's own, as a splitter uses

class InputRoutingTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // top at (100, 100), 300 x 200; child at (10, 10) 100 x 80 with a grandchild inside;
        // a second child at (150, 10) that tests disable or hide.
        ASSERT_TRUE(top.CreateEx(0, Class(), "top", WS_POPUP | WS_VISIBLE, RECT{100, 100, 400, 300}, nullptr, 0));
        ASSERT_TRUE(child.Create(Class(), "", WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 90}, &top, 1));
        ASSERT_TRUE(grandchild.Create(Class(), "", WS_CHILD | WS_VISIBLE, RECT{20, 20, 60, 60}, &child, 2));
        ASSERT_TRUE(other.Create(Class(), "", WS_CHILD | WS_VISIBLE, RECT{150, 10, 250, 90}, &top, 3));
        screen->Pump();
        // Creation, activation and the first paint leave messages behind; they are dropped here so
        // that tests start from an empty log.
        log.Clear();
    }
    // The style matters to the double-click test, which needs classes with and without CS_DBLCLKS.
    LPCSTR Class(UINT style = 0) { return AfxRegisterWndClass(style, ::LoadCursor(nullptr, IDC_ARROW)); }

    // Declared before the windows because they are constructed with it, and members are destroyed
    // in reverse order, so the log outlives them.
    MessageRecorder log;
    RecordingWnd top{log, "top"}, child{log, "child"}, grandchild{log, "grandchild"}, other{log, "other"};
};

TEST_F(InputRoutingTest, PressGoesToTheDeepestVisibleEnabledWindow) {
    struct Case {
        const char* what;
        POINT screen;
        const char* receiver;
        POINT client;
    };
    // Each screen point is the sum of the window origins plus the expected client point. For the
    // first, x is 100 + 10 + 20 + 5 = 135, and the grandchild starts at 130, which leaves 5. Edges
    // are half open: the child covers 10 to 109 across, so 110 falls to top.
    const Case cases[] = {
        {"grandchild", {100 + 10 + 20 + 5, 100 + 10 + 20 + 6}, "grandchild", {5, 6}},
        {"child beside its grandchild", {100 + 10 + 70, 100 + 10 + 5}, "child", {70, 5}},
        {"top between the children", {100 + 120, 100 + 50}, "top", {120, 50}},
        {"right/bottom edge of the child belongs to top", {100 + 110, 100 + 90}, "top", {110, 90}},
        {"left/top edge of the child belongs to the child", {100 + 10, 100 + 10}, "child", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        screen->MoveMouse(c.screen);
        screen->Press();
        screen->Release();
        const auto downs = log.Of(WM_LBUTTONDOWN);
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].window, c.receiver);
        EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), c.client.x);
        EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), c.client.y);
        // The flags describe the state after the press, so the button that has just gone down is
        // already included.
        EXPECT_TRUE(downs[0].wParam & MK_LBUTTON);
    }
}

TEST_F(InputRoutingTest, DisabledAndHiddenChildrenDoNotReceiveInput) {
    const POINT onOther{100 + 200, 100 + 50};
    other.EnableWindow(FALSE);
    log.Clear();
    screen->Click(onOther);
    // Both outcomes are accepted for a disabled child: the press may be dropped or go to the
    // parent. What matters is the loop below, which demands that no mouse, hit-test or cursor
    // message reaches the disabled window.
    EXPECT_TRUE(log.Of(WM_LBUTTONDOWN).empty() || log.Of(WM_LBUTTONDOWN)[0].window == "top");
    for (const auto& e : log.Entries()) {
        const bool mouse = (e.message >= WM_MOUSEFIRST && e.message <= WM_MOUSELAST) ||
                           (e.message >= WM_NCMOUSEMOVE && e.message <= WM_NCMBUTTONDBLCLK) ||
                           e.message == WM_NCHITTEST || e.message == WM_SETCURSOR;
        if (mouse) {
            EXPECT_NE(e.window, "other") << MessageName(e.message);
        }
    }

    // Enabled again before it is hidden, so that being hidden is the one reason left for input to
    // pass it by.
    other.EnableWindow(TRUE);
    other.ShowWindow(SW_HIDE);
    log.Clear();
    screen->Click(onOther);
    const auto downs = log.Of(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].window, "top");
}

TEST_F(InputRoutingTest, HitTestThenCursorThenClientMessage) {
    // Moved before the log is cleared, so the hit test and cursor request caused by the move don't
    // mix with those of the press.
    screen->MoveMouse(POINT{100 + 10 + 70, 100 + 10 + 5});  // the child, beside its grandchild
    log.Clear();
    screen->Press();
    // The child's default handling offers the cursor request to its parent, which is why top
    // appears between the child's request and the press. The non-client press is in the filter to
    // show that none was sent.
    EXPECT_EQ(log.Log({WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDOWN, WM_NCLBUTTONDOWN}),
              (Lines{"child WM_NCHITTEST", "child WM_SETCURSOR", "top WM_SETCURSOR", "child WM_LBUTTONDOWN"}));
    // The first request is the child's own. Its wParam names the window under the pointer; its
    // lParam holds the hit code in the low word and the mouse message that caused it in the high
    // word.
    const auto cursor = log.Of(WM_SETCURSOR).front();
    EXPECT_EQ(reinterpret_cast<HWND>(cursor.wParam), child.GetSafeHwnd());
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(cursor.lParam)), HTCLIENT);
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(cursor.lParam)), WM_LBUTTONDOWN);
    screen->Release();
}

TEST_F(InputRoutingTest, OwnHitCodeTurnsMouseMessagesIntoNonClientOnes) {
    // Answers just the hit test; the other messages take their normal course, so the change to
    // non-client messages must come from the routing.
    child.SetHook([](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_NCHITTEST) return kCustomHit;
        return std::nullopt;
    });
    const POINT at{100 + 10 + 70, 100 + 10 + 30};
    screen->MoveMouse(at);
    screen->Press();
    screen->Release();
    EXPECT_TRUE(log.Of(WM_MOUSEMOVE).empty());
    EXPECT_TRUE(log.Of(WM_LBUTTONDOWN).empty());
    const auto nc = log.Of(WM_NCLBUTTONDOWN);
    ASSERT_EQ(nc.size(), 1u);
    EXPECT_EQ(nc[0].window, "child");
    // The code is above 0x7FFF, so this also checks that it arrives as 0xFFF0 and isn't
    // sign-extended from 16 bits.
    EXPECT_EQ(static_cast<LRESULT>(nc[0].wParam), kCustomHit);
    EXPECT_EQ(GET_X_LPARAM(nc[0].lParam), at.x);  // non-client points are screen points
    EXPECT_EQ(GET_Y_LPARAM(nc[0].lParam), at.y);
    EXPECT_EQ(log.Of(WM_NCMOUSEMOVE).size(), 1u);
    EXPECT_EQ(log.Of(WM_NCLBUTTONUP).size(), 1u);
    const auto cursor = log.Of(WM_SETCURSOR).front();
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(cursor.lParam)), static_cast<WORD>(kCustomHit));
}

TEST_F(InputRoutingTest, BorderIsNonClientAndClientAreaIsInsetByIt) {
    RecordingWnd framed(log, "framed");
    ASSERT_TRUE(framed.Create(Class(), "", WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 100, 110, 150}, &top, 9));
    RECT client{};
    framed.GetClientRect(&client);
    // The window is 100 x 50 outside, and a border of one pixel on each side leaves 98 x 48. The
    // client area still starts at (0, 0) in its own coordinates.
    EXPECT_EQ(client, (RECT{0, 0, 98, 48}));
    log.Clear();
    screen->Click(POINT{100 + 10, 100 + 120});  // the left border column
    const auto nc = log.Of(WM_NCLBUTTONDOWN);
    ASSERT_EQ(nc.size(), 1u);
    EXPECT_EQ(static_cast<LRESULT>(nc[0].wParam), HTBORDER);
    log.Clear();
    // One pixel right of and below the corner of framed, at (10, 100) in top, so just past the
    // border on both sides.
    screen->Click(POINT{100 + 11, 100 + 101});  // first client pixel
    const auto down = log.Of(WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].window, "framed");
    EXPECT_EQ(PointFromLParam(down[0].lParam), (POINT{0, 0}));
}

TEST_F(InputRoutingTest, CaptureSendsEveryMouseMessageToItsHolderAsClientMessage) {
    child.SetCapture();
    EXPECT_EQ(::GetCapture(), child.GetSafeHwnd());
    screen->MoveMouse(POINT{100 + 200, 100 + 50});  // over `other`
    screen->MoveMouse(POINT{50, 40});               // outside every window
    const auto moves = log.Of(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 2u);
    for (const auto& m : moves) EXPECT_EQ(m.window, "child");
    // The child's client area starts at screen (110, 110), so the point becomes (-60, -70).
    // Captured moves can lie outside the client area, and the packed coordinates must be read as
    // signed values.
    EXPECT_EQ(PointFromLParam(moves[1].lParam), (POINT{50 - 110, 40 - 110}));
    // With the capture held, the target is known beforehand, so no window is asked for a hit code.
    EXPECT_TRUE(log.Of(WM_NCHITTEST).empty());
    ::ReleaseCapture();
}

TEST_F(InputRoutingTest, CaptureChangedArrivesInsideReleaseCapture) {
    child.SetCapture();
    log.Clear();
    // The two private messages are markers placed around the release. If the notification were
    // queued and not sent directly, it would be logged after the second marker.
    child.SetHook([&](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_LBUTTONUP) {
            log.Record("child", WM_USER + 1, 0, 0);  // before the release
            ::ReleaseCapture();
            log.Record("child", WM_USER + 2, 0, 0);  // after it
            return 0;
        }
        return std::nullopt;
    });
    // This point lies over the grandchild, at (40, 40) in the child. The button messages reach the
    // child's hook because the child holds the capture.
    screen->MoveMouse(POINT{150, 150});
    screen->Press();
    screen->Release();
    // The recorder writes a message without a name as hex; WM_USER is 0x0400, so the markers read
    // 0x0401 and 0x0402.
    EXPECT_EQ(log.Log({WM_USER + 1, WM_CAPTURECHANGED, WM_USER + 2}),
              (Lines{"child 0x0401", "child WM_CAPTURECHANGED", "child 0x0402"}));
    EXPECT_EQ(log.Of(WM_CAPTURECHANGED)[0].lParam, 0);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(InputRoutingTest, CaptureMovesAndIsLostWithItsWindow) {
    child.SetCapture();
    other.SetCapture();
    // Just the window that loses the capture is notified, and the lParam names the one that takes
    // it.
    auto changed = log.Of(WM_CAPTURECHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].window, "child");
    EXPECT_EQ(reinterpret_cast<HWND>(changed[0].lParam), other.GetSafeHwnd());

    struct Case {
        const char* what;
        void (*lose)(CWnd&);
    };
    const Case cases[] = {
        {"hidden", [](CWnd& w) { w.ShowWindow(SW_HIDE); }},
        {"disabled", [](CWnd& w) { w.EnableWindow(FALSE); }},
        {"destroyed", [](CWnd& w) { w.DestroyWindow(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, because the case before leaves its window hidden, disabled or
        // destroyed.
        RecordingWnd holder(log, "holder");
        ASSERT_TRUE(holder.Create(Class(), "", WS_CHILD | WS_VISIBLE, RECT{0, 100, 50, 150}, &top, 20));
        holder.SetCapture();
        log.Clear();
        c.lose(holder);
        EXPECT_EQ(::GetCapture(), nullptr);
        // Exactly one notification is expected on each path, so destroying the window must not
        // report the loss a second time.
        EXPECT_EQ(log.Log({WM_CAPTURECHANGED}), (Lines{"holder WM_CAPTURECHANGED"}));
    }
}

TEST_F(InputRoutingTest, DoubleClickOnlyForClassesThatAskForIt) {
    RecordingWnd plain(log, "plain"), dbl(log, "dbl");
    ASSERT_TRUE(plain.Create(Class(0), "", WS_CHILD | WS_VISIBLE, RECT{10, 100, 60, 150}, &top, 30));
    ASSERT_TRUE(dbl.Create(Class(CS_DBLCLKS), "", WS_CHILD | WS_VISIBLE, RECT{70, 100, 120, 150}, &top, 31));
    struct Case {
        const char* what;
        RecordingWnd* target;
        std::uint64_t pauseMs;
        int dx;
        UINT secondPress;
    };
    // Every case starts with a plain press; the second press shows the verdict. Two pixels apart
    // still makes a pair and three does not; a pause of 100 ms is quick enough and 600 ms is too
    // long.
    const Case cases[] = {
        {"CS_DBLCLKS, quick, same spot", &dbl, 100, 0, WM_LBUTTONDBLCLK},
        {"CS_DBLCLKS, within the distance", &dbl, 100, 2, WM_LBUTTONDBLCLK},
        {"CS_DBLCLKS, too far", &dbl, 100, 3, WM_LBUTTONDOWN},
        {"CS_DBLCLKS, too slow", &dbl, 600, 0, WM_LBUTTONDOWN},
        {"no CS_DBLCLKS", &plain, 100, 0, WM_LBUTTONDOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen->Advance(1000);  // forget earlier clicks
        POINT at{};
        RECT r{};
        c.target->GetWindowRect(&r);
        at = POINT{r.left + 20, r.top + 20};
        log.Clear();
        screen->Click(at);
        screen->Advance(c.pauseMs);
        screen->Click(POINT{at.x + c.dx, at.y});
        const Lines presses = log.Log({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
        ASSERT_EQ(presses.size(), 2u);
        EXPECT_EQ(presses[1], c.target->Name() + " " + MessageName(c.secondPress));
    }
    // A third quick press starts a new pair.
    screen->Advance(1000);
    log.Clear();
    // Screen (200, 220) is (100, 120) in top, which lies inside dbl. The clock isn't advanced
    // between the clicks, so time alone cannot split them.
    screen->Click(POINT{200, 220});
    screen->Click(POINT{200, 220});
    screen->Click(POINT{200, 220});
    EXPECT_EQ(log.Log({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (Lines{"dbl WM_LBUTTONDOWN", "dbl WM_LBUTTONDBLCLK", "dbl WM_LBUTTONDOWN"}));
}

TEST_F(InputRoutingTest, RightButtonAndCursorPosition) {
    screen->MoveMouse(POINT{100 + 200, 100 + 30});
    POINT pos{};
    ASSERT_TRUE(::GetCursorPos(&pos));
    EXPECT_EQ(pos, (POINT{300, 130}));
    log.Clear();
    screen->Press(MouseButton::Right);
    screen->Release(MouseButton::Right);
    EXPECT_EQ(log.Log({WM_RBUTTONDOWN, WM_RBUTTONUP}), (Lines{"other WM_RBUTTONDOWN", "other WM_RBUTTONUP"}));
    screen->Press(MouseButton::Middle);
    EXPECT_EQ(log.Of(WM_MBUTTONDOWN).size(), 1u);
    screen->Release(MouseButton::Middle);
}

TEST_F(InputRoutingTest, FocusMessagesNameTheOtherWindowAndKeysFollowTheFocus) {
    child.SetFocus();
    log.Clear();
    other.SetFocus();
    EXPECT_EQ(log.Log({WM_KILLFOCUS, WM_SETFOCUS}), (Lines{"child WM_KILLFOCUS", "other WM_SETFOCUS"}));
    // The two messages point at each other: the loser is told who gains the focus, and the gainer
    // is told who had it.
    EXPECT_EQ(reinterpret_cast<HWND>(log.Of(WM_KILLFOCUS)[0].wParam), other.GetSafeHwnd());
    EXPECT_EQ(reinterpret_cast<HWND>(log.Of(WM_SETFOCUS)[0].wParam), child.GetSafeHwnd());
    EXPECT_EQ(::GetFocus(), other.GetSafeHwnd());

    log.Clear();
    screen->Key(VK_DOWN);
    screen->Type("a");
    // The arrow key gives a down and an up but no character, while typed text gives a character
    // and no key messages. Hence three lines and not six.
    EXPECT_EQ(log.Log({WM_KEYDOWN, WM_KEYUP, WM_CHAR}),
              (Lines{"other WM_KEYDOWN", "other WM_KEYUP", "other WM_CHAR"}));
    EXPECT_EQ(log.Of(WM_KEYDOWN)[0].wParam, VK_DOWN);
    EXPECT_EQ(log.Of(WM_CHAR)[0].wParam, WPARAM{'a'});
}

// A long text queued at once, as a script types it, with keys among the characters and a
// handler that queues more on the way: everything arrives, once, in the order it was queued.
TEST_F(InputRoutingTest, ALongQueuedTextArrivesCompleteAndInOrder) {
    other.SetFocus();
    // Input is queued through the interface that takes it, without the pumping that the screen
    // helpers may do, so the whole text is waiting before the first message is handled.
    InputSink& input = WindowSystem::Instance();
    std::vector<WPARAM> expected;
    constexpr char32_t kLater = U'\U0001F600';
    other.SetHook([&](UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // Queued while the queue drains: it goes behind what is waiting.
        if (message == WM_CHAR && wParam == WPARAM{U'!'})
            input.CharTyped(kLater);
        return std::nullopt;
    });
    log.Clear();
    constexpr int kCharacters = 60'000;
    for (int i = 0; i < kCharacters; ++i) {
        // Letters, a two-byte and a three-byte character and one beyond the first plane.
        static constexpr char32_t kSamples[] = {U'a', U'z', U'\u00E9', U'\u20AC', U'\U00010348'};
        // The offset i % 7 runs against the cycle of five samples, so the pattern repeats only
        // after 35 characters and a lost or swapped one shows. The single '!' in the middle
        // triggers the handler once; no sample plus offset can produce it.
        const char32_t c = i == kCharacters / 2 ? U'!' : kSamples[i % 5] + static_cast<char32_t>(i % 7);
        input.CharTyped(c);
        expected.push_back(c);
        if (i % 1000 == 999) {
            input.KeyChanged(VK_DOWN, true, false);
            input.KeyChanged(VK_DOWN, false, false);
            // The top bit marks a key, as VK_DOWN would otherwise look like the character with the
            // same number. Code points end at 0x10FFFF, so the two ranges can't meet.
            expected.push_back(VK_DOWN | 0x8000'0000u);
        }
    }
    // Queued from inside the handler, yet expected last, since the other 30,000 or so entries were
    // already waiting. In all, 60,000 characters, 60 keys and this one make 60,061.
    expected.push_back(kLater);
    screen->Pump();
    std::vector<WPARAM> got;
    for (const auto& e : log.Entries()) {
        if (e.message == WM_CHAR)
            got.push_back(e.wParam);
        else if (e.message == WM_KEYDOWN)
            got.push_back(e.wParam | 0x8000'0000u);
    }
    // Must stop the test on a difference: std::mismatch below walks the length of got and would
    // read past the end of a shorter expected list.
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected) << "first difference at "
                                 << std::mismatch(got.begin(), got.end(), expected.begin()).first - got.begin();
    EXPECT_EQ(log.Of(WM_KEYUP).size(), log.Of(WM_KEYDOWN).size());
    EXPECT_FALSE(WindowSystem::Instance().HasQueuedInput());
}

TEST_F(InputRoutingTest, ModifierKeysShowInKeyStateAndMouseFlags) {
    screen->MoveMouse(POINT{150, 150});
    screen->KeyDown(VK_SHIFT);
    EXPECT_TRUE(::GetKeyState(VK_SHIFT) & 0x8000);
    log.Clear();
    screen->Press();
    screen->Release();
    EXPECT_TRUE(log.Of(WM_LBUTTONDOWN).at(0).wParam & MK_SHIFT);
    screen->KeyUp(VK_SHIFT);
    EXPECT_FALSE(::GetKeyState(VK_SHIFT) & 0x8000);
}

// Keyboard cues start hidden, show from the first key on in the whole tree, and a click
// hides the focus cue again; a child asking for a change is decided by its top-level window.
TEST_F(InputRoutingTest, KeyboardCuesFollowTheLastInput) {
    auto state = [](CWnd& w) { return w.SendMessage(WM_QUERYUISTATE); };
    // The flags name what is hidden, so both set means no cues at all, and 0 means that focus and
    // accelerator cues are both shown.
    const LRESULT hidden = UISF_HIDEFOCUS | UISF_HIDEACCEL;
    EXPECT_EQ(state(top), hidden);
    EXPECT_EQ(state(grandchild), hidden);

    grandchild.SetFocus();
    log.Clear();
    screen->Key(VK_DOWN);
    for (CWnd* w : {&top, &child, &grandchild, &other}) EXPECT_EQ(state(*w), 0);
    // One update for each of the four windows in the tree, although the key went to the grandchild
    // alone.
    EXPECT_EQ(log.Of(WM_UPDATEUISTATE).size(), 4u);
    log.Clear();
    screen->Key(VK_UP);
    EXPECT_TRUE(log.Of(WM_UPDATEUISTATE).empty()) << "nothing changes, nothing is sent";

    // An empty part of top, (150, 150) in its client area. Windows that weren't clicked must
    // change too, and the accelerator cue stays visible.
    screen->MoveMouse(POINT{250, 250});
    screen->Press();
    screen->Release();
    EXPECT_EQ(state(other), UISF_HIDEFOCUS);
    EXPECT_EQ(state(top), UISF_HIDEFOCUS);

    // The action goes in the low word and the flags in the high word. Sent to one child, the
    // change shows in the other branch of the tree: the focus flag from the click plus this one
    // gives both.
    other.SendMessage(WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEACCEL));
    EXPECT_EQ(state(grandchild), hidden);
    other.SendMessage(WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS));
    EXPECT_EQ(state(child), UISF_HIDEACCEL);
}

// With Alt held a key is a system key whose context bit (29) is set; Alt itself is not.
TEST_F(InputRoutingTest, AltMakesSystemKeysWithTheContextBit) {
    other.SetFocus();
    log.Clear();
    screen->KeyDown(VK_MENU);
    screen->Key('M');
    screen->KeyUp(VK_MENU);
    // Alt itself brings the plain first and last lines; the M pressed in between brings the two
    // system ones.
    EXPECT_EQ(log.Log({WM_KEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_KEYUP}),
              (Lines{"other WM_KEYDOWN", "other WM_SYSKEYDOWN", "other WM_SYSKEYUP", "other WM_KEYUP"}));
    EXPECT_TRUE(log.Of(WM_SYSKEYDOWN).at(0).lParam & (1 << 29));
    EXPECT_FALSE(log.Of(WM_KEYDOWN).at(0).lParam & (1 << 29));
}

// Alt+F4 asks the focused window's top-level window to close, as its close box does; a
// window without a close box (no system menu) stays.
TEST_F(InputRoutingTest, AltF4ClosesATopLevelWindowThatHasACloseBox) {
    RecordingWnd framed{log, "framed"}, inside{log, "inside"};
    ASSERT_TRUE(framed.CreateEx(0, Class(), "framed", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                                RECT{400, 100, 600, 300}, nullptr, 0));
    ASSERT_TRUE(inside.Create(Class(), "", WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 50}, &framed, 1));
    // The first round has the focus under top, which has no system menu and must survive; the
    // second has it in a child of framed, which must close.
    for (CWnd* focus : {static_cast<CWnd*>(&grandchild), static_cast<CWnd*>(&inside)}) {
        focus->SetFocus();
        // Cleared in both rounds, so the message check at the end sees the second round alone; the
        // first is judged by top still being a window.
        log.Clear();
        screen->KeyDown(VK_MENU);
        screen->Key(VK_F4);
        screen->KeyUp(VK_MENU);
        screen->Pump();
    }
    EXPECT_TRUE(::IsWindow(top.GetSafeHwnd()));
    EXPECT_FALSE(::IsWindow(framed.GetSafeHwnd()));
    // Both messages go to framed, though the focus was in its child. The system command comes
    // first and leads to the close, the same path as a click on the close box.
    EXPECT_EQ(log.Log({WM_SYSCOMMAND, WM_CLOSE}), (Lines{"framed WM_SYSCOMMAND", "framed WM_CLOSE"}));
}

}  // namespace
