// The SDL backend on a private X server, on its own: a recording input sink
// stands where the window system would, X input comes from xdotool and the
// screen is read back with xwd.

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlX11.h"
#include "support/ScopedEnvVar.h"
#include "support/XvfbTest.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// One record type serves all the callbacks, so a field that a callback has no value for keeps its
// default. For example, a "wheel" has a null hwnd and an empty rect, and down says something only
// for buttons and keys.
struct Call {
    std::string what;
    HWND hwnd = nullptr;
    POINT pt{};
    RECT rect{};
    bool down = false;
};

// Appends each callback to one list in the order it arrives, so a test can ask both for the latest
// call of a kind and for which of two calls came first.
class RecordingSink final : public InputSink {
public:
    void MouseMoved(POINT screen) override { calls.push_back({"move", nullptr, screen}); }
    void MouseButtonChanged(MouseButton button, bool down, POINT screen) override {
        // The button's numeric value is the index, so the order here has to match the enum's, and
        // a value above 2 would read past the array.
        const char* names[] = {"left", "right", "middle"};
        calls.push_back({names[static_cast<int>(button)], nullptr, screen, {}, down});
    }
    void MouseWheel(int, POINT screen) override { calls.push_back({"wheel", nullptr, screen}); }
    // The key code is dropped: the record only shows that some key went down or up.
    void KeyChanged(UINT, bool down, bool) override { calls.push_back({"key", nullptr, {}, {}, down}); }
    void CharTyped(char32_t) override { calls.push_back({"char"}); }
    void CloseRequested(HWND w) override { calls.push_back({"close", w}); }
    void TopLevelMoved(HWND w, const RECT& r) override { calls.push_back({"moved", w, {}, r}); }
    void Exposed(HWND w) override { calls.push_back({"exposed", w}); }
    void TopLevelActivated(HWND w) override { calls.push_back({"activated", w}); }
    void DesktopFocusLeft() override { calls.push_back({"left us"}); }

    // Searches from the newest call back and gives null if there is none. The pointer leads into
    // calls, so the next recorded call may invalidate it; the tests fetch it again after each
    // round of pumping.
    const Call* Last(const std::string& what) const {
        auto it = std::find_if(calls.rbegin(), calls.rend(), [&](const Call& c) { return c.what == what; });
        return it == calls.rend() ? nullptr : &*it;
    }
    // Kept in arrival order. Tests clear it when what opening a window or an earlier step recorded
    // must not be mistaken for the result.
    std::vector<Call> calls;
};

// A cairo buffer that lives as long as the test needs it shown.
struct Surface {
    // The size is in device pixels. The deleter passed to the unique_ptr gives the surface back to
    // cairo when this object goes.
    explicit Surface(int w, int h)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), &cairo_surface_destroy) {}
    // Paints the whole surface in one opaque colour, with components from 0 to 1. The context is
    // released on return, before anyone is handed the surface.
    void Fill(double r, double g, double b) {
        std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), &cairo_destroy);
        cairo_set_source_rgb(cr.get(), r, g, b);
        cairo_paint(cr.get());
    }
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface;
};

// No window system stands behind these tests, so a handle is just a number by which the backend is
// asked for a window. Numbering starts at 1 because 0 would be the null handle.
HWND FakeHandle(std::uintptr_t n) { return reinterpret_cast<HWND>(n); }

class SdlBackendTest : public XvfbTest {
protected:
    void SetUp() override {
        XvfbTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked here
        // before a backend is created for a display that may not be there.
        if (IsSkipped()) return;
        std::string error;
        backend_ = SdlBackend::Create(&error);
        ASSERT_TRUE(backend_) << error;
    }

