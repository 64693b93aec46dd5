// Writes OUTPUT_DIR/style1.png ... style5.png: a control with the demonstration's eight items
// (six stripes, two buttons, "Contacts" disabled, "Mail" selected, the mouse over "Tasks") in
// each ready-made style, painted by the control itself on the headless screen; and
// style5-dark.png and style5-high-contrast.png, the desktop-following style in those schemes;
// style1-collapsed.png ... style5-collapsed.png, the same pane collapsed to its bar.
//
//   style-screenshots OUTPUT_DIR

#include "demo/DemoPaneRecipe.h"
#include "styles/PelmoraTabCtrlCustom1.h"
#include "styles/PelmoraTabCtrlCustom2.h"
#include "styles/PelmoraTabCtrlCustom3.h"
#include "styles/PelmoraTabCtrlCustom4.h"
#include "styles/PelmoraTabCtrlCustom5.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/CWnd.h"
#include "platform/core/WindowApi.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/SysColors.h"
#include "platform/gfx/ThemePalette.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Renders one PNG per row of a picture table by driving a real control on a headless screen. For
// each row, main sets the appearance and then calls Shoot, which builds a fresh control under the
// shared frame, fills it, hovers one item, saves the picture and destroys the control. The style
// objects and the screen live in main and are reused from picture to picture, so Shoot must leave
// the mouse outside the frame for the next one.
constexpr int Width = 190;
constexpr int Height = 400;

bool Shoot(HeadlessBackend& screen, CWnd& frame, PelmoraTabCtrlCustom1& style,
           const std::string& path, bool collapsed) {
    PelmoraTabCtrl ctrl;
    if (!ctrl.Create(&frame, WS_CHILD | WS_VISIBLE, RECT{0, 0, Width, Height}, 100))
        return false;
    // One style object fills all three roles: tooltip, drawing and layout. The caller owns it, and
    // it must outlive the control.
    ctrl.SetToolTip(&style);
    ctrl.SetDraw(&style);
    ctrl.SetRecalc(&style);
    DemoPaneRecipe::ApplyLooks(ctrl);

    // Plain white child windows stand in for the items' list views.
    const LPCSTR pageClass = AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_WINDOW));
    // Owns the page objects until Shoot returns, which is after the control's window is destroyed;
    // the control itself is given only their window handles.
    std::vector<std::unique_ptr<CWnd>> pages;
    for (int i = 0; i < DemoPaneRecipe::ItemCount; ++i) {
        auto page = std::make_unique<CWnd>();
        page->Create(pageClass, DemoPaneRecipe::Items[i].text, WS_CHILD, RECT{}, &ctrl,
                     100 + static_cast<UINT>(i));
        DemoPaneRecipe::AddItem(ctrl, i, page->GetSafeHwnd());
        pages.push_back(std::move(page));
    }
    ctrl.SetStripeCount(6);
    ctrl.Update();
    if (collapsed) {
        ctrl.SetCollapsible(true);
        ctrl.SetCollapsed(true);
        ctrl.MoveWindow(0, 0, ctrl.GetCollapsedWidth(), Height, TRUE);
    }
    // The mouse over "Tasks" shows the hover look next to the selected item's.
    const RECT tasks = ctrl.GetItem(3)->rect;
    screen.Pump();
    screen.MoveMouse(POINT{(tasks.left + tasks.right) / 2, (tasks.top + tasks.bottom) / 2});
    screen.Pump();
    const bool written = screen.SaveWindowScreenshot(ctrl.GetSafeHwnd(), path);
    // With a 190 by 400 frame this is the point 240,450, outside the window, so the next control
    // doesn't start under the mouse.
    screen.MoveMouse(POINT{Width + 50, Height + 50});
    ctrl.DestroyWindow();
    return written;
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "docs";
    std::error_code error;
    // The error_code overload reports a failure without throwing, and a folder that already exists
    // is not an error.
    std::filesystem::create_directories(folder, error);
    HeadlessBackend screen;
    SetBackend(&screen);
    CWnd frame;
    if (!frame.CreateEx(0, AfxRegisterWndClass(0), "Styles", WS_POPUP | WS_VISIBLE,
                        RECT{0, 0, Width, Height}, nullptr, 0)) {
        std::fprintf(stderr, "style-screenshots: cannot create a window\n");
        return 1;
    }
    PelmoraTabCtrlCustom1 style1;
    PelmoraTabCtrlCustom2 style2;
    PelmoraTabCtrlCustom3 style3;
    PelmoraTabCtrlCustom4 style4;
    PelmoraTabCtrlCustom5 style5;
    struct Picture {
        // The base class pointer lets one table hold all five styles.
        PelmoraTabCtrlCustom1* style;
        const char* name;
        Appearance appearance;
        bool collapsed = false;
    };
    const Picture pictures[] = {
        {&style1, "style1", {}},
        {&style2, "style2", {}},
        {&style3, "style3", {}},
        {&style4, "style4", {}},
        {&style5, "style5", {}},
        {&style5, "style5-dark", {ColorScheme::Dark, std::nullopt}},
        {&style5, "style5-high-contrast", {ColorScheme::HighContrast, std::nullopt}},
        {&style1, "style1-collapsed", {}, true},
        {&style2, "style2-collapsed", {}, true},
        {&style3, "style3-collapsed", {}, true},
        {&style4, "style4-collapsed", {}, true},
        {&style5, "style5-collapsed", {}, true},
    };
    int failures = 0;
    for (const Picture& picture : pictures) {
        // Set for every row before the control is created, so the plain collapsed rows don't
        // inherit high contrast from the row before them.
        ThemePalette::Use(picture.appearance);
        const std::string path = folder + "/" + picture.name + ".png";
        if (Shoot(screen, frame, *picture.style, path, picture.collapsed)) {
            std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "style-screenshots: cannot write %s\n", path.c_str());
            // A failed picture doesn't stop the rest; any failure makes the exit code 1.
            ++failures;
        }
    }
    ResetSysColors();
    frame.DestroyWindow();
    // The backend is a local of main, so it is detached before it goes out of scope, and after the
    // frame's window is gone.
    SetBackend(nullptr);
    return failures == 0 ? 0 : 1;
}
