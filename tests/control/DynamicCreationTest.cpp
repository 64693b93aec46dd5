// Creating the control by its window class name, as a dialog template would.

#include "tests/control/PaneFixture.h"

#include <gtest/gtest.h>

namespace pane_test {
namespace {

TEST(DynamicCreationTest, WindowOfTheClassNameIsAWorkingControl) {
    ASSERT_TRUE(Ctrl::RegisterWindowClass());
    ASSERT_TRUE(Ctrl::RegisterWindowClass()) << "registering again is harmless";
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE,
                                RECT{0, 0, 300, 300}, nullptr, 0));
    const HWND hwnd = ::CreateWindowEx(0, "PelmoraTabCtrl", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 250,
                                       parent.GetSafeHwnd(), reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_TRUE(::IsWindow(hwnd));
    auto* ctrl = dynamic_cast<Ctrl*>(CWnd::FromHandlePermanent(hwnd));
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->GetSafeHwnd(), hwnd);

    FixedRecalc recalc;
    ctrl->SetRecalc(&recalc);
    CWnd child;
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), "", WS_CHILD, RECT{0, 0, 5, 5}, ctrl, 100));
    Item* item = ctrl->AddItem(child.GetSafeHwnd(), "only", 0, 0);
    ctrl->Update();
    EXPECT_EQ(ctrl->GetWindowsRect(), (RECT{1, 22, 199, 190}));
    EXPECT_TRUE(::IsWindowVisible(item->wnd));

    // The object goes with the window; the sanitizer build checks that nothing leaks.
    EXPECT_TRUE(::DestroyWindow(hwnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

} // namespace
} // namespace pane_test
