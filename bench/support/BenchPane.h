#pragma once
// A control as the demonstration shows it, on its own in-memory screen: a popup parent at
// the screen origin, the control inside it, the demo's fonts and image strips, and `items`
// items whose windows are children of the control, the last two of them buttons. Input is
// injected at client points of the control, as a user's would arrive.

#include "control/PelmoraTabCtrl.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/CWnd.h"
#include "platform/widgets/CListCtrl.h"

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
        // The items' windows as the demo makes them: report list views with a column and,
        // in the first, three rows. Otherwise plain white windows.
        bool listChildren = false;
        // Device pixels per screen point of the in-memory screen.
        double scale = 1.0;
        // The pane laid out right to left, as a program in Arabic or Hebrew shows it.
        bool mirrored = false;
    };

    // The demo's style, metrics and tooltips, at a size.
    template <class Style> static Options Styled(Style& style, int width = 200, int height = 400) {
        Options o;
        o.width = width;
        o.height = height;
        o.draw = &style;
        o.recalc = &style;
        o.toolTip = &style;
        return o;
    }

    explicit BenchPane(const Options& options);
    ~BenchPane();
    BenchPane(const BenchPane&) = delete;
    BenchPane& operator=(const BenchPane&) = delete;

    // Every item in display order.
    std::vector<PelmoraTabCtrl::Item*> Items() const {
        std::vector<PelmoraTabCtrl::Item*> items;
        for (int i = 0; i < ctrl.GetItemCount(); ++i) items.push_back(ctrl.GetItem(static_cast<unsigned>(i)));
        return items;
    }
    PelmoraTabCtrl::Item* Item(int index) { return ctrl.GetItem(static_cast<unsigned>(index)); }
    static POINT Center(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    void MoveTo(POINT client);
    // Invalidates the control and `tree` (see SelectedWindowTree), as a repaint of the
    // whole pane, and paints them all.
    void RepaintAll(const std::vector<HWND>& tree);
    // The selected item's window and its descendants.
    std::vector<HWND> SelectedWindowTree() const;
    // Dispatches what is pending, paints included.
    void Pump() { screen->Pump(); }

    std::unique_ptr<HeadlessBackend> screen;
    CWnd parent;
    PelmoraTabCtrl ctrl;
    std::vector<std::unique_ptr<CWnd>> windows;
};
