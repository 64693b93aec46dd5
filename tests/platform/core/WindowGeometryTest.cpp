// Rectangles, coordinate mapping, visibility and enabled state, frames and cursors.

#include "platform/core/CWnd.h"
#include "platform/core/WindowApi.h"
#include "platform/core/WindowSystem.h"
#include "support/HeadlessTest.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks where windows lie, how large they are and what state they report, mostly on three nested
// windows that SetUp creates and pumps before it clears the log. Expected rectangles follow from
// adding each parent's client origin, border included, to the child's position. Most checks need
// no pump, since geometry, visibility and enabled state change within the call itself. The size
// limit test replaces the backend several times while the fixture's windows live on, and the
// cursor tests read back what the screen was last told to show.
class WindowGeometryTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // A popup at (200, 100) whose client area starts 1 pixel in (WS_BORDER); a child at
        // (30, 20) with a border of its own, and a grandchild at (5, 6) inside that.
        ASSERT_TRUE(top.CreateEx(0, Class(), "", WS_POPUP | WS_VISIBLE | WS_BORDER, RECT{200, 100, 500, 400}, nullptr, 0));
        ASSERT_TRUE(child.Create(Class(), "", WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{30, 20, 130, 100}, &top, 1));
        ASSERT_TRUE(grandchild.Create(Class(), "", WS_CHILD | WS_VISIBLE, RECT{5, 6, 25, 26}, &child, 2));
        screen->Pump();
        log.Clear();
    }
    LPCSTR Class() { return AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)); }

    // Declared before the windows because they are built with a reference to it; members are
    // destroyed in reverse order, so it also outlives them.
    MessageRecorder log;
    RecordingWnd top{log, "top"}, child{log, "child"}, grandchild{log, "grandchild"};
};