    // Creates the window, shows it and then pumps for a while, so that what opening it causes is
    // delivered before the test takes its next step. The rectangle is in screen points, and every
    // kind is opened as resizable.
    void Open(HWND hwnd, TopLevelKind kind, const RECT& rect, const std::string& title) {
        TopLevelInfo info;
        info.kind = kind;
        info.screenRect = rect;
        info.resizable = true;
        info.title = title;
        backend_->CreateTopLevel(hwnd, info);
        backend_->ShowTopLevel(hwnd, true);
        Settle();
    }

    // Delivers input until `done` holds or the time is up.
    void PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) override {
        // The limit becomes an absolute time on the backend's own clock, the one WaitForEvents
        // takes its deadlines on. Each wait lasts at most about 20 ms, so the condition is checked
        // again even when no event arrives.
        const std::uint64_t end = backend_->NowMs() + static_cast<std::uint64_t>(limit.count());
        while (!done() && backend_->NowMs() < end) backend_->WaitForEvents(backend_->NowMs() + 20, sink_);
    }
    // For effects with no condition to wait on, such as pixels reaching the screen or a report
    // that must not come.
    void Settle() { PumpFor(200ms); }

    // The scale tests replace it, and reset it first so that the old backend is gone before the
    // next one is created.
    std::unique_ptr<SdlBackend> backend_;
    RecordingSink sink_;
};

TEST_F(SdlBackendTest, PresentShowsTheBufferAndEveryKindOfWindowTakesItsPlace) {
    struct Case {
        TopLevelKind kind;
        RECT rect;
        double r, g, b;
        std::uint32_t rgb;
    };
    // The rectangles lie apart, with bare screen between them, so the pixel just outside one
    // window never belongs to another. The last column is the same colour as r, g and b, packed as
    // 0xRRGGBB.
    const Case cases[] = {
        {TopLevelKind::Frame, {20, 20, 220, 120}, 1, 0, 0, 0xFF0000},
        {TopLevelKind::Popup, {300, 20, 400, 80}, 0, 1, 0, 0x00FF00},
        {TopLevelKind::Menu, {20, 300, 140, 400}, 0, 0, 1, 0x0000FF},
        {TopLevelKind::Tooltip, {300, 300, 380, 320}, 1, 1, 0, 0xFFFF00},
    };
    // Present gets a bare pointer, so the buffers are held past the capture instead of ending with
    // each turn of the loop.
    std::vector<std::unique_ptr<Surface>> buffers;
    std::uintptr_t n = 1;
    for (const Case& c : cases) {
        const HWND hwnd = FakeHandle(n++);
        Open(hwnd, c.kind, c.rect, "kind");
        // Right and bottom are exclusive: the frame from 20,20 to 220,120 needs a buffer of 200 by
        // 100.
        auto& s = buffers.emplace_back(std::make_unique<Surface>(c.rect.right - c.rect.left,
                                                                 c.rect.bottom - c.rect.top));
        s->Fill(c.r, c.g, c.b);
        backend_->Present(hwnd, s->surface.get());
    }
    Settle();
    auto shot = server_->Capture();
    ASSERT_TRUE(shot);
    for (const Case& c : cases) {
        // The corners inside, and the pixels just outside, of every window.
        EXPECT_EQ(shot->At(c.rect.left, c.rect.top), c.rgb);
        // The frame's last pixel is 219,119. The one at 220,119 is already the bare screen, which
        // reads as 0.
        EXPECT_EQ(shot->At(c.rect.right - 1, c.rect.bottom - 1), c.rgb);
        EXPECT_EQ(shot->At(c.rect.right, c.rect.bottom - 1), 0u);
        EXPECT_EQ(shot->At(c.rect.left - 1, c.rect.top), 0u);
    }
}

