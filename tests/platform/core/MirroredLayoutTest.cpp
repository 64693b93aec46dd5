// Right-to-left windows (WS_EX_LAYOUTRTL): client coordinates counted from the right, children
// shown at their mirrors, inheritance, the process default, input routing, update areas and
// what the screen gets presented.

#include "platform/core/Accessibility.h"
#include "platform/core/AccessibleNode.h"
#include "platform/core/CClientDC.h"
#include "platform/core/CPaintDC.h"
#include "platform/core/CWindowDC.h"
#include "platform/core/CWnd.h"
#include "platform/core/WindowApi.h"
#include "platform/gfx/GdiDefs.h"
#include "support/HeadlessTest.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

LPCSTR Class(UINT style = 0) { return AfxRegisterWndClass(style, ::LoadCursor(nullptr, IDC_ARROW)); }

// Sets the process default layout for one test and puts it back.
class DefaultLayout {
public:
    explicit DefaultLayout(DWORD layout) {
        ::GetProcessDefaultLayout(&saved_);
        ::SetProcessDefaultLayout(layout);
    }
    ~DefaultLayout() { ::SetProcessDefaultLayout(saved_); }
    DefaultLayout(const DefaultLayout&) = delete;
    DefaultLayout& operator=(const DefaultLayout&) = delete;

private:
    DWORD saved_ = LAYOUT_LTR;
};

class MirroredLayoutTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // A mirrored popup at (200, 100), 300 x 300 with a border: client (201, 101), 298 wide.
        //   rtlChild   (30, 20, 130, 100), bordered, inherits the layout: window [369, 469) x [121, 201)
        //   rtlGrand   (5, 6, 25, 26) inside it, inherits too:             window [443, 463) x [128, 148)
        //   keepOwn    (150, 150, 250, 250), WS_EX_NOINHERITLAYOUT, mirrored itself: [249, 349) x [251, 351)
        //   ltrGrand   (10, 10, 40, 30) inside keepOwn, left to right:       [309, 339) x [261, 281)
        // A left-to-right popup at (600, 100), 200 x 200, without a border:
        //   rtlInLtr   (20, 30, 120, 90), WS_EX_LAYOUTRTL of its own:         [620, 720) x [130, 190)
        ASSERT_TRUE(rtlTop.CreateEx(WS_EX_LAYOUTRTL, Class(), "", WS_POPUP | WS_VISIBLE | WS_BORDER,
                                    RECT{200, 100, 500, 400}, nullptr, 0));
        ASSERT_TRUE(rtlChild.Create(Class(), "", WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{30, 20, 130, 100}, &rtlTop, 1));
        ASSERT_TRUE(rtlGrand.Create(Class(), "", WS_CHILD | WS_VISIBLE, RECT{5, 6, 25, 26}, &rtlChild, 2));
        ASSERT_TRUE(keepOwn.CreateEx(WS_EX_NOINHERITLAYOUT, Class(), "", WS_CHILD | WS_VISIBLE,
                                     RECT{150, 150, 250, 250}, &rtlTop, 3));
        ASSERT_TRUE(ltrGrand.Create(Class(), "", WS_CHILD | WS_VISIBLE, RECT{10, 10, 40, 30}, &keepOwn, 4));
        ASSERT_TRUE(ltrTop.CreateEx(0, Class(), "", WS_POPUP | WS_VISIBLE, RECT{600, 100, 800, 300}, nullptr, 0));
        ASSERT_TRUE(rtlInLtr.CreateEx(WS_EX_LAYOUTRTL, Class(), "", WS_CHILD | WS_VISIBLE, RECT{20, 30, 120, 90},
                                      &ltrTop, 5));
        screen->Pump();
        log.Clear();
    }

    MessageRecorder log;
    RecordingWnd rtlTop{log, "rtlTop"}, rtlChild{log, "rtlChild"}, rtlGrand{log, "rtlGrand"},
        keepOwn{log, "keepOwn"}, ltrGrand{log, "ltrGrand"}, ltrTop{log, "ltrTop"}, rtlInLtr{log, "rtlInLtr"};
};

bool Mirrored(const CWnd& w) { return (w.GetExStyle() & WS_EX_LAYOUTRTL) != 0; }

