// The whole window system on a real X display through the SDL backend: a
// window with a button-like child appears, a click and typing sent by xdotool
// reach the child, the X screen shows what the windows painted, and the
// close box and exposes come back as the window system's own messages.

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/CPaintDC.h"
#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"
#include "platform/widgets/CMenu.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/StandardControls.h"
#include "support/XvfbTest.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The colours differ from each other and from the bare screen's 0, so one pixel is enough to tell
// who painted it.
constexpr COLORREF kFrameColour = RGB(40, 90, 200);
constexpr COLORREF kButtonColour = RGB(220, 30, 30);
constexpr COLORREF kPopupColour = RGB(30, 200, 60);

// A COLORREF keeps red in its lowest byte, a screenshot pixel in its highest colour byte. RGB(40,
// 90, 200) therefore becomes 0x285AC8.
std::uint32_t ScreenRgb(COLORREF c) {
    return (std::uint32_t{GetRValue(c)} << 16) | (std::uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}

class SolidWindow : public CWnd {
public:
    explicit SolidWindow(COLORREF colour) : colour_(colour) {}

protected:
    // Fills the whole client area, so a test may compare any client pixel that no child covers.
    void OnPaint() override {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, colour_);
    }

private:
    COLORREF colour_;
};

// Records the close requests and commands it receives. It refuses to close until mayClose is set,
// so a test can look at it after a request.
class Frame : public SolidWindow {
public:
    Frame() : SolidWindow(kFrameColour) {}
    int closeRequests = 0;
    bool mayClose = false;
    std::vector<WPARAM> commands;
    std::function<void()> onTick;  // timer 78

protected:
    void OnTimer(UINT_PTR id) override {
        // The timer is stopped before the callback runs, which makes it fire once even if the
        // callback pumps messages. Timer 77, set by PumpUntil, also ends up here and is ignored:
        // its only use is to wake the loop.
        if (id == 78 && onTick) {
            KillTimer(78);
            onTick();
        }
    }
    void OnClose() override {
        ++closeRequests;
        if (mayClose) SolidWindow::OnClose();  // the default destroys the window
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(wParam);
        return SolidWindow::OnCommand(wParam, lParam);
    }
};

// Behaves like a push button: a click counts only when the press began here and the release is
// still inside.
class Button : public SolidWindow {
public:
    Button() : SolidWindow(kButtonColour) {}
    int clicks = 0;
    // Outside any client area, so it cannot be taken for a real press.
    CPoint lastPress{-1, -1};
    std::u32string typed;

protected:
    void OnLButtonDown(UINT, CPoint point) override {
        lastPress = point;
        // Capture brings the release here even when the pointer has left the button. The focus is
        // what sends later typing to it.
        SetCapture();
        SetFocus();
    }
    void OnLButtonUp(UINT, CPoint point) override {
        // Has to be read before the capture is released, since afterwards it no longer tells
        // whether the press was ours.
        const bool wasPressed = GetCapture() == this;
        ReleaseCapture();
        CRect client;
        GetClientRect(&client);
        if (wasPressed && client.PtInRect(point)) ++clicks;
    }
    void OnChar(UINT ch, UINT, UINT) override { typed.push_back(static_cast<char32_t>(ch)); }
};

class SdlSmokeTest : public XvfbTest {
protected:
    void SetUp() override {
        XvfbTest::SetUp();
        if (IsSkipped()) return;
        std::string error;
        backend_ = SdlBackend::Create(&error);
        ASSERT_TRUE(backend_) << error;
        // Comes before the first window is created, so that the frame is opened through this
        // backend.
        SetBackend(backend_.get());

        const char* cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
        ASSERT_TRUE(frame_.CreateEx(0, cls, "Smoke", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 300,
                                    200, nullptr, nullptr));
        // In client coordinates of the frame: the button covers 50 to 150 across and 40 to 90
        // down, and the sample points in the tests rely on that.
        ASSERT_TRUE(button_.Create(cls, "Press", WS_CHILD | WS_VISIBLE, CRect(50, 40, 150, 90), &frame_, 1));
        PumpFor(300ms);
    }

