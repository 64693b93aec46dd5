// Window-system basics that need no input: creation order, painting into the top-level
// buffer with clipped children, capture and focus notifications, handle safety.

#include "platform/core/CPaintDC.h"
#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/WindowSystem.h"
#include "support/SurfacePixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds small windows straight on the WindowSystem and MessageLoop singletons and checks what
// they are told and what they paint. Handlers append lines to the one static log returned here,
// and the tests compare it whole, so creation lines are cleared first wherever they don't matter.
// Painting is checked by pumping the message loop and then reading pixels from the surface of the
// top-level window, into which children paint too. Later groups cover windows made by a class
// factory and then subclassed, and the size message that follows a changed frame.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Logs its lifetime, capture and focus notifications under its name and fills its client area with
// one colour. The create and destroy handlers log before they call the base class, so the log
// shows the order in which windows were told.
class Painted : public CWnd {
public:
    explicit Painted(const char* name, COLORREF color) : color_(color), name_(name) {}
    COLORREF color_;
    // Counts paint messages handled. A test can thus tell a child whose pixels were left alone
    // from one that was painted again in the same colour.
    int paints = 0;

protected:
    int OnCreate(LPCREATESTRUCT cs) override {
        Log().push_back(name_ + ":create");
        return CWnd::OnCreate(cs);
    }
    void OnDestroy() override {
        Log().push_back(name_ + ":destroy");
        CWnd::OnDestroy();
    }
    void OnPaint() override {
        ++paints;
        CPaintDC dc(this);
        RECT r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, color_);
    }
    void OnCaptureChanged(CWnd* wnd) override {
        Log().push_back(name_ + ":capturechanged:" + (wnd ? "other" : "none"));
    }
    void OnSetFocus(CWnd*) override { Log().push_back(name_ + ":setfocus"); }
    void OnKillFocus(CWnd*) override { Log().push_back(name_ + ":killfocus"); }

private:
    std::string name_;
};

// The point is in the coordinates of the top-level surface. The tests' top windows have no border
// and their children sit directly inside, so a child at (10, 10) begins at pixel (10, 10). The
// handle must be that of a live top-level window, since its record is used directly.
std::uint32_t PixelOf(HWND top, int x, int y) {
    WindowRecord* r = WindowSystem::Instance().Find(top);
    return pixels::Rgb(r->surface.get(), x, y);
}

class CoreSmoke : public ::testing::Test {
protected:
    void TearDown() override {
        WindowSystem::Instance().DestroyAll();
        MessageLoop::Instance().Reset();
        // The log is static and outlives the test, so it is emptied last, after the windows are
        // gone. Lines left over would break the next test's comparison of the whole log.
        Log().clear();
    }
};

TEST_F(CoreSmoke, ParentDestroyedBeforeItsChildrenWhileTheyExist) {
    Painted top("top", RGB(0, 0, 255)), child("child", RGB(255, 0, 0));
    const char* cls = AfxRegisterWndClass(0);
    ASSERT_TRUE(top.CreateEx(0, cls, "T", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 80}, nullptr, 0));
    ASSERT_TRUE(child.Create(cls, "", WS_CHILD | WS_VISIBLE, RECT{10, 10, 30, 30}, &top, 7));
    EXPECT_EQ(child.GetDlgCtrlID(), 7);
    EXPECT_EQ(top.GetDlgItem(7), &child);
    // Kept aside because the object's own m_hWnd is null once the parent has taken the child down
    // with it.
    const HWND childHandle = child.m_hWnd;
    top.DestroyWindow();
    EXPECT_EQ(Log(), (std::vector<std::string>{"top:create", "child:create", "top:destroy", "child:destroy"}));
    EXPECT_FALSE(IsWindow(childHandle));
    EXPECT_EQ(child.m_hWnd, nullptr);
    // Every call through the dead handle fails quietly.
    RECT r{1, 2, 3, 4};
    EXPECT_FALSE(GetClientRect(childHandle, &r));
    EXPECT_FALSE(ShowWindow(childHandle, SW_SHOW));
    EXPECT_EQ(SendMessage(childHandle, WM_USER), 0);
    EXPECT_EQ(SetTimer(childHandle, 1, 10, nullptr), 0u);
    EXPECT_FALSE(PostMessage(childHandle, WM_USER));
}