TEST_F(MirroredLayoutTest, ClientPointsAndRectanglesMapToTheMirrorOnTheScreen) {
    struct Case {
        const char* what;
        CWnd* wnd;
        bool mirrored;
        RECT window;       // screen
        POINT firstPixel;  // screen pixel of client (0, 0)
        LONG lastColumn;   // screen column of the client area's last column
        RECT someRect;     // screen rectangle of client (10, 5, 20, 15)
    };
    const Case cases[] = {
        {"mirrored top", &rtlTop, true, {200, 100, 500, 400}, {498, 101}, 201, {479, 106, 489, 116}},
        {"mirrored child", &rtlChild, true, {369, 121, 469, 201}, {467, 122}, 370, {448, 127, 458, 137}},
        {"mirrored grandchild", &rtlGrand, true, {443, 128, 463, 148}, {462, 128}, 443, {443, 133, 453, 143}},
        {"mirrored child that keeps its layout", &keepOwn, true, {249, 251, 349, 351}, {348, 251}, 249, {329, 256, 339, 266}},
        {"left-to-right child in it", &ltrGrand, false, {309, 261, 339, 281}, {309, 261}, 338, {319, 266, 329, 276}},
        {"left-to-right top", &ltrTop, false, {600, 100, 800, 300}, {600, 100}, 799, {610, 105, 620, 115}},
        {"mirrored child in it", &rtlInLtr, true, {620, 130, 720, 190}, {719, 130}, 620, {700, 135, 710, 145}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Mirrored(*c.wnd), c.mirrored);
        RECT r{};
        c.wnd->GetWindowRect(&r);
        EXPECT_EQ(r, c.window);
        POINT p{0, 0};
        c.wnd->ClientToScreen(&p);
        EXPECT_EQ(p, c.firstPixel);
        c.wnd->ScreenToClient(&p);
        EXPECT_EQ(p, (POINT{0, 0}));
        RECT client{};
        c.wnd->GetClientRect(&client);
        POINT last{client.right - 1, 0};
        c.wnd->ClientToScreen(&last);
        EXPECT_EQ(last.x, c.lastColumn);
        // Rectangles by their edges, left < right on both sides.
        RECT rect{10, 5, 20, 15};
        c.wnd->ClientToScreen(&rect);
        EXPECT_EQ(rect, c.someRect);
        c.wnd->ScreenToClient(&rect);
        EXPECT_EQ(rect, (RECT{10, 5, 20, 15}));
        RECT viaMap{10, 5, 20, 15};
        ::MapWindowPoints(c.wnd->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&viaMap), 2);
        EXPECT_EQ(viaMap, c.someRect);
    }
}