TEST_F(SdlBackendTest, ClicksAndPointerPositionAreInScreenCoordinates) {
    Open(FakeHandle(1), TopLevelKind::Frame, {100, 100, 300, 250}, "click");
    // Waits for the release, not the press, so that the whole click has been delivered. X numbers
    // the right button 3.
    Drive({"xdotool", "mousemove", "130", "140", "click", "3"}, [&] {
        const Call* up = sink_.Last("right");
        return up != nullptr && !up->down;
    });
    const Call* up = sink_.Last("right");
    ASSERT_NE(up, nullptr);
    // The window starts at 100,100, so a position relative to it would be 30,40. Only screen
    // coordinates give 130,140.
    EXPECT_EQ(up->pt.x, 130);
    EXPECT_EQ(up->pt.y, 140);
    EXPECT_EQ(backend_->CursorPos().x, 130);
    EXPECT_EQ(backend_->CursorPos().y, 140);

    // Leaving for the bare screen reports where the pointer went.
    Drive({"xdotool", "mousemove", "700", "500"}, [&] {
        // Passing x alone is enough to stop at the right move, since both coordinates come in one
        // record; y is checked afterwards.
        const Call* move = sink_.Last("move");
        return move != nullptr && move->pt.x == 700;
    });
    ASSERT_NE(sink_.Last("move"), nullptr);
    EXPECT_EQ(sink_.Last("move")->pt.y, 500);
    EXPECT_EQ(backend_->CursorPos().x, 700);
    EXPECT_EQ(backend_->CursorPos().y, 500);
}

TEST_F(SdlBackendTest, PointerPositionStaysTrueWhenTheWindowUnderItGoes) {
    // This second window lies away from both pointer positions and stays open, so the backend
    // still has a window after the menu is destroyed.
    Open(FakeHandle(1), TopLevelKind::Frame, {500, 400, 600, 500}, "stays");
    const HWND hwnd = FakeHandle(2);
    Open(hwnd, TopLevelKind::Menu, {100, 100, 200, 200}, "goes");
    Drive({"xdotool", "mousemove", "150", "150"}, [&] { return sink_.Last("move") != nullptr; });
    backend_->DestroyTopLevel(hwnd);
    // Moving over the bare screen now tells SDL nothing; the position must still be right.
    ASSERT_TRUE(server_->Run({"xdotool", "mousemove", "400", "300"}));
    // Nothing has been pumped since the pointer moved, so the last move delivered, near 150,150,
    // cannot supply this answer. The position has to be asked for anew.
    EXPECT_EQ(backend_->CursorPos().x, 400);
    EXPECT_EQ(backend_->CursorPos().y, 300);
}

TEST_F(SdlBackendTest, UserMovesAndResizesAreReportedButOurOwnAreNot) {
    const HWND hwnd = FakeHandle(1);
    Open(hwnd, TopLevelKind::Frame, {100, 100, 300, 250}, "pelmora-move-test");
    // Changes both place and size, from 200 by 150 to 200 by 180, so neither kind of change may
    // come back as a report.
    backend_->MoveTopLevel(hwnd, RECT{150, 120, 350, 300});
    Settle();
    EXPECT_EQ(sink_.Last("moved"), nullptr);
    SdlWindow* window = backend_->WindowOf(hwnd);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Position().x, 150);
    EXPECT_EQ(window->Size().cy, 180);

    // xdotool finds the window by its title, which therefore has to be unlike any other on the
    // server; %1 is the first match. The resize comes from another client, as one by the user
    // would.
    Drive({"xdotool", "search", "--name", "pelmora-move-test", "windowsize", "%1", "260", "90"},
          [&] { return sink_.Last("moved") != nullptr; });
    const Call* moved = sink_.Last("moved");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->hwnd, hwnd);
    // Only the size was changed, so the corner stays where MoveTopLevel put it and the report
    // carries the full new rectangle: 150,120 to 410,210.
    EXPECT_EQ(moved->rect.left, 150);
    EXPECT_EQ(moved->rect.top, 120);
    EXPECT_EQ(moved->rect.right, 150 + 260);
    EXPECT_EQ(moved->rect.bottom, 120 + 90);
}