TEST_F(CoreSmoke, ClipChildrenKeepsTheParentOffAVisibleChild) {
    Painted top("top", RGB(0, 0, 255)), child("child", RGB(255, 0, 0));
    const char* cls = AfxRegisterWndClass(0);
    ASSERT_TRUE(top.CreateEx(0, cls, "T", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 100, 80}, nullptr, 0));
    ASSERT_TRUE(child.Create(cls, "", WS_CHILD | WS_VISIBLE, RECT{10, 10, 30, 30}, &top, 1));
    MessageLoop::Instance().PumpMessages();
    EXPECT_EQ(PixelOf(top.m_hWnd, 5, 5), 0x0000FFu);
    EXPECT_EQ(PixelOf(top.m_hWnd, 10, 10), 0xFF0000u);
    EXPECT_EQ(PixelOf(top.m_hWnd, 29, 29), 0xFF0000u);
    // The right and bottom edges of a rectangle are exclusive: the child covers 10 to 29, so (30,
    // 30) is the parent's again.
    EXPECT_EQ(PixelOf(top.m_hWnd, 30, 30), 0x0000FFu);
    // A repaint of the parent alone leaves the child's pixels alone.
    const int childPaints = child.paints;
    // The colour is read at the next paint, so the change shows only after the invalidation and
    // the pump below.
    top.color_ = RGB(0, 255, 0);
    top.InvalidateRect(nullptr, FALSE);
    MessageLoop::Instance().PumpMessages();
    EXPECT_EQ(PixelOf(top.m_hWnd, 5, 5), 0x00FF00u);
    EXPECT_EQ(PixelOf(top.m_hWnd, 15, 15), 0xFF0000u);
    // Together with the red pixel above, an unchanged count proves that clipping preserved the
    // child, not a second paint over the parent's green.
    EXPECT_EQ(child.paints, childPaints);
    // Hiding the child exposes the parent under it.
    child.ShowWindow(SW_HIDE);
    MessageLoop::Instance().PumpMessages();
    EXPECT_EQ(PixelOf(top.m_hWnd, 15, 15), 0x00FF00u);
}

TEST_F(CoreSmoke, CaptureAndFocusNotifications) {
    Painted a("a", 0), b("b", 0);
    const char* cls = AfxRegisterWndClass(0);
    ASSERT_TRUE(a.CreateEx(0, cls, "A", WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, 0));
    ASSERT_TRUE(b.Create(cls, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &a, 1));
    Log().clear();
    a.SetCapture();
    b.SetCapture(); // a hears of it synchronously
    ASSERT_EQ(Log(), (std::vector<std::string>{"a:capturechanged:other"}));
    ReleaseCapture(); // inside ReleaseCapture, before it returns
    EXPECT_EQ(Log().back(), "b:capturechanged:none");
    EXPECT_EQ(GetCapture(), nullptr);
    Log().clear();
    b.SetFocus();
    a.SetFocus();
    // No killfocus line comes first: after the clear, b takes the focus without a being told of a
    // loss, so a did not hold it.
    EXPECT_EQ(Log(), (std::vector<std::string>{"b:setfocus", "b:killfocus", "a:setfocus"}));
    // The capture goes with a hidden window.
    b.SetCapture();
    b.ShowWindow(SW_HIDE);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CoreSmoke, HandleOfADestroyedWindowNeverReachesItsSuccessor) {
    const char* cls = AfxRegisterWndClass(0);
    const HWND first = CreateWindowEx(0, cls, "1", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(first));
    DestroyWindow(first);
    const HWND second = CreateWindowEx(0, cls, "2", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(second));
    // A new window must get a handle value different from the one just freed; otherwise code still
    // holding the old handle would act on the wrong window.
    EXPECT_NE(first, second);
    EXPECT_FALSE(IsWindow(first));
    char text[8] = "x";
    EXPECT_EQ(GetWindowText(first, text, 8), 0);
    EXPECT_EQ(GetWindowText(second, text, 8), 1);
    EXPECT_STREQ(text, "2");
}

} // namespace