    void TearDown() override {
        // Closed the way a user closes it, from inside its own message.
        frame_.mayClose = true;
        // There is no window if SetUp skipped or stopped early. Otherwise the frame goes while the
        // backend is still in place.
        if (frame_.GetSafeHwnd() != nullptr) frame_.SendMessage(WM_CLOSE);
        if (backend_) {
            // The loop and the window system let go of the backend here, before the fixture's
            // members are destroyed and the backend with them.
            MessageLoop::Instance().Reset();
            SetBackend(nullptr);
        }
    }

    // Runs the real message loop until `done` holds or the time is up; a short
    // timer wakes the loop so that the limit is checked even when all is quiet.
    void PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) override {
        const std::uint64_t end = GetTickCount64() + static_cast<std::uint64_t>(limit.count());
        constexpr UINT_PTR kWake = 77;
        // Needs the frame to exist, as the timer belongs to it. Every 20 ms it gives RunModal a
        // reason to check the condition again.
        frame_.SetTimer(kWake, 20, nullptr);
        MessageLoop::Instance().RunModal([&] { return done() || GetTickCount64() >= end; });
        frame_.KillTimer(kWake);
    }
    // Declared before the windows, so it is destroyed after them.
    std::unique_ptr<SdlBackend> backend_;
    Frame frame_;
    Button button_;
};

TEST_F(SdlSmokeTest, WindowAppearsWithItsPixelsCaptionAndFrame) {
    SdlWindow* window = backend_->WindowOf(frame_.GetSafeHwnd());
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window->Handle()), "Smoke");
    EXPECT_NE(SDL_GetWindowFlags(window->Handle()) & SDL_WINDOW_RESIZABLE, 0u) << "WS_THICKFRAME";
    frame_.SetWindowText("Renamed");
    EXPECT_STREQ(SDL_GetWindowTitle(window->Handle()), "Renamed");

    auto shot = server_->Capture();
    ASSERT_TRUE(shot);
    CRect onScreen, client;
    frame_.GetWindowRect(&onScreen);
    frame_.GetClientRect(&client);
    frame_.ClientToScreen(&client);
    // Client point 10,10 lies clear of the button, while 100,65 below is the button's centre.
    const POINT frameInside{client.left + 10, client.top + 10};
    const POINT buttonInside{client.left + 100, client.top + 65};
    EXPECT_EQ(shot->At(frameInside.x, frameInside.y), ScreenRgb(kFrameColour));
    EXPECT_EQ(shot->At(buttonInside.x, buttonInside.y), ScreenRgb(kButtonColour));
    EXPECT_EQ(shot->At(client.right - 1, client.bottom - 1), ScreenRgb(kFrameColour));
    // With no window manager on this server the window draws its own caption and border.
    EXPECT_NE(shot->At(onScreen.left + 1, onScreen.top + 1), ScreenRgb(kFrameColour));
    EXPECT_EQ(shot->At(onScreen.right + 5, onScreen.bottom + 5), 0u) << "nothing beyond the window";
}

