// Repainting only what changed, over a back buffer kept between paints, must leave every
// pixel as a full repaint would: after each step of a walk over the control (hovers,
// presses, clicks, the hover's end, the keyboard's focus cue), in each style, the screen
// is compared pixel for pixel with the same state repainted whole.

#include "styles/PelmoraTabCtrlCustom1.h"
#include "styles/PelmoraTabCtrlCustom2.h"
#include "styles/PelmoraTabCtrlCustom3.h"
#include "styles/PelmoraTabCtrlCustom4.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives a live control on a headless screen through a fixed list of mouse and keyboard inputs.
// After each input, Pixels lets pending painting finish and reads the client area; the control is
// then invalidated whole and read again, and the two readings must match. Steps build on each
// other, as pointer position, held button, selection and focus carry over, so their order matters.
// Screen has to exist before the Pane creates its windows and must outlive them, because it
// installs the backend they run on.
class Screen {
public:
    Screen() {
        // The message loop is one shared instance, so it is reset on both sides to keep tests from
        // affecting each other.
        MessageLoop::Instance().Reset();
        SetBackend(&backend);
    }
    ~Screen() {
        // Members are destroyed after this body has run, so the backend is uninstalled while it
        // still exists.
        SetBackend(nullptr);
        MessageLoop::Instance().Reset();
    }
    HeadlessBackend backend{SIZE{400, 500}};
};

// The control with eight items, two of them buttons, the last item disabled, over a
// parent; each item's window a white child.
struct Pane {
    // Keeps using `style` after construction, so the style must outlive the pane.
    explicit Pane(PelmoraTabCtrlCustom1& style) {
        parent.CreateEx(0, AfxRegisterWndClass(0), "pane", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                        RECT{0, 0, 240, 440}, nullptr, 0);
        ctrl.Create(&parent, WS_CHILD | WS_VISIBLE, RECT{20, 20, 220, 420}, 100);
        ctrl.SetToolTip(&style);
        ctrl.SetDraw(&style);
        ctrl.SetRecalc(&style);
        LOGFONT font{};
        font.lfHeight = -11;
        font.lfWeight = FW_BOLD;
        ctrl.SetCaptionFont(&font);
        ctrl.SetStripeFont(&font);
        ctrl.SetButtonFont(&font);
        const LPCSTR cls = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        for (int i = 0; i < 8; ++i) {
            auto w = std::make_unique<CWnd>();
            w->Create(cls, "", WS_CHILD, RECT{0, 0, 10, 10}, &ctrl, static_cast<UINT>(200 + i));
            const std::string text = "Item number " + std::to_string(i);
            ctrl.AddItem(w->GetSafeHwnd(), text.c_str(), -1, -1);
            windows.push_back(std::move(w));
        }
        ctrl.GetItem(5)->disabled = true;
        // Items 0 to 5 are stripes and 6 and 7 buttons, which makes the disabled item 5 the last
        // stripe.
        ctrl.SetStripeCount(6);
        ctrl.Update();
    }
    ~Pane() {
        // Drawing is detached first, so that tearing down the windows does not paint through the
        // style. Windows then go from the innermost outwards: children, control, parent.
        ctrl.SetDraw(nullptr);
        for (auto& w : windows) w->DestroyWindow();
        ctrl.DestroyWindow();
        parent.DestroyWindow();
    }
    // Takes a rectangle in the control's client coordinates and returns its centre in screen
    // coordinates, which MoveMouse expects.
    POINT At(const RECT& r) {
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ctrl.ClientToScreen(&p);
        return p;
    }

    CWnd parent;
    PelmoraTabCtrl ctrl;
    std::vector<std::unique_ptr<CWnd>> windows;
};

std::vector<COLORREF> Pixels(HeadlessBackend& screen, HWND hwnd) {
    // Handles the waiting paint messages first; otherwise the reading would show the state before
    // the step.
    screen.Pump();
    RECT client{};
    ::GetClientRect(hwnd, &client);
    std::vector<COLORREF> out;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) out.push_back(screen.Pixel(hwnd, POINT{x, y}));
    return out;
}