TEST_F(SdlBackendTest, WaitingWithNothingToDeliverEndsAtTheDeadline) {
    Open(FakeHandle(1), TopLevelKind::Frame, {10, 10, 50, 50}, "idle");
    sink_.calls.clear();
    // The deadline is a point in time on the backend's clock, not a duration.
    const std::uint64_t deadline = backend_->NowMs() + 50;
    // Reaching the deadline without an event still counts as success, and the wait must not end
    // early.
    EXPECT_TRUE(backend_->WaitForEvents(deadline, sink_));
    EXPECT_GE(backend_->NowMs(), deadline);
}

TEST_F(SdlBackendTest, CallsForUnknownOrDestroyedWindowsDoNothing) {
    const HWND hwnd = FakeHandle(1);
    Open(hwnd, TopLevelKind::Frame, {10, 10, 50, 50}, "gone");
    backend_->DestroyTopLevel(hwnd);
    Surface s(40, 40);
    backend_->Present(hwnd, s.surface.get());
    backend_->ShowTopLevel(hwnd, true);
    backend_->MoveTopLevel(hwnd, RECT{0, 0, 10, 10});
    backend_->SetTitle(hwnd, "x");
    backend_->RaiseTopLevel(hwnd);
    backend_->DestroyTopLevel(hwnd);
    // This handle was never created, so the null buffer must not be touched. It says nothing about
    // a null buffer for a window that exists.
    backend_->Present(FakeHandle(2), nullptr);
    EXPECT_EQ(backend_->WindowOf(hwnd), nullptr);
}

TEST_F(SdlBackendTest, CursorShapesAreMadeOnceAndBadImagesFallBackToTheArrow) {
    Open(FakeHandle(1), TopLevelKind::Frame, {10, 10, 50, 50}, "cursor");
    CursorShape bars;
    // With pixels given, None means an image cursor; without any, as in the last part of the test,
    // it means no cursor at all.
    bars.system = CursorShape::System::None;
    bars.width = bars.height = 32;
    bars.hotSpot = POINT{15, 15};
    bars.argb.assign(32 * 32, 0x00000000u);
    // Two opaque black lines on a transparent ground, in rows 14 and 17 and columns 4 to 27.
    // Pixels are stored row by row, so the first one set is 14 * 32 + 4 = 452.
    for (int x = 4; x < 28; ++x) bars.argb[14 * 32 + x] = bars.argb[17 * 32 + x] = 0xFF000000u;
    // Left at its defaults, a shape stands for the system arrow.
    CursorShape arrow;
    CursorShape sizeNS;
    sizeNS.system = CursorShape::System::SizeNS;
    CursorShape broken = bars;
    broken.argb.resize(10);  // fewer pixels than the size promises
    CursorShape hotSpotOutside = bars;
    // Columns run from 0 to 31, so 32 is the first one outside the image.
    hotSpotOutside.hotSpot = POINT{32, 0};

    backend_->SetCursorShape(bars);
    // SDL hands out the active cursor by pointer, so comparing pointers shows whether the backend
    // used a cursor it already had or made another.
    SDL_Cursor* barsCursor = SDL_GetCursor();
    backend_->SetCursorShape(arrow);
    SDL_Cursor* arrowCursor = SDL_GetCursor();
    backend_->SetCursorShape(sizeNS);
    SDL_Cursor* sizeCursor = SDL_GetCursor();
    EXPECT_NE(barsCursor, arrowCursor);
    EXPECT_NE(sizeCursor, arrowCursor);
    // Two other shapes have been set in between, so getting the same pointer back needs a store of
    // converted images, not just a check against the current shape.
    backend_->SetCursorShape(bars);
    EXPECT_EQ(SDL_GetCursor(), barsCursor) << "the same image is not converted again";
    for (const CursorShape* bad : {&broken, &hotSpotOutside}) {
        backend_->SetCursorShape(*bad);
        EXPECT_EQ(SDL_GetCursor(), arrowCursor);
    }
    CursorShape none;
    none.system = CursorShape::System::None;
    backend_->SetCursorShape(none);
    // SDL_QUERY reads the state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Hiding is a state of its own in SDL, apart from which cursor is set, so the next visible
    // shape has to switch showing back on as well.
    backend_->SetCursorShape(sizeNS);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_EQ(SDL_GetCursor(), sizeCursor);
}

}  // namespace