TEST_F(SdlSmokeTest, ClickAndTypingReachTheButton) {
    CRect onScreen;
    button_.GetWindowRect(&onScreen);
    const int x = onScreen.left + 30, y = onScreen.top + 20;
    Drive({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"},
          [&] { return button_.clicks > 0; });
    EXPECT_EQ(button_.clicks, 1);
    // The child has no border, so an offset of 30,20 from its window corner is also its client
    // position.
    EXPECT_EQ(button_.lastPress.x, 30);
    EXPECT_EQ(button_.lastPress.y, 20);
    POINT cursor{};
    ASSERT_TRUE(::GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, x);
    EXPECT_EQ(cursor.y, y);

    // Relies on the click above having given the button the focus.
    Drive({"xdotool", "type", "ok"}, [&] { return button_.typed.size() >= 2; });
    EXPECT_EQ(button_.typed, U"ok");
}

TEST_F(SdlSmokeTest, ClickOnAStandardButtonNotifiesItsParent) {
    // The "Button" class has to be known before a window of it can be created.
    StandardControls::RegisterAll();
    constexpr UINT kId = 42;
    CWnd ok;
    // Placed to the right of and below the fixture's own button, so the click can reach only this
    // one.
    ASSERT_TRUE(ok.Create("Button", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(180, 140, 280, 170),
                          &frame_, kId));
    PumpFor(200ms);
    CRect onScreen;
    ok.GetWindowRect(&onScreen);
    const CPoint centre = onScreen.CenterPoint();
    Drive({"xdotool", "mousemove", std::to_string(centre.x), std::to_string(centre.y), "click", "1"},
          [&] { return !frame_.commands.empty(); });
    // The command carries the control's id in the low word and the notification in the high word.
    // Comparing the whole list also shows that it came exactly once.
    EXPECT_EQ(frame_.commands, std::vector<WPARAM>{MAKEWPARAM(kId, BN_CLICKED)});
}

TEST_F(SdlSmokeTest, PopupMenuOpensAtItsScreenPointAndTakesTheKeyboard) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 501, "First");
    menu.AppendMenu(MF_STRING, 502, "Second");
    CRect frameOnScreen;
    frame_.GetWindowRect(&frameOnScreen);
    const POINT at{frameOnScreen.left + 200, frameOnScreen.top + 20};

    // While the menu's own loop runs: look at the screen, then choose the second
    // command with the keyboard of the frame, which keeps the focus.
    std::optional<XvfbDisplay::Screenshot> shot;
    pid_t keys = -1;
    // TrackPopupMenu does not return until the menu closes, so whatever must happen while it is
    // open runs from a timer of the frame.
    frame_.onTick = [&] {
        shot = server_->Capture();
        // Started without waiting, because the loop that has to handle these keys cannot run until
        // this callback returns. The pointer is first parked at 20,150 in the frame, left of the
        // menu, so that hovering does not pick an item; the first Down then reaches "First" and
        // the next one "Second".
        keys = server_->Spawn({"xdotool", "mousemove", std::to_string(frameOnScreen.left + 20),
                               std::to_string(frameOnScreen.top + 150), "key", "Down", "key", "Down",
                               "key", "Return"});
    };
    frame_.SetTimer(78, 300, nullptr);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, &frame_);
    // Still -1 if the timer never fired while the menu was open.
    ASSERT_GT(keys, 0);
    EXPECT_EQ(XvfbDisplay::Wait(keys, 5s), 0);
    // The command may arrive only after the menu has closed, so the loop is run on until it does.
    PumpUntil([&] { return !frame_.commands.empty(); }, 5s);
    EXPECT_EQ(frame_.commands, std::vector<WPARAM>{502});

    ASSERT_TRUE(shot);
    // The menu covers the frame from its point on, right and down.
    EXPECT_NE(shot->At(at.x + 8, at.y + 8), ScreenRgb(kFrameColour));
    EXPECT_NE(shot->At(at.x + 8, at.y + 8), 0u);
    EXPECT_EQ(shot->At(at.x - 3, at.y + 8), ScreenRgb(kFrameColour));
}

TEST_F(SdlSmokeTest, CloseBoxAsksTheWindowToClose) {
    SdlWindow* window = backend_->WindowOf(frame_.GetSafeHwnd());
    ASSERT_NE(window, nullptr);
    // What SDL reports when the window manager's close box is clicked.
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = window->Id();
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    PumpUntil([&] { return frame_.closeRequests > 0; }, 5s);
    // The frame refuses to close here, so it is still there to be asked, and a single event must
    // lead to a single request.
    EXPECT_EQ(frame_.closeRequests, 1);
}

