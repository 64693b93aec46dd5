#pragma once
// The example's main window: a navigation pane filling a top-level window, with three
// items whose windows are two list views and a static text, drawn in style 2. Every
// selection the user makes is printed to standard output.

#include "control/PelmoraTabCtrl.h"
#include "platform/core/CWnd.h"
#include "platform/widgets/CListCtrl.h"
#include "styles/PelmoraTabCtrlCustom2.h"

#include <string>

class ExampleWindow : public CWnd, public PelmoraTabCtrl::Notify {
public:
    ExampleWindow() = default;
    ~ExampleWindow() override;

    // Opens the window at `rect` (screen coordinates) and shows it.
    bool Open(const RECT& rect);
    PelmoraTabCtrl& Pane() { return pane_; }

    // PelmoraTabCtrl::Notify
    void OnSelect(PelmoraTabCtrl* ctrl) override;

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    bool CreateItemWindows();

    PelmoraTabCtrl pane_;
    // The style is stateless and may be shared; it must outlive its use by the pane.
    PelmoraTabCtrlCustom2 style_;
    CListCtrl inbox_;
    CWnd calendar_;
    CListCtrl contacts_;
};