template <class Style> void WalkAndCompare() {
    // Declaration order matters: destruction runs backwards, so the pane goes first, then the
    // style it uses, then the backend.
    Screen screen;
    HeadlessBackend& s = screen.backend;
    Style style;
    Pane pane(style);
    const HWND hwnd = pane.ctrl.GetSafeHwnd();
    // Looks the rectangle up when a step runs, not when the list is built, so it follows any
    // change in layout.
    auto item = [&](int i) { return pane.At(pane.ctrl.GetItem(static_cast<unsigned>(i))->rect); };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"hover stripe 1", [&] { s.MoveMouse(item(1)); }},
        {"hover stripe 2", [&] { s.MoveMouse(item(2)); }},
        {"hover button 6", [&] { s.MoveMouse(item(6)); }},
        {"hover the menu button", [&] { s.MoveMouse(pane.At(pane.ctrl.GetMenuButtonRect())); }},
        {"hover stripe 3", [&] { s.MoveMouse(item(3)); }},
        {"press stripe 3", [&] { s.Press(); }},
        {"drag over stripe 0", [&] { s.MoveMouse(item(0)); }},
        {"release over stripe 0", [&] { s.Release(); }},
        {"press the disabled stripe", [&] {
             s.MoveMouse(item(5));
             s.Press();
         }},
        {"release it", [&] { s.Release(); }},
        {"click stripe 4", [&] {
             s.MoveMouse(item(4));
             s.Press();
             s.Release();
         }},
        {"hover button 7", [&] { s.MoveMouse(item(7)); }},
        {"click it", [&] {
             s.Press();
             s.Release();
         }},
        {"hover stripe 4", [&] { s.MoveMouse(item(4)); }},
        {"leave", [&] {
             // The control starts at (20, 20) in its parent, so this point is outside it.
             s.MoveMouse(POINT{5, 5});
             s.Advance(20);
         }},
        // The keyboard's focus cue, which inverts what lies under it.
        {"focus the control, cues shown", [&] {
             // Inverting twice restores the original pixels, so a partial repaint that inverted
             // over a cue still in the buffer would erase it. The steps that follow move the cue
             // and hover over it to exercise this.
             pane.ctrl.SetFocus();
             pane.ctrl.SendMessage(WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
         }},
        {"key down", [&] { s.Key(VK_DOWN); }},
        {"key down again", [&] { s.Key(VK_DOWN); }},
        {"hover the focused stripe", [&] { s.MoveMouse(item(1)); }},
        {"hover the next", [&] { s.MoveMouse(item(2)); }},
        {"key end", [&] { s.Key(VK_END); }},
        {"key left", [&] { s.Key(VK_LEFT); }},
        {"key home", [&] { s.Key(VK_HOME); }},
        {"space selects", [&] { s.Key(VK_SPACE); }},
        {"leave again", [&] {
             s.MoveMouse(POINT{5, 5});
             s.Advance(20);
         }},
    };
    for (const auto& [name, step] : steps) {
        step();
        // Must be read before the invalidation, since the full repaint replaces whatever the
        // partial one left. That repaint also gives the next step a fresh start, so a difference
        // is reported under the step that caused it.
        const std::vector<COLORREF> partial = Pixels(s, hwnd);
        ::InvalidateRect(hwnd, nullptr, FALSE);
        const std::vector<COLORREF> whole = Pixels(s, hwnd);
        // The loop below indexes both lists by the size of `whole`, so a mismatch has to end the
        // walk here.
        ASSERT_EQ(partial.size(), whole.size());
        std::size_t differing = 0;
        // Each comparison adds 0 or 1, which gives one failure with a pixel count per step instead
        // of one failure per pixel.
        for (std::size_t i = 0; i < whole.size(); ++i) differing += partial[i] != whole[i];
        EXPECT_EQ(differing, 0u) << name;
    }
}

TEST(StylePartialRepaint, Style1) { WalkAndCompare<PelmoraTabCtrlCustom1>(); }
TEST(StylePartialRepaint, Style2) { WalkAndCompare<PelmoraTabCtrlCustom2>(); }
TEST(StylePartialRepaint, Style3) { WalkAndCompare<PelmoraTabCtrlCustom3>(); }
TEST(StylePartialRepaint, Style4) { WalkAndCompare<PelmoraTabCtrlCustom4>(); }

} // namespace