TEST_F(SdlSmokeTest, UncoveredPixelsAreShownAgain) {
    CRect onScreen;
    frame_.GetClientRect(&onScreen);
    frame_.ClientToScreen(&onScreen);
    const char* cls = AfxRegisterWndClass(0);
    auto popup = std::make_unique<SolidWindow>(kPopupColour);
    // Covers client points 5,5 to 65,45 of the frame. The sample at 20,20 lies under it but
    // outside the button, so the frame's own colour must return there.
    ASSERT_TRUE(popup->CreateEx(0, cls, "", WS_POPUP | WS_VISIBLE, onScreen.left + 5, onScreen.top + 5,
                                60, 40, nullptr, nullptr));
    PumpFor(300ms);
    auto covered = server_->Capture();
    ASSERT_TRUE(covered);
    // Without proof that the popup really covered the spot, finding the frame's colour later would
    // show nothing.
    ASSERT_EQ(covered->At(onScreen.left + 20, onScreen.top + 20), ScreenRgb(kPopupColour));

    popup->DestroyWindow();
    PumpFor(300ms);
    auto uncovered = server_->Capture();
    ASSERT_TRUE(uncovered);
    EXPECT_EQ(uncovered->At(onScreen.left + 20, onScreen.top + 20), ScreenRgb(kFrameColour));
}

TEST_F(SdlSmokeTest, AMirroredWindowShowsItsChildAndCloseBoxAtTheMirrorAndTakesClicksThere) {
    const char* cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    Frame mirrored;
    Button button;
    // Spans 450,300 to 750,500, clear of the fixture's frame, which ends at 400,280.
    ASSERT_TRUE(mirrored.CreateEx(WS_EX_LAYOUTRTL, cls, "Mirrored", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 450, 300,
                                  300, 200, nullptr, nullptr));
    // The same rectangle as the button in the other frame; only the parent's layout puts it on the
    // other side.
    ASSERT_TRUE(button.Create(cls, "Press", WS_CHILD | WS_VISIBLE, CRect(50, 40, 150, 90), &mirrored, 1));
    PumpFor(300ms);
    auto shot = server_->Capture();
    ASSERT_TRUE(shot);
    CRect onScreen, client;
    mirrored.GetWindowRect(&onScreen);
    mirrored.GetClientRect(&client);
    mirrored.ClientToScreen(&client);
    // The button lies 50 to 150 pixels from the client area's right edge.
    EXPECT_EQ(shot->At(client.right - 100, client.top + 65), ScreenRgb(kButtonColour));
    EXPECT_EQ(shot->At(client.left + 100, client.top + 65), ScreenRgb(kFrameColour));
    // Our own caption: the close box at the left end, the bar plain in the middle.
    const std::uint32_t bar = shot->At(onScreen.left + 150, onScreen.top + 6);
    bool crossAtLeft = false;
    // Searches the 16 by 14 pixels where the box should be for anything unlike the plain bar, so
    // the exact look of the cross does not matter.
    for (int y = onScreen.top + 8; y < onScreen.top + 22; ++y)
        for (int x = onScreen.left + 8; x < onScreen.left + 24; ++x) crossAtLeft = crossAtLeft || shot->At(x, y) != bar;
    EXPECT_TRUE(crossAtLeft);

    // A click 80 pixels in from the right edge is at the button's client x 30.
    const int x = client.right - 1 - 80, y = client.top + 60;
    Drive({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"},
          [&] { return button.clicks > 0; });
    // Mirrored, the click is at the frame's client point 80,60. The button starts at 50,40, which
    // leaves 30,20.
    EXPECT_EQ(button.lastPress, CPoint(30, 20));
    // 15,15 from the window's corner is inside the area searched for the cross above.
    Drive({"xdotool", "mousemove", std::to_string(onScreen.left + 15), std::to_string(onScreen.top + 15), "click", "1"},
          [&] { return mirrored.closeRequests > 0; });
    EXPECT_EQ(mirrored.closeRequests, 1);
}

}  // namespace
