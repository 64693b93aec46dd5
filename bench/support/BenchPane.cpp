#include "bench/support/BenchPane.h"

#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"
#include "platform/gfx/GdiFunctions.h"

#include "demo/DemoPaneRecipe.h"

#include <string>

BenchPane::BenchPane(const Options& o) {
    MessageLoop::Instance().Reset();
    screen = std::make_unique<HeadlessBackend>(SIZE{1600, 1200}, o.scale);
    SetBackend(screen.get());

    const LPCSTR cls = AfxRegisterWndClass(0);
    parent.CreateEx(o.mirrored ? WS_EX_LAYOUTRTL : 0, cls, "bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                    RECT{0, 0, o.width + 40, o.height + 40}, nullptr, 0);
    ctrl.Create(&parent, WS_CHILD | WS_VISIBLE, RECT{20, 20, 20 + o.width, 20 + o.height}, 1000);
    ctrl.SetDraw(o.draw);
    ctrl.SetToolTip(o.toolTip);
    ctrl.SetRecalc(o.recalc);
    DemoPaneRecipe::ApplyLooks(ctrl);

    const LPCSTR itemClass = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    windows.reserve(static_cast<std::size_t>(o.items));
    for (int i = 0; i < o.items; ++i) {
        // The demo's items, then more with their pictures in turn; all of them enabled, so the
        // pointer benchmarks may use any.
        const DemoPaneRecipe::ItemSpec& spec = DemoPaneRecipe::Items[i % DemoPaneRecipe::ItemCount];
        const std::string text = i < DemoPaneRecipe::ItemCount ? spec.text : "Item " + std::to_string(i);
        std::unique_ptr<CWnd> w;
        if (o.listChildren) {
            auto list = std::make_unique<CListCtrl>();
            list->Create(WS_CHILD | WS_CLIPCHILDREN | LVS_REPORT, RECT{0, 0, 10, 10}, &ctrl,
                         static_cast<UINT>(100 + i));
            if (i < DemoPaneRecipe::ItemCount)
                DemoPaneRecipe::FillList(*list, i);
            else
                list->InsertColumn(0, text.c_str(), LVCFMT_LEFT, 100);
            w = std::move(list);
        } else {
            w = std::make_unique<CWnd>();
            w->Create(itemClass, "", WS_CHILD, RECT{0, 0, 10, 10}, &ctrl, static_cast<UINT>(100 + i));
        }
        ctrl.AddItem(w->GetSafeHwnd(), text.c_str(), spec.image, spec.imageSmall);
        windows.push_back(std::move(w));
    }
    ctrl.SetStripeCount(o.items >= 2 ? o.items - 2 : o.items);
    ctrl.Update();
    parent.SetFocus();
    Pump();
}

BenchPane::~BenchPane() {
    // Detached first, so that nothing painted during teardown calls into the style. Child windows
    // then go before the control and the control before its parent, and the backend is uninstalled
    // before it is freed.
    ctrl.SetDraw(nullptr);
    for (auto& w : windows) w->DestroyWindow();
    ctrl.DestroyWindow();
    parent.DestroyWindow();
    SetBackend(nullptr);
    screen.reset();
    MessageLoop::Instance().Reset();
}

void BenchPane::MoveTo(POINT client) {
    // Converts the local copy in place, since MoveMouse takes screen points. The control sits at
    // (20, 20), so client (100, 50) becomes (120, 70).
    ctrl.ClientToScreen(&client);
    screen->MoveMouse(client);
}

std::vector<HWND> BenchPane::SelectedWindowTree() const {
    std::vector<HWND> out;
    const PelmoraTabCtrl::Item* selected = ctrl.GetSelected();
    if (!selected || !selected->wnd) return out;
    out.push_back(selected->wnd);
    // The result doubles as a breadth-first work queue: children are appended behind their parents
    // and visited later. Indexing is needed because push_back may reallocate and invalidate
    // iterators. With no selection, or a selected item without a window, the result is empty.
    for (std::size_t i = 0; i < out.size(); ++i)
        for (HWND c = ::GetWindow(out[i], GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

void BenchPane::RepaintAll(const std::vector<HWND>& tree) {
    const HWND self = ctrl.GetSafeHwnd();
    ::InvalidateRect(self, nullptr, FALSE);
    // Everything is invalidated before anything is painted, so the updates below form one repaint,
    // the control first and then its descendants. TRUE also asks for the background to be erased,
    // which the control itself is not asked to do.
    for (HWND h : tree) ::InvalidateRect(h, nullptr, TRUE);
    ::UpdateWindow(self);
    for (HWND h : tree) ::UpdateWindow(h);
}
