#pragma once
// The "Item's state" dialog: lists every item of a control in display order, each row
// with the item's picture, text and a check box for its visibility. Rows can be moved
// up and down and ticked; nothing reaches the control until OK.

#include "control/PelmoraTabCtrl.h"
#include "platform/gfx/CImageList.h"
#include "platform/widgets/CDialog.h"
#include "platform/widgets/CListCtrl.h"

class ManageDialog : public CDialog {
public:
    // `ctrl` must outlive the dialog.
    explicit ManageDialog(PelmoraTabCtrl* ctrl);

    BOOL OnInitDialog() override;
    // Refills the rows from the control: its order, visibility and selection.
    void FillList();

    // The rows, for whoever drives the dialog from outside (scripts, tests).
    CListCtrl& GetList() { return list; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    // Widens the buttons their translated texts do not fit, and the dialog with them.
    void FitTexts();
    void OnUp();
    void OnDown();
    void OnReset();
    // Moves row `from` to `to` with its text, picture, check box and item, and selects it.
    void MoveRow(int from, int to);

    PelmoraTabCtrl* tabCtrl;
    CListCtrl list;
    bool useLargeImages = false;
    CImageList imageList;
};
