// The headless screen as tests and the demo without a display use it: screenshots,
// pixel reads, typed text and the virtual clock.

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/CPaintDC.h"
#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"
#include "platform/core/WindowSystem.h"
#include "platform/gfx/SurfaceScale.h"
#include "platform/gfx/CairoPtr.h"
#include "support/HeadlessTest.h"
#include "support/MessageRecorder.h"
#include "support/SurfacePixels.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>


namespace {

// Fills its client area with a single colour, so that a pixel in a screenshot tells which window
// it came from.
class ColorWnd : public CWnd {
public:
    explicit ColorWnd(COLORREF c) : color(c) {}
    COLORREF color;

protected:
    void OnPaint() override {
        CPaintDC dc(this);
        RECT r{};
        GetClientRect(&r);
        dc.FillSolidRect(&r, color);
    }
};

// The colour of a pixel of a PNG file.
COLORREF PngPixel(const std::string& path, int x, int y) {
    const gfx::SurfacePtr s = pixels::LoadPng(path);
    return s ? pixels::Colour(s.get(), x, y) : 0xFFFFFFFF;
}

SIZE PngSize(const std::string& path) {
    const gfx::SurfacePtr s = pixels::LoadPng(path);
    return s ? SIZE{cairo_image_surface_get_width(s.get()), cairo_image_surface_get_height(s.get())} : SIZE{};
}

class HeadlessBackendTest : public HeadlessTest {
protected:
    LPCSTR Class() { return AfxRegisterWndClass(0); }
    TempFolder folder;
};

TEST_F(HeadlessBackendTest, ScreenshotShowsTheFrontWindowOverTheBackOneAndTheDesktop) {
    ColorWnd back(RGB(200, 0, 0)), front(RGB(0, 0, 200));
    // Right and bottom edges lie outside a RECT. The windows cover 10 to 109 and 60 to 159 on both
    // axes, so they overlap from 60 to 109, and (160, 160) is the first desktop pixel past the
    // front one.
    ASSERT_TRUE(back.CreateEx(0, Class(), "", WS_POPUP | WS_VISIBLE, RECT{10, 10, 110, 110}, nullptr, 0));
    ASSERT_TRUE(front.CreateEx(0, Class(), "", WS_POPUP | WS_VISIBLE, RECT{60, 60, 160, 160}, nullptr, 0));
    screen->Pump();
    const std::string path = folder / "screen.png";
    ASSERT_TRUE(screen->SaveScreenshot(path));
    EXPECT_EQ(PngSize(path), screen->ScreenSize());
    EXPECT_EQ(PngPixel(path, 20, 20), RGB(200, 0, 0));
    EXPECT_EQ(PngPixel(path, 80, 80), RGB(0, 0, 200));   // overlap: the front one
    EXPECT_EQ(PngPixel(path, 150, 150), RGB(0, 0, 200));
    EXPECT_EQ(PngPixel(path, 5, 5), RGB(0x3A, 0x6E, 0xA5));  // the desktop
    EXPECT_EQ(PngPixel(path, 160, 160), RGB(0x3A, 0x6E, 0xA5));

    // Bringing the back one forward changes the overlap.
    back.SetWindowPos(reinterpret_cast<const CWnd*>(HWND_TOP), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The raised window has to be painted where it was covered before the next screenshot is
    // taken.
    screen->Pump();
    ASSERT_TRUE(screen->SaveScreenshot(path));
    EXPECT_EQ(PngPixel(path, 80, 80), RGB(200, 0, 0));
}

TEST_F(HeadlessBackendTest, WindowScreenshotHoldsOneWindowAtItsOwnSize) {
    ColorWnd top(RGB(0, 120, 0)), child(RGB(250, 250, 0));
    // WS_CLIPCHILDREN keeps the parent's fill out of the child's area, so the child's colour does
    // not depend on which of them paints last.
    ASSERT_TRUE(top.CreateEx(0, Class(), "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{30, 40, 130, 120}, nullptr, 0));
    ASSERT_TRUE(child.Create(Class(), "", WS_CHILD | WS_VISIBLE, RECT{10, 20, 50, 40}, &top, 1));
    screen->Pump();
    const std::string path = folder / "child.png";
    ASSERT_TRUE(screen->SaveWindowScreenshot(child.GetSafeHwnd(), path));
    EXPECT_EQ(PngSize(path), (SIZE{40, 20}));
    EXPECT_EQ(PngPixel(path, 0, 0), RGB(250, 250, 0));
    EXPECT_EQ(PngPixel(path, 39, 19), RGB(250, 250, 0));
    // Coordinates are relative to the parent's client area. The child starts at (10, 20), so (9,
    // 19) still shows the parent; the parent is 100 by 80, which makes (100, 80) the first point
    // outside.
    EXPECT_EQ(screen->Pixel(top.GetSafeHwnd(), POINT{9, 19}), RGB(0, 120, 0));
    EXPECT_EQ(screen->Pixel(top.GetSafeHwnd(), POINT{10, 20}), RGB(250, 250, 0));
    EXPECT_EQ(screen->Pixel(top.GetSafeHwnd(), POINT{100, 80}), 0xFFFFFFFFu);  // outside the client area
    EXPECT_FALSE(screen->SaveWindowScreenshot(nullptr, path));
}

TEST_F(HeadlessBackendTest, HiddenWindowsAreNotOnTheScreen) {
    ColorWnd wnd(RGB(0, 0, 0));
    ASSERT_TRUE(wnd.CreateEx(0, Class(), "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, 0));
    screen->Pump();
    wnd.ShowWindow(SW_HIDE);
    screen->Pump();
    const std::string path = folder / "hidden.png";
    ASSERT_TRUE(screen->SaveScreenshot(path));
    // The window was black, so finding the desktop colour proves that hiding it uncovered what
    // lies behind.
    EXPECT_EQ(PngPixel(path, 10, 10), RGB(0x3A, 0x6E, 0xA5));
}

// The screen shows what was presented, not the window's live buffer: a present of a part
// copies that part (outward to whole device pixels at a fractional scale), and a buffer
// of another size is shown whole, whatever part the present names.
TEST_F(HeadlessBackendTest, TheScreenShowsOnlyWhatWasPresented) {
    const struct {
        double scale;
        const char* row; // device pixels 0 to 3 of row 1 after the part's present: Red or Blue
    } cases[] = {{1.0, "RBRR"}, {1.5, "RBBR"}};
    for (const auto& c : cases) {
        const double scale = c.scale;
        SCOPED_TRACE(scale);
        auto scaled = std::make_unique<HeadlessBackend>(SIZE{400, 300}, scale);
        SetBackend(scaled.get());
        screen = std::move(scaled);
        ColorWnd wnd(RGB(255, 0, 0));
        ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, RECT{10, 10, 50, 30}, nullptr, 0));
        screen->Pump();
        const HWND h = wnd.GetSafeHwnd();
        cairo_surface_t* live = WindowSystem::Instance().Find(h)->surface.get();
        auto fill = [](cairo_surface_t* surface, double r, double g, double b) {
            gfx::ContextPtr cr(cairo_create(surface));
            cairo_set_source_rgb(cr.get(), r, g, b);
            cairo_paint(cr.get());
            cairo_surface_flush(surface);
        };
        // Drawn without telling anyone: nothing shows.
        fill(live, 0, 0, 1);
        EXPECT_EQ(screen->Pixel(h, POINT{2, 2}), RGB(255, 0, 0));
        // Logical pixel (1, 1) alone: at 1.5 it covers device pixels 1.5 to 3, so 1 and 2 go.
        screen->PresentChanged(h, live, RECT{1, 1, 2, 2});
        cairo_surface_t* shown = screen->FindTopLevel(h)->surface;
        std::string row;
        for (int x = 0; x < 4; ++x)
            row += pixels::Colour(shown, x, 1) == RGB(0, 0, 255) ? 'B' : 'R';
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(pixels::Colour(shown, 1, 0), RGB(255, 0, 0)) << "the row above";
        screen->Present(h, live);
        EXPECT_EQ(screen->Pixel(h, POINT{30, 15}), RGB(0, 0, 255)) << "a whole present";
        // A buffer of another size: shown whole even for a present of one pixel.
        gfx::SurfacePtr other = gfx::CreateScaledSurface(CAIRO_FORMAT_ARGB32, 30, 20, scale);
        fill(other.get(), 0, 1, 0);
        screen->PresentChanged(h, other.get(), RECT{0, 0, 1, 1});
        EXPECT_EQ(screen->Pixel(h, POINT{20, 15}), RGB(0, 255, 0));
        wnd.DestroyWindow();
    }
}

TEST_F(HeadlessBackendTest, TypedTextArrivesOneCodePointAtATimeAndBrokenBytesAreReplaced) {
    MessageRecorder log;
    RecordingWnd wnd(log, "w");
    ASSERT_TRUE(wnd.CreateEx(0, Class(), "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, 0));
    wnd.SetFocus();
    log.Clear();
    screen->Type("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF" "b\xE2\x82");
    std::vector<WPARAM> chars;
    for (const auto& e : log.Of(WM_CHAR)) chars.push_back(e.wParam);
    EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 0xE9, 0x20AC, 0x1F600, 0xFFFD, 'b', 0xFFFD, 0xFFFD}));

    // Forms that decode to a number but are no character: an overlong NUL and slash, a
    // surrogate, values past U+10FFFF; each of their bytes is a replacement. The last
    // character of all is kept.
    log.Clear();
    screen->Type("\xC0\x80" "\xE0\x80\xAF" "\xED\xA0\x80" "\xF7\xBF\xBF\xBF" "\xF4\x90\x80\x80" "\xF4\x8F\xBF\xBF");
    chars.clear();
    for (const auto& e : log.Of(WM_CHAR)) chars.push_back(e.wParam);
    std::vector<WPARAM> expected(2 + 3 + 3 + 4 + 4, 0xFFFD);
    expected.push_back(0x10FFFF);
    EXPECT_EQ(chars, expected);
}

TEST_F(HeadlessBackendTest, ClockMovesOnlyWhenToldAndLoopsWaitingForTimersJumpAhead) {
    const auto start = screen->NowMs();
    screen->Pump();
    EXPECT_EQ(screen->NowMs(), start);
    screen->Advance(250);
    EXPECT_EQ(screen->NowMs(), start + 250);
    // The window API's tick count has to follow the same virtual clock as the screen.
    EXPECT_EQ(::GetTickCount64(), start + 250);

    // A loop with nothing to do but wait for a timer does not wait in real time.
    MessageRecorder log;
    RecordingWnd wnd(log, "w");
    ASSERT_TRUE(wnd.CreateEx(0, Class(), "", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    wnd.SetTimer(1, 500);
    // RunModal returns once the condition holds, here after the first WM_TIMER. The timer was set
    // at start + 250 and is due 500 later, so the clock must stand at exactly start + 750.
    EXPECT_TRUE(MessageLoop::Instance().RunModal([&] { return !log.Of(WM_TIMER).empty(); }));
    EXPECT_EQ(screen->NowMs(), start + 750);
}

TEST_F(HeadlessBackendTest, CaptureAndCursorAreForwarded) {
    CWnd wnd;
    // The cursor belongs to the window class, so moving the mouse over the window is enough to
    // select it.
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_SIZENS)), "", WS_POPUP | WS_VISIBLE,
                             RECT{0, 0, 50, 50}, nullptr, 0));
    wnd.SetCapture();
    EXPECT_TRUE(screen->MouseCaptured());
    ::ReleaseCapture();
    EXPECT_FALSE(screen->MouseCaptured());
    screen->MoveMouse(POINT{10, 10});
    EXPECT_EQ(screen->CurrentCursor().system, CursorShape::System::SizeNS);
}

TEST_F(HeadlessBackendTest, CloseRequestClosesTheWindowAndAStaleOneIsIgnored) {
    MessageRecorder log;
    RecordingWnd wnd(log, "w");
    ASSERT_TRUE(wnd.CreateEx(0, Class(), "", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, RECT{0, 0, 120, 80},
                             nullptr, 0));
    // Taken while the window exists, so that the same handle can be used again once it is stale.
    const HWND handle = wnd.GetSafeHwnd();
    screen->RequestClose(handle);
    EXPECT_EQ(log.Log({WM_CLOSE}), (Lines{"w WM_CLOSE"}));
    EXPECT_FALSE(::IsWindow(handle));  // the default answer to WM_CLOSE destroys the window
    EXPECT_EQ(screen->FindTopLevel(handle), nullptr);
    screen->RequestClose(handle);
    screen->RequestClose(nullptr);
    // Still the one WM_CLOSE from the first request; neither the stale handle nor the null one
    // adds another.
    EXPECT_EQ(log.Log({WM_CLOSE}).size(), 1u);
}

}  // namespace
