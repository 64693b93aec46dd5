#pragma once
// A control as the demonstration shows it, on its own in-memory screen: a popup parent at
// the screen origin, the control inside it, the demo's fonts and image strips, and `items`
// items whose windows are children of the control, the last two of them buttons. Input is
// injected at client points of the control, as a user's would arrive.

#include "control/PelmoraTabCtrl.h"
#include "control/PelmoraTabCtrlPrivate.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/CWnd.h"

#include <memory>
#include <vector>

class BenchPane {
public:
    struct Options {
        int items = 8;
        int width = 200;
        int height = 400;
        // Draw, IRecalc and ToolTip together (a style object), or null for the control's
        // default metrics and no painting.
        PelmoraTabCtrl::Draw* draw = nullptr;
        PelmoraTabCtrl::IRecalc* recalc = nullptr;
        PelmoraTabCtrl::ToolTip* toolTip = nullptr;
    };

    explicit BenchPane(const Options& options);
    ~BenchPane();
    BenchPane(const BenchPane&) = delete;
    BenchPane& operator=(const BenchPane&) = delete;

    PelmoraTabCtrl::Private& P() { return *ctrl.GetPrivate(); }
    PelmoraTabCtrl::Item* Item(int index) { return ctrl.GetItem(static_cast<unsigned>(index)); }
    static POINT Center(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    void MoveTo(POINT client);
    // Dispatches what is pending, paints included.
    void Pump() { screen->Pump(); }

    std::unique_ptr<HeadlessBackend> screen;
    CWnd parent;
    PelmoraTabCtrl ctrl;
    std::vector<std::unique_ptr<CWnd>> windows;
};
