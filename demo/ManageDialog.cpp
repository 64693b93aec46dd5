#include "demo/ManageDialog.h"

#include "demo/App.h"
#include "demo/ControlFit.h"
#include "demo/ResourceIds.h"
#include "platform/gfx/SysColors.h"
#include "platform/widgets/ControlConstants.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace demo_ids;

// The control is borrowed and has to outlive this dialog.
ManageDialog::ManageDialog(PelmoraTabCtrl* ctrl) : CDialog(kManageDialog), tabCtrl(ctrl) {}

BOOL ManageDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    FitTexts();
    list.SubclassDlgItem(kItemList, this);
    // What a screen reader calls the list (it has no label on the dialog).
    list.SetWindowText(App::Tr("Items"));
    if (!tabCtrl)
        return TRUE;

    // The strip with the smaller pictures suits a row; the large one when both are equal.
    useLargeImages = tabCtrl->GetLargeImageHeight() <= tabCtrl->GetSmallImageHeight();
    Gdiplus::Bitmap* strip = useLargeImages ? tabCtrl->GetLargeImages() : tabCtrl->GetSmallImages();
    const int width = useLargeImages ? tabCtrl->GetLargeImageWidth() : tabCtrl->GetSmallImageWidth();
    CImageList converted;
    if (strip && PelmoraTabCtrl::CreateImageListFromStrip(strip, width, GetSysColor(COLOR_WINDOW),
                                                          &converted))
        imageList.Create(&converted);

    RECT client{};
    list.GetClientRect(&client);
    list.InsertColumn(0, "", LVCFMT_LEFT, client.right - client.left);
    if (CHeaderCtrl* header = list.GetHeaderCtrl())
        header->ModifyStyle(0, HDS_HIDDEN);
    list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    if (imageList.GetSafeHandle())
        list.SetImageList(&imageList, LVSIL_SMALL);

    FillList();
    return TRUE;
}

void ManageDialog::FitTexts() {
    CWnd* rows = GetDlgItem(kItemList);
    CWnd* column[] = {GetDlgItem(kUp), GetDlgItem(kDown), GetDlgItem(kReset)};
    CWnd* row[] = {GetDlgItem(IDOK), GetDlgItem(IDCANCEL)};  // left to right
    if (!rows || std::count(std::begin(column), std::end(column), nullptr) ||
        std::count(std::begin(row), std::end(row), nullptr))
        return;
    // The column beside the rows keeps one width, its widest text's.
    int columnWidth = 0, columnNeeds = 0;
    for (CWnd* c : column) {
        columnWidth = std::max(columnWidth, RectWidth(ControlFit::RectIn(c, this)));
        columnNeeds = std::max(columnNeeds, ControlFit::NeededWidth(c));
    }
    const int grow = std::max(0, columnNeeds - columnWidth);
    // OK and Cancel alike wide too, Cancel's right edge under the column's as before.
    const RECT ok = ControlFit::RectIn(row[0], this), cancel = ControlFit::RectIn(row[1], this);
    int rowWidth = std::max(RectWidth(ok), RectWidth(cancel));
    for (CWnd* c : row)
        rowWidth = std::max(rowWidth, ControlFit::NeededWidth(c));
    const int gap = cancel.left - ok.right;
    const int right = cancel.right + grow;
    // Should the two reach past the dialog's left margin, the rows widen to make room.
    const RECT listRect = ControlFit::RectIn(rows, this);
    const int more = std::max(0, static_cast<int>(listRect.left) - (right - 2 * rowWidth - gap));
    if (grow == 0 && more == 0 && rowWidth == RectWidth(ok) && rowWidth == RectWidth(cancel))
        return;
    if (more > 0)
        rows->MoveWindow(listRect.left, listRect.top, RectWidth(listRect) + more, RectHeight(listRect), FALSE);
    for (CWnd* c : column) {
        const RECT r = ControlFit::RectIn(c, this);
        c->MoveWindow(r.left + more, r.top, columnWidth + grow, RectHeight(r), FALSE);
    }
    row[1]->MoveWindow(right + more - rowWidth, cancel.top, rowWidth, RectHeight(cancel), FALSE);
    row[0]->MoveWindow(right + more - 2 * rowWidth - gap, ok.top, rowWidth, RectHeight(ok), FALSE);
    ControlFit::WidenWindow(this, grow + more);
}

