// A change of colour scheme while windows are open: every window hears of it once and paints
// anew in the new colours; going back gives the old pixels.

#include "platform/core/AppearanceChange.h"
#include "platform/core/CPaintDC.h"
#include "platform/core/WindowApi.h"
#include "platform/gfx/SysColors.h"
#include "platform/gfx/ThemePalette.h"
#include "support/HeadlessTest.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Paints its client area in the system's face colour, as read at the paint.
class FaceWnd : public RecordingWnd {
public:
    using RecordingWnd::RecordingWnd;

protected:
    void OnPaint() override {
        CPaintDC dc(this);
        RECT r{};
        GetClientRect(&r);
        dc.FillSolidRect(&r, ::GetSysColor(COLOR_BTNFACE));
    }
};

class AppearanceChangeTest : public HeadlessTest {
protected:
    void TearDown() override {
        ResetSysColors();
        HeadlessTest::TearDown();
    }
    LPCSTR Class() { return AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)); }
    MessageRecorder log;
};

TEST_F(AppearanceChangeTest, EveryWindowHearsOnceAndPaintsInTheNewColours) {
    FaceWnd top(log, "top"), child(log, "child"), grandchild(log, "grandchild"), other(log, "other");
    ASSERT_TRUE(top.CreateEx(0, Class(), "top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{10, 10, 210, 160}, nullptr, 0));
    ASSERT_TRUE(child.Create(Class(), "", WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 110}, &top, 1));
    ASSERT_TRUE(grandchild.Create(Class(), "", WS_CHILD | WS_VISIBLE, RECT{5, 5, 50, 50}, &child, 2));
    ASSERT_TRUE(other.CreateEx(0, Class(), "other", WS_POPUP | WS_VISIBLE, RECT{300, 10, 400, 60}, nullptr, 0));
    screen->Pump();
    const COLORREF light = screen->Pixel(grandchild.GetSafeHwnd(), POINT{3, 3});
    EXPECT_EQ(light, RGB(240, 240, 240));
    log.Clear();

    AppearanceChange::Apply({ColorScheme::Dark, std::nullopt});
    std::vector<std::string> told;
    for (const MessageRecorder::Entry& e : log.Of(WM_SYSCOLORCHANGE)) told.push_back(e.window);
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (std::vector<std::string>{"child", "grandchild", "other", "top"}));
    log.Clear();
    screen->Pump();
    for (CWnd* w : {static_cast<CWnd*>(&top), static_cast<CWnd*>(&child), static_cast<CWnd*>(&grandchild),
                    static_cast<CWnd*>(&other)})
        EXPECT_EQ(screen->Pixel(w->GetSafeHwnd(), POINT{1, 1}), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(::GetSysColor(COLOR_BTNFACE), light);

    // The same appearance again changes nothing and tells nobody.
    AppearanceChange::Apply({ColorScheme::Dark, std::nullopt});
    EXPECT_TRUE(log.Of(WM_SYSCOLORCHANGE).empty());

    AppearanceChange::Apply(Appearance{});
    screen->Pump();
    EXPECT_EQ(screen->Pixel(grandchild.GetSafeHwnd(), POINT{3, 3}), light);
}

}  // namespace