namespace {

// A release that never reached us (let go outside our windows while nothing held the
// pointer for us) is handed over as soon as the pointer shows up again, before the move.
TEST_F(SdlBackendTest, AReleaseThatWentPastUsComesBeforeTheNextMove) {
    Open(FakeHandle(1), TopLevelKind::Frame, {100, 100, 300, 250}, "release");
    SdlWindow* window = backend_->WindowOf(FakeHandle(1));
    ASSERT_NE(window, nullptr);
    // The press is put straight into SDL's queue and the X server never sees it. The backend then
    // believes the button is held while the server knows it is up, which is the state a lost
    // release leaves behind.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = window->Id();
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    // Button events carry positions relative to their window.
    press.button.x = 20;
    press.button.y = 20;
    ASSERT_EQ(SDL_PushEvent(&press), 1);
    PumpUntil([&] { return sink_.Last("left") != nullptr; }, 2s);
    ASSERT_NE(sink_.Last("left"), nullptr);
    ASSERT_TRUE(sink_.Last("left")->down);
    // Drops the press, so that the first "left" found below can only come from later.
    sink_.calls.clear();

    Drive({"xdotool", "mousemove", "150", "160"}, [&] { return sink_.Last("move") != nullptr; });
    const auto up = std::find_if(sink_.calls.begin(), sink_.calls.end(), [](const Call& c) { return c.what == "left"; });
    const auto move = std::find_if(sink_.calls.begin(), sink_.calls.end(), [](const Call& c) { return c.what == "move"; });
    ASSERT_NE(up, sink_.calls.end());
    EXPECT_FALSE(up->down);
    // Compares places in the list: the release has to be recorded ahead of the first move, or the
    // move would look like a drag.
    EXPECT_LT(up - sink_.calls.begin(), move - sink_.calls.begin());
}

}  // namespace