TEST_F(WindowGeometryTest, ClientAndWindowRectanglesAndMapping) {
    struct Case {
        const char* what;
        CWnd* wnd;
        RECT client;
        RECT window;      // screen
        POINT clientOrigin;  // screen point of client (0, 0)
    };
    // Each row builds on the one above. The top client origin (201, 101) plus (30, 20) puts the
    // child at (231, 121), and its border moves its client area to (232, 122). Adding (5, 6) gives
    // (237, 128) for the grandchild, whose window and client origins agree as it has no border. A
    // border also takes 2 off each client side, so 300 becomes 298.
    const Case cases[] = {
        {"top", &top, {0, 0, 298, 298}, {200, 100, 500, 400}, {201, 101}},
        {"child", &child, {0, 0, 98, 78}, {231, 121, 331, 201}, {232, 122}},
        {"grandchild", &grandchild, {0, 0, 20, 20}, {237, 128, 257, 148}, {237, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RECT r{};
        c.wnd->GetClientRect(&r);
        EXPECT_EQ(r, c.client);
        c.wnd->GetWindowRect(&r);
        EXPECT_EQ(r, c.window);
        POINT p{0, 0};
        c.wnd->ClientToScreen(&p);
        EXPECT_EQ(p, c.clientOrigin);
        c.wnd->ScreenToClient(&p);
        EXPECT_EQ(p, (POINT{0, 0}));
    }
    // From the grandchild's client area to the top's and back, two points at once.
    POINT pts[2] = {{0, 0}, {19, 19}};
    ::MapWindowPoints(grandchild.GetSafeHwnd(), top.GetSafeHwnd(), pts, 2);
    // The grandchild's origin less the top's client origin is (237 - 201, 128 - 101), which is
    // (36, 27). The second point lies 19 further on both axes.
    EXPECT_EQ(pts[0], (POINT{36, 27}));
    EXPECT_EQ(pts[1], (POINT{55, 46}));
    ::MapWindowPoints(top.GetSafeHwnd(), grandchild.GetSafeHwnd(), pts, 2);
    EXPECT_EQ(pts[0], (POINT{0, 0}));
}

TEST_F(WindowGeometryTest, VisibleMeansTheWindowAndAllItsAncestors) {
    EXPECT_TRUE(grandchild.IsWindowVisible());
    EXPECT_TRUE(child.ShowWindow(SW_HIDE));   // it was visible
    EXPECT_FALSE(child.ShowWindow(SW_HIDE));  // and now it is not
    EXPECT_FALSE(grandchild.IsWindowVisible());
    EXPECT_TRUE(grandchild.GetStyle() & WS_VISIBLE);  // its own flag is untouched
    child.ShowWindow(SW_SHOW);
    EXPECT_TRUE(grandchild.IsWindowVisible());
    // The three ShowWindow calls leave two messages, because hiding a window that is already
    // hidden sends none. The grandchild gets none either, although its visibility changed with its
    // parent's.
    EXPECT_EQ(log.Log({WM_SHOWWINDOW}), (Lines{"child WM_SHOWWINDOW", "child WM_SHOWWINDOW"}));
}

// The return value tells whether the window was disabled before the call, not whether the call
// worked. WM_ENABLE is sent only on a real change, so three calls log two messages.
TEST_F(WindowGeometryTest, EnableWindowReportsThePreviousStateAndNotifies) {
    EXPECT_TRUE(child.IsWindowEnabled());
    EXPECT_FALSE(child.EnableWindow(FALSE));  // was enabled
    EXPECT_FALSE(child.IsWindowEnabled());
    EXPECT_TRUE(child.EnableWindow(FALSE));   // was already disabled
    EXPECT_TRUE(child.EnableWindow(TRUE));
    EXPECT_EQ(log.Log({WM_ENABLE}), (Lines{"child WM_ENABLE", "child WM_ENABLE"}));
}

TEST_F(WindowGeometryTest, NewFrameChangesTheClientAreaAfterFrameChanged) {
    RECT r{};
    grandchild.GetClientRect(&r);
    ASSERT_EQ(r, (RECT{0, 0, 20, 20}));
    // The flag makes ModifyStyle follow the style change with a SetWindowPos that recalculates the
    // frame. The new border is taken from the inside: the client shrinks from 20 to 18 while the
    // window stays 20 wide.
    grandchild.ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
    grandchild.GetClientRect(&r);
    EXPECT_EQ(r, (RECT{0, 0, 18, 18}));
    RECT window{};
    grandchild.GetWindowRect(&window);
    EXPECT_EQ(RectWidth(window), 20);
}

TEST_F(WindowGeometryTest, SetWindowPosFlagsKeepWhatTheyName) {
    struct Case {
        const char* what;
        UINT flags;
        RECT expect;  // in top's client coordinates
    };
    const Case cases[] = {
        {"move and size", SWP_NOZORDER, {40, 50, 100, 90}},
        {"no size", SWP_NOZORDER | SWP_NOSIZE, {40, 50, 140, 130}},
        {"no move", SWP_NOZORDER | SWP_NOMOVE, {30, 20, 90, 60}},
        {"neither", SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE, {30, 20, 130, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the child back at (30, 20) with size 100 by 80, so that no case inherits the result
        // of the one before. With SWP_NOSIZE, for example, the move to (40, 50) keeps that size
        // and ends at (140, 130).
        child.MoveWindow(30, 20, 100, 80);
        child.SetWindowPos(nullptr, 40, 50, 60, 40, c.flags);
        RECT r{};
        child.GetWindowRect(&r);
        // GetWindowRect answers in screen coordinates, while a child is positioned in its parent's
        // client area, so the result is mapped back before comparing.
        top.ScreenToClient(&r);
        EXPECT_EQ(r, c.expect);
    }
}

// However a top-level window is made large (created so, moved so, or the desktop saying so),
// its buffer stays within the limit in device pixels at every scale; sizes up to the limit
// are kept exactly; a child, which has no buffer, keeps any size.
TEST_F(WindowGeometryTest, TopLevelSizesAreCutToTheLimitAtEveryScale) {
    constexpr int kHuge = 32000;
    enum class Way { Create, SetWindowPos, Desktop };
    for (const double scale : {1.0, 2.0, 8.0}) {
        auto scaled = std::make_unique<HeadlessBackend>(SIZE{1280, 800}, scale);
        // The new backend is registered before screen is reassigned, because that assignment lets
        // go of the old one, which must no longer be in use by then.
        SetBackend(scaled.get());
        screen = std::move(scaled);
        const int limit = WindowSystem::MaxTopLevelSide();
        // The limit is fixed in device pixels, so in window units it shrinks as the scale grows:
        // at scale 2 it is half as large.
        EXPECT_EQ(limit, static_cast<int>(WindowSystem::kMaxTopLevelDevicePixels / scale));
        for (const Way way : {Way::Create, Way::SetWindowPos, Way::Desktop}) {
            for (const int asked : {limit - 1, limit, limit + 1, kHuge}) {
                SCOPED_TRACE("scale " + std::to_string(scale) + ", way " + std::to_string(static_cast<int>(way)) +
                             ", asked " + std::to_string(asked));
                // A recorder for each round, so the last WM_SIZE found below can only come from
                // this window.
                MessageRecorder sizes;
                RecordingWnd big{sizes, "big"};
                // The other two ways start from a 10 by 10 window, so that growing it is a real
                // size change and sends WM_SIZE.
                const int first = way == Way::Create ? asked : 10;
                // Hidden and never pumped: the buffer is made all the same, and no paint or
                // present goes through its megabytes.
                ASSERT_TRUE(big.CreateEx(0, Class(), "", WS_POPUP, RECT{-5, 7, -5 + first, 7 + first}, nullptr, 0));
                // Asking for half the height shows that the sides are limited separately: at limit
                // + 1 the width is cut by one and the height is kept.
                if (way == Way::SetWindowPos)
                    big.SetWindowPos(nullptr, 0, 0, asked, asked / 2, SWP_NOMOVE | SWP_NOZORDER);
                if (way == Way::Desktop)
                    WindowSystem::Instance().TopLevelMoved(big.GetSafeHwnd(), RECT{-5, 7, -5 + asked, 7 + asked / 2});
                const int wantW = std::min(asked, limit);
                const int wantH = std::min(way == Way::Create ? asked : asked / 2, limit);
                RECT r{};
                big.GetWindowRect(&r);
                // Cutting moves only the right and bottom edges; the origin (-5, 7) must come
                // through unchanged.
                EXPECT_EQ(r, (RECT{-5, 7, -5 + wantW, 7 + wantH}));
                if (way != Way::Create) {
                    const auto last = sizes.Of(WM_SIZE);
                    ASSERT_FALSE(last.empty());
                    EXPECT_EQ(LOWORD(last.back().lParam), wantW);
                    EXPECT_EQ(HIWORD(last.back().lParam), wantH);
                }
                const WindowRecord* record = WindowSystem::Instance().Find(big.GetSafeHwnd());
                ASSERT_TRUE(record && record->surface);
                // The window rectangle is in window units and the surface in device pixels, so the
                // buffer needs its own check for the limit to hold after scaling.
                EXPECT_LE(cairo_image_surface_get_width(record->surface.get()), WindowSystem::kMaxTopLevelDevicePixels);
                EXPECT_LE(cairo_image_surface_get_height(record->surface.get()), WindowSystem::kMaxTopLevelDevicePixels);
                big.DestroyWindow();
            }
        }
    }
    // A window of the limit at scale 1 is cut when the screen's scale grows; a child keeps
    // a size far beyond it.
    auto plain = std::make_unique<HeadlessBackend>();
    SetBackend(plain.get());
    screen = std::move(plain);
    RecordingWnd wide{log, "wide"};
    ASSERT_TRUE(wide.CreateEx(0, Class(), "", WS_POPUP, RECT{0, 0, kHuge, 100}, nullptr, 0));
    ASSERT_TRUE(child.SetWindowPos(nullptr, 0, 0, kHuge, kHuge, SWP_NOMOVE | SWP_NOZORDER));
    auto scaled = std::make_unique<HeadlessBackend>(SIZE{1280, 800}, 4.0);
    SetBackend(scaled.get());
    screen = std::move(scaled);
    RECT r{};
    // The switch of backend alone must cut the existing window, as neither a resize nor a pump
    // comes between. Its height of 100 is under the limit and stays.
    wide.GetWindowRect(&r);
    EXPECT_EQ(r, (RECT{0, 0, WindowSystem::kMaxTopLevelDevicePixels / 4, 100}));
    child.GetWindowRect(&r);
    EXPECT_EQ(RectWidth(r), kHuge);
    EXPECT_EQ(RectHeight(r), kHuge);
}

// Each call reports failure in its own way: FALSE for the queries, 0 characters for the text, and
// a null handle for a window that cannot be created.
TEST_F(WindowGeometryTest, BadArgumentsFailWithoutTouchingAnything) {
    EXPECT_FALSE(::GetClientRect(child.GetSafeHwnd(), nullptr));
    EXPECT_FALSE(::GetWindowRect(child.GetSafeHwnd(), nullptr));
    EXPECT_FALSE(::GetCursorPos(nullptr));
    EXPECT_FALSE(::ClientToScreen(child.GetSafeHwnd(), nullptr));
    EXPECT_EQ(::GetWindowText(child.GetSafeHwnd(), nullptr, 10), 0);
    EXPECT_EQ(::CreateWindowEx(0, "no such class", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(::CreateWindowEx(0, Class(), "", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr)
        << "a child window needs a parent";
}

TEST_F(WindowGeometryTest, CursorsFromTheSystemAndFromPixels) {
    const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
    const HCURSOR sizeNS = ::LoadCursor(nullptr, IDC_SIZENS);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(sizeNS, nullptr);
    EXPECT_NE(arrow, sizeNS);
    // Loading the same system cursor again gives the same handle, so handles can be compared to
    // tell which cursor is set. An identifier with no cursor behind it gives null.
    EXPECT_EQ(::LoadCursor(nullptr, IDC_ARROW), arrow);
    EXPECT_EQ(::LoadCursor(nullptr, MAKEINTRESOURCE(12345)), nullptr);

    ::SetCursor(sizeNS);
    EXPECT_EQ(::GetCursor(), sizeNS);
    EXPECT_EQ(screen->CurrentCursor().system, CursorShape::System::SizeNS);

    std::vector<std::uint32_t> pixels(32 * 32, 0xFF000000u);
    const HCURSOR image = ::CreateCursorFromImage(32, 32, POINT{16, 3}, pixels.data());
    ASSERT_NE(image, nullptr);
    // SetCursor returns the cursor it replaces. A cursor made from pixels has no system shape, so
    // the screen reports None together with the picture and its hot spot.
    EXPECT_EQ(::SetCursor(image), sizeNS);
    EXPECT_EQ(screen->CurrentCursor().system, CursorShape::System::None);
    EXPECT_EQ(screen->CurrentCursor().hotSpot, (POINT{16, 3}));
    EXPECT_EQ(screen->CurrentCursor().argb.size(), pixels.size());
    // A picture at twice the pixels goes with the image cursor as a copy, only at exactly 2x.
    std::vector<std::uint32_t> twice(64 * 64, 0xFFFFFFFFu);
    const HCURSOR doubled = ::CreateCursorFromImage(64, 64, POINT{32, 6}, twice.data());
    // One row short of twice 32, so the height alone rules it out as a doubled picture.
    const HCURSOR skewed = ::CreateCursorFromImage(64, 63, POINT{}, twice.data());
    EXPECT_FALSE(::AttachDoubledCursor(image, skewed));
    EXPECT_FALSE(::AttachDoubledCursor(sizeNS, doubled)) << "system cursors are the desktop's";
    EXPECT_FALSE(::AttachDoubledCursor(image, image));
    EXPECT_TRUE(::AttachDoubledCursor(image, doubled));
    EXPECT_TRUE(::DestroyCursor(doubled) && ::DestroyCursor(skewed));
    // Both source cursors are already destroyed here, so the doubled picture can only still be
    // present if it was copied when it was attached.
    ASSERT_NE(screen->CurrentCursor().doubled, nullptr);
    EXPECT_EQ(screen->CurrentCursor().doubled->width, 64);
    EXPECT_EQ(screen->CurrentCursor().doubled->hotSpot, (POINT{32, 6}));
    EXPECT_TRUE(::DestroyCursor(image));
    EXPECT_FALSE(::DestroyCursor(image)) << "a cursor is destroyed once";
    EXPECT_EQ(::CreateCursorFromImage(0, 32, POINT{}, pixels.data()), nullptr);
    EXPECT_EQ(::CreateCursorFromImage(32, 32, POINT{}, nullptr), nullptr);
}

TEST_F(WindowGeometryTest, DefaultCursorIsTheClassCursorInTheClientAreaAndTheArrowOnTheFrame) {
    CWnd sized;
    ASSERT_TRUE(sized.Create(AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_SIZEWE)), "", WS_CHILD | WS_VISIBLE | WS_BORDER,
                             RECT{150, 150, 250, 250}, &top, 5));
    RECT r{};
    sized.GetWindowRect(&r);
    screen->MoveMouse(POINT{r.left + 50, r.top + 50});
    EXPECT_EQ(screen->CurrentCursor().system, CursorShape::System::SizeWE);
    // The border is one pixel wide, so the column at r.left is frame and not client area. There
    // the class cursor no longer applies, and the arrow is expected.
    screen->MoveMouse(POINT{r.left, r.top + 50});  // its border
    EXPECT_EQ(screen->CurrentCursor().system, CursorShape::System::Arrow);
}

}  // namespace
