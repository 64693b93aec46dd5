// A reorder drag in each style: the room where the item will land in the style's windows-area
// colour with the insertion mark across it in the caption's colour, and the picture under the
// pointer framed in the border's colour, half transparent over what lies beneath.

#include "styles/PelmoraTabCtrlCustom1.h"
#include "styles/PelmoraTabCtrlCustom2.h"
#include "styles/PelmoraTabCtrlCustom3.h"
#include "styles/PelmoraTabCtrlCustom4.h"

#include "support/HeadlessTest.h"

#include "platform/core/CWnd.h"
#include "platform/core/WindowApi.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class StyleReorderLook : public HeadlessTest {};

TEST_F(StyleReorderLook, EachStyleShowsTheRoomTheMarkAndThePictureInItsColours) {
    PelmoraTabCtrlCustom1 style1;
    PelmoraTabCtrlCustom2 style2;
    PelmoraTabCtrlCustom3 style3;
    PelmoraTabCtrlCustom4 style4;
    int number = 0;
    for (PelmoraTabCtrlCustom1* style : {&style1, static_cast<PelmoraTabCtrlCustom1*>(&style2),
                                         static_cast<PelmoraTabCtrlCustom1*>(&style3),
                                         static_cast<PelmoraTabCtrlCustom1*>(&style4)}) {
        const std::string what = "style " + std::to_string(++number);
        CWnd frame;
        frame.CreateEx(0, AfxRegisterWndClass(0), "pane", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 400}, nullptr, 0);
        PelmoraTabCtrl ctrl;
        ctrl.Create(&frame, WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 400}, 100);
        ctrl.SetToolTip(style);
        ctrl.SetDraw(style);
        ctrl.SetRecalc(style);
        ctrl.SetReorder(true);
        for (const char* text : {"One", "Two", "Three", "Four", "Five"}) ctrl.AddItem(nullptr, text, -1, -1);
        ctrl.SetStripeCount(4);
        ctrl.Update();
        screen->Pump();

        // Pressed near the bottom of the first stripe and held over the top of the third:
        // the picture hangs above the pointer, leaving most of the room in sight.
        const RECT first = ctrl.GetItem(0)->rect;
        const RECT room = ctrl.GetItem(2)->rect;
        const POINT press{(first.left + first.right) / 2, first.bottom - 4};
        const POINT over{press.x, room.top + 2};
        screen->MoveMouse(OnScreen(ctrl.GetSafeHwnd(), press));
        screen->Press();
        screen->MoveMouse(OnScreen(ctrl.GetSafeHwnd(), POINT{press.x, press.y + 8}));
        screen->MoveMouse(OnScreen(ctrl.GetSafeHwnd(), over));
        screen->Pump();
        ASSERT_TRUE(ctrl.IsDraggingItem()) << what;

        const HWND hwnd = ctrl.GetSafeHwnd();
        const int middle = room.top + (room.bottom - room.top) / 2;
        EXPECT_EQ(screen->Pixel(hwnd, POINT{room.left + 20, middle}), style->GetCaptionColor()) << what << ": the mark";
        EXPECT_EQ(screen->Pixel(hwnd, POINT{room.left + 20, middle + 4}), style->GetWindowsAreaColor())
            << what << ": the room";
        EXPECT_EQ(screen->Pixel(hwnd, POINT{room.left + 2, middle}), style->GetWindowsAreaColor())
            << what << ": the mark stops short of the edges";

        // The picture's frame along its top edge, over the second place.
        const int pictureTop = over.y - (press.y - first.top);
        const COLORREF frameSeen = screen->Pixel(hwnd, POINT{press.x, pictureTop});
        const COLORREF inside = screen->Pixel(hwnd, POINT{press.x, pictureTop + 3});
        EXPECT_NE(frameSeen, style->GetBorderColor()) << what << ": translucent";
        EXPECT_NE(frameSeen, inside) << what << ": the frame shows";
        screen->Release();
        screen->Pump();
        EXPECT_EQ(ctrl.GetItemText(ctrl.GetItem(2)), "One") << what << ": dropped on the third place";

        ctrl.SetDraw(nullptr);
        ctrl.DestroyWindow();
        frame.DestroyWindow();
        screen->Pump();
    }
}

} // namespace