namespace {

// Stands for a control whose object is made by its class and not by the caller. It answers one
// private message with 42 and logs the wParam, so a reply can be traced to this object and to a
// particular send.
class FactoryMade : public CWnd {
public:
    static CWnd* Make() { return new FactoryMade(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_USER + 1) {
            Log().push_back("made:" + std::to_string(wParam));
            return 42;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Logs the message and passes it on unanswered, so a result of 42 can come only from the object
// that served the window before.
class Subclasser : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_USER + 1)
            Log().push_back("subclasser");
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(CoreSmoke, FactoryObjectsServeASubclassingObjectsDefaultProcessing) {
    WNDCLASS wc;
    wc.lpszClassName = "SmokeFactoryClass";
    RegisterClassWithFactory(&wc, &FactoryMade::Make);
    Painted top("top", 0);
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), "T", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0));
    // For a child window the menu argument carries the control ID, here 9, by which
    // SubclassDlgItem finds it below. No CWnd is passed in, so the object comes from the
    // registered factory.
    const HWND item = CreateWindowEx(0, "SmokeFactoryClass", "", WS_CHILD, 0, 0, 5, 5, top.m_hWnd,
                                     reinterpret_cast<HMENU>(9), nullptr, nullptr);
    ASSERT_TRUE(IsWindow(item));
    Log().clear();
    {
        Subclasser sub;
        ASSERT_TRUE(sub.SubclassDlgItem(9, &top));
        // While subclassed, the handle maps to the subclassing object; the factory's object is
        // reached through default processing.
        EXPECT_EQ(CWnd::FromHandle(item), &sub);
        EXPECT_EQ(sub.SendMessage(WM_USER + 1, 5), 42);
        EXPECT_EQ(Log(), (std::vector<std::string>{"subclasser", "made:5"}));
    } // the subclassing object goes; the window and its own object stay
    ASSERT_TRUE(IsWindow(item));
    Log().clear();
    EXPECT_EQ(SendMessage(item, WM_USER + 1, 6), 42);
    EXPECT_EQ(Log(), (std::vector<std::string>{"made:6"}));
    UnregisterClass("SmokeFactoryClass", nullptr);
}

} // namespace

namespace {

class SizeCounter : public CWnd {
public:
    std::vector<int> widths;

protected:
    void OnSize(UINT type, int cx, int cy) override {
        widths.push_back(cx);
        CWnd::OnSize(type, cx, cy);
    }
};

TEST_F(CoreSmoke, AFrameChangeThatResizesTheClientAreaSendsWmSize) {
    Painted top("top", 0);
    const char* cls = AfxRegisterWndClass(0);
    ASSERT_TRUE(top.CreateEx(0, cls, "T", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0));
    SizeCounter child;
    ASSERT_TRUE(child.Create(cls, "", WS_CHILD, RECT{0, 0, 50, 50}, &top, 1));
    // Drops any width reported during creation, so that what follows comes from the frame change
    // alone.
    child.widths.clear();
    child.ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
    // The border takes one pixel on each side: 50 - 2 = 48. The window's outer size stays the
    // same, yet the client area shrinks and must be reported.
    EXPECT_EQ(child.widths, (std::vector<int>{48}));
    child.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_EQ(child.widths, (std::vector<int>{48})); // the frame is the same: no new size
}

} // namespace
