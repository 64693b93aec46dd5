// Writes OUTPUT_DIR/style1.png ... style4.png: a control with the demonstration's eight items
// (six stripes, two buttons, "Contacts" disabled, "Mail" selected, the mouse over "Tasks") in
// each ready-made style, painted by the control itself on an off-screen window.
//
//   style-screenshots OUTPUT_DIR

#include "styles/PelmoraTabCtrlCustom1.h"
#include "styles/PelmoraTabCtrlCustom2.h"
#include "styles/PelmoraTabCtrlCustom3.h"
#include "styles/PelmoraTabCtrlCustom4.h"

#include "control/PelmoraTabCtrlPrivate.h"
#include "platform/core/CClientDC.h"
#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"
#include "platform/gfx/CairoPtr.h"

#include <cairo.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Width = 190;
constexpr int Height = 400;

struct ItemSpec {
    const char* text;
    int image;
};
constexpr ItemSpec Items[] = {{"Mail", 0},  {"Calendar", 1},         {"Contacts", 2},
                              {"Tasks", 3}, {"Business Affairs", -1}, {"Notes", 4},
                              {"Folder List", 5}, {"Shortcuts", 6}};

LOGFONT DemoFont(LONG weight) {
    LOGFONT font{};
    font.lfHeight = -11;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Tahoma");
    return font;
}

// Copies the control's pixels out of its top-level window's buffer.
bool WritePng(CWnd& wnd, const std::string& path) {
    CClientDC dc(&wnd);
    cairo_surface_t* source = dc.GetTargetSurface();
    if (!source) return false;
    cairo_surface_flush(source);
    const POINT origin = dc.GetSurfaceOrigin();
    gfx::SurfacePtr picture(cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height));
    gfx::ContextPtr cr(cairo_create(picture.get()));
    cairo_set_source_surface(cr.get(), source, -origin.x, -origin.y);
    cairo_paint(cr.get());
    cairo_surface_flush(picture.get());
    return cairo_surface_write_to_png(picture.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool Shoot(CWnd& frame, PelmoraTabCtrlCustom1& style, const std::string& path) {
    PelmoraTabCtrl ctrl;
    if (!ctrl.Create(&frame, WS_CHILD | WS_VISIBLE, RECT{0, 0, Width, Height}, 100)) return false;
    ctrl.SetToolTip(&style);
    ctrl.SetDraw(&style);
    ctrl.SetRecalc(&style);
    ctrl.LoadLargeImages();
    ctrl.LoadSmallImages();
    const LOGFONT normal = DemoFont(FW_NORMAL);
    const LOGFONT bold = DemoFont(FW_BOLD);
    ctrl.SetCaptionFont(&bold);
    ctrl.SetStripeFont(&bold);
    ctrl.SetButtonFont(&normal);

    // Plain white child windows stand in for the items' list views.
    const LPCSTR pageClass = AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_WINDOW));
    std::vector<std::unique_ptr<CWnd>> pages;
    for (const ItemSpec& spec : Items) {
        auto page = std::make_unique<CWnd>();
        page->Create(pageClass, spec.text, WS_CHILD, RECT{}, &ctrl,
                     100 + static_cast<UINT>(pages.size()));
        ctrl.AddItem(page->GetSafeHwnd(), spec.text, spec.image, spec.image);
        pages.push_back(std::move(page));
    }
    ctrl.GetItem(2)->disabled = true;
    ctrl.SetStripeCount(6);
    ctrl.Update();
    // The mouse over "Tasks" shows the highlight next to the selected item's look.
    ctrl.GetPrivate()->hover = ctrl.GetItem(3);
    ctrl.Invalidate(FALSE);
    frame.UpdateWindow();
    MessageLoop::Instance().PumpMessages();
    const bool written = WritePng(ctrl, path);
    ctrl.DestroyWindow();
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "docs";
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
    PelmoraTabCtrlCustom1* styles[] = {&style1, &style2, &style3, &style4};
    int failures = 0;
    for (int i = 0; i < 4; ++i) {
        const std::string path = folder + "/style" + std::to_string(i + 1) + ".png";
        if (Shoot(frame, *styles[i], path)) {
            std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "style-screenshots: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    frame.DestroyWindow();
    return failures == 0 ? 0 : 1;
}