// Reads the control's present state afresh. As edits stay in the list until OK, calling this again
// is all that Reset needs.
void ManageDialog::FillList() {
    list.DeleteAllItems();
    if (!tabCtrl)
        return;
    const int count = tabCtrl->GetItemCount();
    for (int i = 0; i < count; ++i) {
        PelmoraTabCtrl::Item* item = tabCtrl->GetItem(static_cast<unsigned>(i));
        const std::string text = tabCtrl->GetItemText(item);
        list.InsertItem(LVIF_TEXT | LVIF_IMAGE, i, text.c_str(), 0, 0,
                        useLargeImages ? item->image : item->imageSmall, 0);
        list.SetItemData(i, reinterpret_cast<DWORD_PTR>(item));
        list.SetCheck(i, item->visible ? TRUE : FALSE);
    }
    // Without a selected item no row is selected (rather than every row).
    const int selected = tabCtrl->GetItemIndex(tabCtrl->GetSelected());
    // The arrow keys start from the selected row: it is the focus row too.
    if (count > 0 && selected >= 0)
        list.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

BOOL ManageDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == 0) {
        switch (LOWORD(wParam)) {
        case kUp: OnUp(); return TRUE;
        case kDown: OnDown(); return TRUE;
        case kReset: OnReset(); return TRUE;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void ManageDialog::OnUp() {
    const int s = list.GetNextItem(-1, LVNI_SELECTED);
    // Covers both no selection, -1, and the first row, which cannot go higher.
    if (s <= 0)
        return;
    MoveRow(s, s - 1);
}

void ManageDialog::OnDown() {
    const int s = list.GetNextItem(-1, LVNI_SELECTED);
    if (s < 0 || s + 1 >= list.GetItemCount())
        return;
    MoveRow(s, s + 1);
}

// Everything is read before the row is deleted, as nothing of it can be fetched afterwards. The
// target is the final position: for 2 to 3, deleting row 2 moves old row 3 up to 2, and inserting
// at 3 lands right behind it.
void ManageDialog::MoveRow(int from, int to) {
    const std::string text = list.GetItemText(from, 0);
    LVITEM image{};
    image.mask = LVIF_IMAGE;
    image.iItem = from;
    list.GetItem(&image);
    const BOOL checked = list.GetCheck(from) ? TRUE : FALSE;
    const DWORD_PTR data = list.GetItemData(from);

    list.DeleteItem(from);
    list.InsertItem(LVIF_TEXT | LVIF_IMAGE, to, text.c_str(), 0, 0, image.iImage, 0);
    list.SetCheck(to, checked);
    list.SetItemData(to, data);
    // The new row starts unselected; selecting it lets Up or Down be pressed repeatedly for the
    // same item.
    list.SetItemState(to, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void ManageDialog::OnReset() { FillList(); }

void ManageDialog::OnOK() {
    if (tabCtrl) {
        // Both vectors run by row, so visible[i] belongs to the item in order[i], whatever its
        // earlier position.
        std::vector<PelmoraTabCtrl::Item*> order;
        std::vector<bool> visible;
        const int rows = list.GetItemCount();
        for (int i = 0; i < rows; ++i) {
            order.push_back(reinterpret_cast<PelmoraTabCtrl::Item*>(list.GetItemData(i)));
            visible.push_back(list.GetCheck(i) != FALSE);
        }
        // The rows hold every item once, so this is a permutation; should it be refused,
        // the flags are left alone too rather than applied to a different order.
        if (tabCtrl->SetItemOrder(order)) {
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i]->visible = visible[i];
        }
        tabCtrl->Update();
    }
    // Comes last because it ends the dialog with IDOK, and the rows are needed until then.
    CDialog::OnOK();
}