TEST_F(MirroredLayoutTest, MappingBetweenWindowsGoesThroughTheirScreenPlaces) {
    struct Case {
        const char* what;
        CWnd* from;
        CWnd* to;
        RECT rect;      // in `from`
        RECT mapped;    // in `to`
        POINT point;    // in `from`, mapped alone (a pixel)
        POINT pointTo;
    };
    const Case cases[] = {
        // Mirrored in mirrored: the two differ by an offset, as left to right.
        {"grandchild to its mirrored top", &rtlGrand, &rtlTop, {0, 0, 20, 20}, {36, 27, 56, 47}, {0, 0}, {36, 27}},
        {"mirrored top to the grandchild", &rtlTop, &rtlGrand, {36, 27, 56, 47}, {0, 0, 20, 20}, {55, 46}, {19, 19}},
        // Left to right in mirrored: turned round.
        {"left-to-right child to its mirrored parent", &ltrGrand, &keepOwn, {0, 0, 30, 20}, {10, 10, 40, 30}, {0, 0}, {39, 10}},
        {"mirrored parent to its left-to-right child", &keepOwn, &ltrGrand, {10, 10, 15, 12}, {25, 0, 30, 2}, {39, 10}, {0, 0}},
        {"mirrored child to its left-to-right parent", &rtlInLtr, &ltrTop, {0, 0, 100, 60}, {20, 30, 120, 90}, {0, 0}, {119, 30}},
        {"across two top-level windows", &ltrGrand, &rtlInLtr, {0, 0, 1, 1}, {410, 131, 411, 132}, {0, 0}, {410, 131}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RECT rect = c.rect;
        c.from->MapWindowPoints(c.to, &rect);
        EXPECT_EQ(rect, c.mapped);
        POINT p = c.point;
        c.from->MapWindowPoints(c.to, &p, 1);
        EXPECT_EQ(p, c.pointTo);
        // Three points are three pixels.
        POINT three[3] = {c.point, c.point, c.point};
        ::MapWindowPoints(c.from->GetSafeHwnd(), c.to->GetSafeHwnd(), three, 3);
        EXPECT_EQ(three[2], c.pointTo);
    }
}

TEST_F(MirroredLayoutTest, ClicksReachTheWindowShownThereAtItsMirroredClientPoint) {
    struct Case {
        const char* what;
        POINT screen;
        const char* receiver;
        POINT client;
    };
    const Case cases[] = {
        {"mirrored grandchild", {450, 130}, "rtlGrand", {12, 2}},
        {"its leftmost pixel is its logical right end", {443, 140}, "rtlGrand", {19, 12}},
        {"left of it is its parent, past the grandchild's logical right", {442, 140}, "rtlChild", {25, 18}},
        {"mirrored child's first pixel from the right", {467, 122}, "rtlChild", {0, 0}},
        {"left-to-right child in a mirrored parent", {310, 262}, "ltrGrand", {1, 1}},
        {"the mirrored parent beside it", {250, 252}, "keepOwn", {98, 1}},
        {"mirrored top", {202, 102}, "rtlTop", {296, 1}},
        {"mirrored child in a left-to-right top", {700, 140}, "rtlInLtr", {19, 10}},
        {"the left-to-right top beside it", {610, 140}, "ltrTop", {10, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        screen->Click(c.screen);
        const auto downs = log.Of(WM_LBUTTONDOWN);
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].window, c.receiver);
        EXPECT_EQ((POINT{GET_X_LPARAM(downs[0].lParam), GET_Y_LPARAM(downs[0].lParam)}), c.client);
        // The same window and point by the lookup functions.
        const HWND under = ::WindowFromPoint(c.screen);
        ASSERT_NE(CWnd::FromHandlePermanent(under), nullptr);
        EXPECT_EQ(static_cast<RecordingWnd*>(CWnd::FromHandlePermanent(under))->Name(), c.receiver);
        POINT local = c.screen;
        ::ScreenToClient(under, &local);
        EXPECT_EQ(local, c.client);
    }
    // A child under a parent's client point, by the parent's own coordinates.
    EXPECT_EQ(::ChildWindowFromPoint(rtlTop.GetSafeHwnd(), POINT{30, 20}), rtlChild.GetSafeHwnd());
    EXPECT_EQ(::ChildWindowFromPoint(rtlTop.GetSafeHwnd(), POINT{29, 20}), rtlTop.GetSafeHwnd());
    EXPECT_EQ(::ChildWindowFromPoint(keepOwn.GetSafeHwnd(), POINT{39, 10}), ltrGrand.GetSafeHwnd());
    EXPECT_EQ(::ChildWindowFromPoint(keepOwn.GetSafeHwnd(), POINT{40, 10}), keepOwn.GetSafeHwnd());
    EXPECT_EQ(::ChildWindowFromPoint(keepOwn.GetSafeHwnd(), POINT{100, 10}), nullptr);
}

TEST_F(MirroredLayoutTest, CapturedMovesAndBordersFollowTheMirror) {
    // With the capture, points beyond the client area count on from its right edge.
    screen->Click(POINT{467, 122});
    rtlChild.SetCapture();
    log.Clear();
    screen->MoveMouse(POINT{480, 110});  // right of the child, above it
    screen->MoveMouse(POINT{360, 190});  // left of it
    const auto moves = log.Of(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].window, "rtlChild");
    EXPECT_EQ((POINT{GET_X_LPARAM(moves[0].lParam), GET_Y_LPARAM(moves[0].lParam)}), (POINT{-13, -12}));
    EXPECT_EQ((POINT{GET_X_LPARAM(moves[1].lParam), GET_Y_LPARAM(moves[1].lParam)}), (POINT{107, 68}));
    ::ReleaseCapture();

    // The border is non-client on both sides; hit tests get screen points.
    for (const POINT border : {POINT{369, 150}, POINT{468, 150}}) {
        log.Clear();
        screen->Click(border);
        const auto nc = log.Of(WM_NCLBUTTONDOWN);
        ASSERT_EQ(nc.size(), 1u);
        EXPECT_EQ(nc[0].window, "rtlChild");
        EXPECT_EQ(static_cast<LRESULT>(nc[0].wParam), HTBORDER);
        EXPECT_EQ((POINT{GET_X_LPARAM(nc[0].lParam), GET_Y_LPARAM(nc[0].lParam)}), border);
    }
}

