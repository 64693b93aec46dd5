#pragma once
// The main dialog: the navigation-pane control beside a column of option controls.
// It fills the control with eight items whose windows are list views, answers the
// control's callbacks with message boxes and a popup menu, maps every option control
// to one option of the control, and saves the control's arrangement when it closes.

#include "control/PelmoraTabCtrl.h"
#include "control/PelmoraTabCtrlCollapseNotify.h"
#include "platform/widgets/CDialog.h"
#include "platform/widgets/CListCtrl.h"
#include "styles/PelmoraTabCtrlCustom1.h"
#include "styles/PelmoraTabCtrlCustom2.h"
#include "styles/PelmoraTabCtrlCustom3.h"
#include "styles/PelmoraTabCtrlCustom4.h"
#include "styles/PelmoraTabCtrlCustom5.h"

#include "demo/ResourceIds.h"

class Dialog : public CDialog,
               public PelmoraTabCtrl::Ability,
               public PelmoraTabCtrl::Notify,
               public PelmoraTabCtrlCollapseNotify {
public:
    Dialog();

    // The control, for whoever drives the dialog from outside (scripts, tests).
    PelmoraTabCtrl& GetTabCtrl() { return tabCtrl; }
    const CListCtrl& GetList(int index) const { return lists[index]; }

    BOOL OnInitDialog() override;
    // Ctrl+1 ... Ctrl+8 select the n-th visible item from anywhere in the dialog.
    BOOL PreTranslateMessage(MSG* msg) override;

    // --- PelmoraTabCtrl::Ability ---
    bool CanSelect(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::Item* item) override;
    // --- PelmoraTabCtrl::Notify ---
    void OnSelect(PelmoraTabCtrl* ctrl) override;
    void OnRightButtonUp(PelmoraTabCtrl* ctrl, POINT pt) override;
    void OnMenuButtonClicked(PelmoraTabCtrl* ctrl, const RECT* rect) override;
    // --- PelmoraTabCtrlCollapseNotify: the pane keeps its right edge ---
    void OnCollapsedChanged(PelmoraTabCtrl* ctrl, bool collapsed, int width) override;

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    bool startCollapsed = false; // the saved arrangement said collapsed
    // Widens the option controls their translated texts do not fit, and the dialog with them.
    void FitTexts();
    // The pane's popup menu ("Show more", "Show less", ...) at a point on the screen.
    void TrackPaneMenu(PelmoraTabCtrl* ctrl, POINT onScreen);
    // Moves the control to the placeholder's top-left corner, stretched to the
    // dialog's right and bottom edges less the placeholder's top offset.
    void PlaceControl();
    void InstallStyle(PelmoraTabCtrlCustom1* style);
    bool IsChecked(int id);
    // Disables check box 318 while the menu button is shown: the option then changes nothing.
    void SetHideEmptyEnabled(bool enabled);

    // Handlers of the option controls 300 to 318 and the menu commands 401 to 403.
    void OnStyle(int id);
    void OnCaption(int id);
    void OnLayout(int id);
    void OnButtonsAlign(int id);
    void OnShowBorder();
    void OnActiveSplitter();
    void OnShowButtonText();
    void OnShowButtonSeparators();
    void OnShowMenuButton();
    void OnHideEmptyButtonBar();
    void OnShowMore();
    void OnShowLess();
    void OnItemsState();

    PelmoraTabCtrl tabCtrl;
    PelmoraTabCtrlCustom1 style1;
    PelmoraTabCtrlCustom2 style2;
    PelmoraTabCtrlCustom3 style3;
    PelmoraTabCtrlCustom4 style4;
    PelmoraTabCtrlCustom5 style5;
    CListCtrl lists[demo_ids::kItemCount];
};