namespace {

// The desktop's scale: the server's Xft.dpi, unless PELMORA_SCALE says otherwise.
TEST_F(SdlBackendTest, TheScaleComesFromXftDpiOrPelmoraScale) {
    // Unset for the whole test, so a value from the machine running it cannot take part.
    ScopedEnvVar gdk("GDK_SCALE", std::nullopt);
    // Makes a new backend for each reading, so that the environment and server settings of that
    // moment are the ones that count. A failed creation gives 0.0, which equals none of the
    // expected scales.
    auto created = [&] {
        backend_.reset();
        backend_ = SdlBackend::Create();
        return backend_ ? backend_->Scale() : 0.0;
    };
    {
        ScopedEnvVar none("PELMORA_SCALE", std::nullopt);
        EXPECT_DOUBLE_EQ(created(), 1.0) << "a bare server has no Xft.dpi";
        // Writes the resource string onto the root window, where X clients look for it. At 96 dpi
        // to a scale of 1, 144 gives 1.5.
        ASSERT_TRUE(server_->Run({"xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                                  "Xft.antialias:\t1\nXft.dpi:\t144\n"}));
        EXPECT_DOUBLE_EQ(created(), 1.5);
    }
    // The 144 dpi is still set on the server, so a result of 2 shows that the variable wins over
    // it.
    ScopedEnvVar two("PELMORA_SCALE", "2");
    EXPECT_DOUBLE_EQ(created(), 2.0);
}

}  // namespace

namespace {

// At 1.5 device pixels per point, windows are 1.5 times as large on the X screen and the
// pointer's device pixels come back as the points they lie in.
// A frame larger than the screen, or partly off it, is made to fit as a window manager would,
// and the window system is told where it went; one that fits is left alone.
TEST_F(SdlBackendTest, FramesAreKeptOnTheScreenAtEveryScale) {
    // Needs SDL's video part running, so it is read while the backend from SetUp still exists. The
    // bounds are in device pixels, like the window's Position and Size.
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    // The rectangles asked for are in points. At scale 4, 590 by 525 points become 2360 by 2100
    // device pixels, while at scale 2 the last case needs only 200 by 100 at 20,20 and stays put.
    const struct {
        const char* scale;
        RECT asked;
        bool moved;
    } cases[] = {
        {"1", {100, 100, 300, 250}, false},
        {"1", {usable.w - 50, 10, usable.w + 150, 110}, true},
        {"1", {-30, -40, 170, 60}, true},
        {"4", {0, 0, 590, 525}, true},
        {"2", {10, 10, 110, 60}, false},
    };
    std::uintptr_t next = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("scale ") + c.scale);
        ScopedEnvVar scale("PELMORA_SCALE", c.scale);
        backend_.reset();
        // A "moved" left from the case before would make a window that was left alone look moved.
        sink_ = RecordingSink();
        backend_ = SdlBackend::Create();
        ASSERT_TRUE(backend_);
        const HWND hwnd = FakeHandle(next++);
        Open(hwnd, TopLevelKind::Frame, c.asked, "pelmora-fit-test");
        SdlWindow* window = backend_->WindowOf(hwnd);
        ASSERT_NE(window, nullptr);
        const POINT at = window->Position();
        const SIZE size = window->Size();
        EXPECT_GE(at.x, usable.x);
        EXPECT_GE(at.y, usable.y);
        EXPECT_LE(at.x + size.cx, usable.x + usable.w);
        EXPECT_LE(at.y + size.cy, usable.y + usable.h);
        const Call* moved = sink_.Last("moved");
        EXPECT_EQ(moved != nullptr, c.moved);
        if (moved) {
            const double s = backend_->Scale();
            // The report is in whole points and the window in device pixels, so rounding may put
            // them up to one point apart, which is s pixels.
            EXPECT_NEAR(moved->rect.left * s, at.x, s);
            EXPECT_NEAR((moved->rect.right - moved->rect.left) * s, size.cx, s);
        }
        backend_->DestroyTopLevel(hwnd);
    }
}

TEST_F(SdlBackendTest, AtAFractionalScaleWindowsAreDeviceSizedAndThePointerIsInPoints) {
    ScopedEnvVar scale("PELMORA_SCALE", "1.5");
    backend_.reset();
    backend_ = SdlBackend::Create();
    ASSERT_TRUE(backend_);
    ASSERT_DOUBLE_EQ(backend_->Scale(), 1.5);
    // In points. Times 1.5 this covers device pixels 150,150 to 450,375, with the last two
    // exclusive, and the checks on the screenshot follow from that.
    const RECT logical{100, 100, 300, 250};
    Open(FakeHandle(1), TopLevelKind::Popup, logical, "scaled");
    // The buffer the window system keeps for it: 300 x 225 device pixels.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> buffer(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 225), &cairo_surface_destroy);
    cairo_surface_set_device_scale(buffer.get(), 1.5, 1.5);
    {
        std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(buffer.get()), &cairo_destroy);
        cairo_set_source_rgb(cr.get(), 1, 0, 0);
        cairo_paint(cr.get());
    }
    backend_->Present(FakeHandle(1), buffer.get());
    Settle();
    auto shot = server_->Capture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->At(150, 150), 0xFF0000u);
    EXPECT_EQ(shot->At(449, 374), 0xFF0000u);
    EXPECT_EQ(shot->At(450, 374), 0u);
    EXPECT_EQ(shot->At(449, 375), 0u);
    EXPECT_EQ(shot->At(149, 150), 0u);