TEST_F(MirroredLayoutTest, MovingAChildInAMirroredParentPlacesItAtTheMirror) {
    rtlChild.MoveWindow(0, 0, 50, 40);
    RECT r{};
    rtlChild.GetWindowRect(&r);
    EXPECT_EQ(r, (RECT{449, 101, 499, 141}));  // at the parent's right edge
    rtlChild.SetWindowPos(nullptr, 248, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    rtlChild.GetWindowRect(&r);
    EXPECT_EQ(r, (RECT{201, 101, 251, 141}));  // at its left edge
    // The rectangle in the parent's coordinates is what was asked for.
    rtlTop.ScreenToClient(&r);
    EXPECT_EQ(r, (RECT{248, 0, 298, 40}));
    // A wider parent keeps its children at their distance from its right edge.
    rtlTop.SetWindowPos(nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    rtlGrand.GetWindowRect(&r);
    EXPECT_EQ(r, (RECT{325, 108, 345, 128}));
}

TEST_F(MirroredLayoutTest, ChildrenInheritTheLayoutUnlessTheirParentKeepsIt) {
    EXPECT_TRUE(Mirrored(rtlChild));
    EXPECT_TRUE(Mirrored(rtlGrand));
    EXPECT_TRUE(Mirrored(keepOwn));
    EXPECT_FALSE(Mirrored(ltrGrand));
    EXPECT_EQ(keepOwn.GetExStyle() & WS_EX_NOINHERITLAYOUT, WS_EX_NOINHERITLAYOUT);
    EXPECT_EQ(rtlChild.GetExStyle() & WS_EX_NOINHERITLAYOUT, 0u) << "only the layout is inherited";
    // WM_CREATE already sees the inherited style.
    RecordingWnd late(log, "late");
    DWORD seen = 0;
    late.SetHook([&](UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        if (m == WM_CREATE) seen = reinterpret_cast<const CREATESTRUCT*>(lp)->dwExStyle;
        return std::nullopt;
    });
    ASSERT_TRUE(late.Create(Class(), "", WS_CHILD, RECT{0, 0, 10, 10}, &rtlChild, 9));
    EXPECT_EQ(seen & WS_EX_LAYOUTRTL, WS_EX_LAYOUTRTL);
    EXPECT_TRUE(Mirrored(late));
}

TEST_F(MirroredLayoutTest, WindowsOnTheirOwnTakeTheProcessDefaultAndOwnedOnesTheirOwners) {
    DWORD layout = 99;
    ASSERT_TRUE(::GetProcessDefaultLayout(&layout));
    EXPECT_EQ(layout, LAYOUT_LTR);
    EXPECT_FALSE(::SetProcessDefaultLayout(0x77));
    EXPECT_FALSE(::GetProcessDefaultLayout(nullptr));
    struct Case {
        const char* what;
        DWORD processLayout;
        CWnd* owner;
        DWORD exStyle;
        bool mirrored;
    };
    const Case cases[] = {
        {"alone, default left to right", LAYOUT_LTR, nullptr, 0, false},
        {"alone, default right to left", LAYOUT_RTL, nullptr, 0, true},
        {"asks for it itself", LAYOUT_LTR, nullptr, WS_EX_LAYOUTRTL, true},
        {"owned by a mirrored window", LAYOUT_LTR, &rtlChild, 0, true},
        {"owned by a left-to-right one in a right-to-left process", LAYOUT_RTL, &ltrTop, 0, false},
        {"owned by a window that keeps its layout", LAYOUT_LTR, &keepOwn, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DefaultLayout process(c.processLayout);
        ASSERT_TRUE(::GetProcessDefaultLayout(&layout));
        EXPECT_EQ(layout, c.processLayout);
        CWnd popup;
        ASSERT_TRUE(popup.CreateEx(c.exStyle, Class(), "", WS_POPUP, 10, 10, 50, 50,
                                   c.owner ? c.owner->GetSafeHwnd() : nullptr, nullptr));
        EXPECT_EQ(Mirrored(popup), c.mirrored);
        // A child window is never made by the process default.
        CWnd child;
        ASSERT_TRUE(child.Create(Class(), "", WS_CHILD, RECT{0, 0, 5, 5}, &ltrTop, 7));
        EXPECT_FALSE(Mirrored(child));
    }
}

TEST_F(MirroredLayoutTest, TurningTheLayoutRoundMovesTheChildrenAndRepaints) {
    RECT before{};
    rtlInLtr.GetWindowRect(&before);
    log.Clear();
    ASSERT_TRUE(ltrTop.ModifyStyleEx(0, WS_EX_LAYOUTRTL));
    RECT after{};
    rtlInLtr.GetWindowRect(&after);
    EXPECT_EQ(after, (RECT{680, 130, 780, 190}));
    screen->Pump();
    EXPECT_EQ(log.Log({WM_PAINT}), (Lines{"ltrTop WM_PAINT", "rtlInLtr WM_PAINT"}));
    // Through SetWindowLongPtr the same, and back.
    log.Clear();
    ::SetWindowLongPtr(ltrTop.GetSafeHwnd(), GWL_EXSTYLE, ltrTop.GetExStyle() & ~WS_EX_LAYOUTRTL);
    rtlInLtr.GetWindowRect(&after);
    EXPECT_EQ(after, before);
    screen->Pump();
    EXPECT_EQ(log.Log({WM_PAINT}), (Lines{"ltrTop WM_PAINT", "rtlInLtr WM_PAINT"}));
    // Another extended style changes nothing of the kind.
    log.Clear();
    ltrTop.ModifyStyleEx(0, WS_EX_TOOLWINDOW);
    screen->Pump();
    EXPECT_EQ(log.Log({WM_PAINT}), Lines{});
}

TEST_F(MirroredLayoutTest, AccessibleExtentsAreWhereTheWindowsShow) {
    for (CWnd* w : std::vector<CWnd*>{&rtlChild, &rtlGrand, &ltrGrand, &rtlInLtr}) {
        AccessibleNode* node = Accessibility::NodeOf(w->GetSafeHwnd());
        ASSERT_NE(node, nullptr);
        RECT r{};
        w->GetWindowRect(&r);
        EXPECT_EQ(node->ScreenRect(), r);
    }
    EXPECT_EQ(Accessibility::NodeOf(rtlChild.GetSafeHwnd())->ScreenRect(), (RECT{369, 121, 469, 201}));
}

// --- Painting ---

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);

// Fills its whole client area with its colour at every paint; remembers what the paint got.
class FillWnd : public CWnd {
public:
    COLORREF color = kRed;
    RECT lastPaint{};
    DWORD paintLayout = GDI_ERROR;
    DWORD eraseLayout = GDI_ERROR;

protected:
    void OnPaint() override {
        CPaintDC dc(this);
        lastPaint = dc.m_ps.rcPaint;
        paintLayout = dc.GetLayout();
        RECT r{};
        GetClientRect(&r);
        dc.FillSolidRect(&r, color);
    }
    BOOL OnEraseBkgnd(CDC* dc) override {
        eraseLayout = dc->GetLayout();
        return TRUE;
    }
};

// A pixel of what the screen shows of a top-level window, at a column of its buffer.
COLORREF Shown(const HeadlessBackend& screen, HWND top, int x, int y) {
    const HeadlessBackend::TopLevel* t = screen.FindTopLevel(top);
    if (!t || !t->surface) return CLR_INVALID;
    cairo_surface_flush(t->surface);
    std::uint32_t px = 0;
    std::memcpy(&px, cairo_image_surface_get_data(t->surface) + y * cairo_image_surface_get_stride(t->surface) + x * 4, 4);
    return RGB(static_cast<BYTE>(px >> 16), static_cast<BYTE>(px >> 8), static_cast<BYTE>(px));
}

class MirroredPaintTest : public HeadlessTest {};

TEST_F(MirroredPaintTest, AnInvalidatedRectangleRepaintsAndPresentsItsMirror) {
    struct Case {
        const char* what;
        DWORD exStyle;
        int deviceLeft;  // where logical [10, 30) shows in a 100-wide client area
    };
    const Case cases[] = {{"left to right", 0, 10}, {"mirrored", WS_EX_LAYOUTRTL, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(c.exStyle, Class(), "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 50}, nullptr, 0));
        screen->Pump();
        ASSERT_EQ(Shown(*screen, wnd, 50, 10), kRed);
        // Blue, painted everywhere but clipped to the update area: the screen copies only what
        // the present says changed, so a present of the logical rectangle would show no blue.
        wnd.color = kBlue;
        const RECT logical{10, 0, 30, 50};
        wnd.InvalidateRect(&logical, FALSE);
        RECT update{};
        EXPECT_TRUE(::GetUpdateRect(wnd, &update, FALSE));
        EXPECT_EQ(update, logical);
        screen->Pump();
        EXPECT_EQ(wnd.lastPaint, logical);
        EXPECT_EQ(wnd.paintLayout, c.exStyle ? LAYOUT_RTL : LAYOUT_LTR);
        for (int x = 0; x < 100; ++x) {
            const bool inside = x >= c.deviceLeft && x < c.deviceLeft + 20;
            EXPECT_EQ(Shown(*screen, wnd, x, 25), inside ? kBlue : kRed) << "device column " << x;
        }
        // A client pixel read by its logical point.
        EXPECT_EQ(screen->Pixel(wnd, POINT{10, 25}), kBlue);
        EXPECT_EQ(screen->Pixel(wnd, POINT{30, 25}), kRed);
    }
}

TEST_F(MirroredPaintTest, APaintOverAChildOfTheOtherDirectionRepaintsItsMirroredPart) {
    FillWnd top, child;
    ASSERT_TRUE(top.CreateEx(WS_EX_LAYOUTRTL, Class(), "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0));
    // A child of the parent's (device [120, 180) x [10, 60)) made left to right; the parent
    // does not clip its children, so its paint covers the child's part under the update area.
    ASSERT_TRUE(child.Create(Class(), "", WS_CHILD | WS_VISIBLE, RECT{20, 10, 80, 60}, &top, 1));
    ::SetWindowLongPtr(child, GWL_EXSTYLE, 0);
    child.color = kGreen;
    screen->Pump();
    child.color = kBlue;
    const RECT inParent{30, 20, 40, 30};  // device [160, 170): the child's columns [40, 50)
    top.InvalidateRect(&inParent, FALSE);
    RECT update{};
    EXPECT_TRUE(::GetUpdateRect(child, &update, FALSE));
    EXPECT_EQ(update, (RECT{40, 10, 50, 20}));
    screen->Pump();
    EXPECT_EQ(child.lastPaint, (RECT{40, 10, 50, 20}));
    for (int x = 110; x < 190; ++x) {
        const COLORREF expected = x >= 160 && x < 170 ? kBlue : x >= 120 && x < 180 ? kGreen : kRed;
        EXPECT_EQ(Shown(*screen, top, x, 25), expected) << "device column " << x;
    }
}

TEST_F(MirroredPaintTest, EveryDcOfAMirroredWindowIsRightToLeft) {
    struct Case {
        const char* what;
        DWORD exStyle;
        DWORD layout;
    };
    const Case cases[] = {{"left to right", 0, LAYOUT_LTR}, {"mirrored", WS_EX_LAYOUTRTL, LAYOUT_RTL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(c.exStyle, Class(), "", WS_POPUP | WS_VISIBLE | WS_BORDER, RECT{0, 0, 80, 40}, nullptr, 0));
        wnd.Invalidate(TRUE);
        screen->Pump();
        EXPECT_EQ(wnd.paintLayout, c.layout);
        EXPECT_EQ(wnd.eraseLayout, c.layout);
        {
            CClientDC client(&wnd);
            EXPECT_EQ(client.GetLayout(), c.layout);
            CWindowDC window(&wnd);
            EXPECT_EQ(window.GetLayout(), c.layout);
        }
        const HDC dc = ::GetDC(wnd);
        EXPECT_EQ(CDC::FromHandle(dc)->GetLayout(), c.layout);
        ::ReleaseDC(wnd, dc);
        const HDC wdc = ::GetWindowDC(wnd);
        EXPECT_EQ(CDC::FromHandle(wdc)->GetLayout(), c.layout);
        ::ReleaseDC(wnd, wdc);
    }
    // A kept DC handed to a left-to-right window after a mirrored one is left to right again.
    FillWnd ltr;
    ASSERT_TRUE(ltr.CreateEx(0, Class(), "", WS_POPUP | WS_VISIBLE, RECT{100, 0, 180, 40}, nullptr, 0));
    screen->Pump();
    const HDC dc = ::GetDC(ltr);
    EXPECT_EQ(CDC::FromHandle(dc)->GetLayout(), LAYOUT_LTR);
    ::ReleaseDC(ltr, dc);
}

} // namespace

namespace {

// The frame the window system draws for a captioned window (the headless screen has no
// window manager to draw one).
TEST_F(MirroredPaintTest, AMirroredCaptionHasItsTextAtTheRightAndItsCloseBoxAtTheLeft) {
    // 200 x 100 with a dialog frame: border 3, caption rows [3, 25), close box 16 pixels.
    struct Case {
        const char* what;
        DWORD exStyle;
        const char* title;
        DWORD sysMenu;
        bool drawnAtLeft, drawnAtRight;  // anything on the bar in [6, 60) and in [140, 194)
    };
    const Case cases[] = {
        {"close box", 0, "", WS_SYSMENU, false, true},
        {"mirrored close box", WS_EX_LAYOUTRTL, "", WS_SYSMENU, true, false},
        {"title", 0, "Title", 0, true, false},
        {"mirrored title", WS_EX_LAYOUTRTL, "Title", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(c.exStyle, Class(), c.title, WS_POPUP | WS_VISIBLE | WS_CAPTION | c.sysMenu,
                                 RECT{0, 0, 200, 100}, nullptr, 0));
        screen->Pump();
        const COLORREF bar = Shown(*screen, wnd, 100, 5);
        auto drawnIn = [&](int from, int to) {
            for (int y = 4; y < 24; ++y)
                for (int x = from; x < to; ++x)
                    if (Shown(*screen, wnd, x, y) != bar) return true;
            return false;
        };
        EXPECT_EQ(drawnIn(6, 60), c.drawnAtLeft);
        EXPECT_EQ(drawnIn(140, 194), c.drawnAtRight);
        // The close box is where it is drawn.
        if (c.sysMenu) {
            const POINT box = c.exStyle ? POINT{15, 14} : POINT{185, 14};
            const POINT other = c.exStyle ? POINT{185, 14} : POINT{15, 14};
            EXPECT_EQ(wnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(box.x, box.y)), HTCLOSE);
            EXPECT_EQ(wnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(other.x, other.y)), HTCAPTION);
        }
    }
}

} // namespace

namespace {

// What a mirrored window's DCs draw lands at the mirror: a paint DC and a client DC about the
// client area's width, a window DC about the window's.
class LeftStripeWnd : public CWnd {
protected:
    void OnPaint() override {
        CPaintDC dc(this);
        RECT r{};
        GetClientRect(&r);
        dc.FillSolidRect(&r, kRed);
        dc.FillSolidRect(0, 0, 10, r.bottom, kBlue);
    }
};

TEST_F(MirroredPaintTest, WhatTheDcsOfAMirroredWindowDrawLandsAtTheMirror) {
    // 100 x 50 with a border: the client area is window columns [1, 99).
    struct Case {
        const char* what;
        DWORD exStyle;
        int stripe;   // window column where the paint's logical [0, 10) starts
        int client;   // where the client DC's [0, 5) starts
        int window;   // where the window DC's [0, 3) starts
    };
    const Case cases[] = {{"left to right", 0, 1, 1, 0}, {"mirrored", WS_EX_LAYOUTRTL, 89, 94, 97}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LeftStripeWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(c.exStyle, Class(), "", WS_POPUP | WS_VISIBLE | WS_BORDER, RECT{0, 0, 100, 50}, nullptr, 0));
        screen->Pump();
        for (int x = 1; x < 99; ++x)
            EXPECT_EQ(Shown(*screen, wnd, x, 40), x >= c.stripe && x < c.stripe + 10 ? kBlue : kRed) << "column " << x;
        {
            CClientDC dc(&wnd);
            dc.FillSolidRect(0, 0, 5, 5, kGreen);
        }
        {
            CWindowDC dc(&wnd);
            dc.FillSolidRect(0, 20, 3, 3, kGreen);
        }
        ::UpdateWindow(wnd);
        for (int x = 1; x < 99; ++x) {
            const COLORREF stripe = x >= c.stripe && x < c.stripe + 10 ? kBlue : kRed;
            EXPECT_EQ(Shown(*screen, wnd, x, 2), x >= c.client && x < c.client + 5 ? kGreen : stripe) << "column " << x;
        }
        for (int x = 0; x < 100; ++x)
            EXPECT_EQ(Shown(*screen, wnd, x, 21) == kGreen, x >= c.window && x < c.window + 3) << "column " << x;
    }
}

} // namespace
