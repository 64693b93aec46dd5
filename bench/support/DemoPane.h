#pragma once
// The pane exactly as the demonstration shows it: style 2 as its painter, metrics and
// tooltips, list views as the items' windows, at 200 x 400 unless asked otherwise.

#include "bench/support/BenchPane.h"

#include "styles/PelmoraTabCtrlCustom2.h"

struct DemoPane {
    explicit DemoPane(int items = 8) : pane(Options(style, items)) {}
    static BenchPane::Options Options(PelmoraTabCtrlCustom2& style, int items) {
        BenchPane::Options o = BenchPane::Styled(style);
        o.items = items;
        o.listChildren = true;
        return o;
    }
    PelmoraTabCtrlCustom2 style;
    BenchPane pane;
};