    // Device pixel (301, 241) lies in point (200, 160).
    Drive({"xdotool", "mousemove", "301", "241", "click", "1"}, [&] {
        const Call* up = sink_.Last("left");
        return up != nullptr && !up->down;
    });
    const Call* up = sink_.Last("left");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->pt.x, 200);
    EXPECT_EQ(up->pt.y, 160);
    const POINT at = backend_->CursorPos();
    EXPECT_EQ(at.x, 200);
    EXPECT_EQ(at.y, 160);
    // Given in points, so the pointer goes to device pixel 30,45 and must read back as 20,30.
    backend_->SetCursorPos(POINT{20, 30});
    Settle();
    const POINT warped = backend_->CursorPos();
    EXPECT_EQ(warped.x, 20);
    EXPECT_EQ(warped.y, 30);

    // A window of fixed size tells the window manager its device size as both its least
    // and its largest, after the window system resized it too.
    TopLevelInfo fixed;
    // Resizable is not set here, unlike in Open, and that is what makes the size fixed.
    fixed.screenRect = RECT{10, 10, 110, 60};
    backend_->CreateTopLevel(FakeHandle(2), fixed);
    backend_->ShowTopLevel(FakeHandle(2), true);
    // 201 by 81 points are 301.5 by 121.5 device pixels. The odd sizes are chosen so that the half
    // pixel must be rounded up, to 302 by 122.
    backend_->MoveTopLevel(FakeHandle(2), RECT{20, 20, 221, 101});
    Settle();
    char id[32];
    // xprop takes the X window's id in hexadecimal, which is not the id SDL gives the window.
    std::snprintf(id, sizeof id, "0x%lx", SdlX11::XWindowOf(backend_->WindowOf(FakeHandle(2))->Handle()));
    const std::optional<std::string> hints = server_->Output({"xprop", "-id", id, "WM_NORMAL_HINTS"});
    ASSERT_TRUE(hints);
    EXPECT_NE(hints->find("minimum size: 302 by 122"), std::string::npos) << *hints;
    EXPECT_NE(hints->find("maximum size: 302 by 122"), std::string::npos) << *hints;
}

}  // namespace

namespace {

// An image cursor with a picture at twice the pixels shows that picture on a desktop at 2, and
// its own pixels at 1 (where it is the very cursor of the same image without the doubled one).
TEST_F(SdlBackendTest, AtScaleTwoACursorShowsItsDoubledPicture) {
    CursorShape plain;
    plain.system = CursorShape::System::None;
    plain.width = plain.height = 16;
    plain.hotSpot = POINT{7, 7};
    plain.argb.assign(16 * 16, 0xFF000000u);
    // Starts as a copy, then doubles size and hot spot together so that the same spot of the
    // picture stays under the pointer. White instead of black makes it a different image from the
    // plain one.
    auto twice = std::make_shared<CursorShape>(plain);
    twice->width = twice->height = 32;
    twice->hotSpot = POINT{14, 14};
    twice->argb.assign(32 * 32, 0xFFFFFFFFu);
    CursorShape withDoubled = plain;
    withDoubled.doubled = twice;
    for (const char* scale : {"1", "2"}) {
        ScopedEnvVar env("PELMORA_SCALE", scale);
        // The scale is settled when a backend is created, so each one needs a backend of its own.
        backend_.reset();
        backend_ = SdlBackend::Create();
        ASSERT_TRUE(backend_);
        Open(FakeHandle(1), TopLevelKind::Frame, {10, 10, 50, 50}, "cursor");
        backend_->SetCursorShape(plain);
        SDL_Cursor* own = SDL_GetCursor();
        backend_->SetCursorShape(withDoubled);
        SDL_Cursor* chosen = SDL_GetCursor();
        EXPECT_NE(chosen, nullptr);
        // At 1 the doubled picture must not matter, so both shapes give the same SDL cursor. At 2
        // the pointers must differ.
        EXPECT_EQ(chosen == own, std::string(scale) == "1") << scale;
    }
}

}  // namespace
