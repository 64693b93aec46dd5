#pragma once
// The list view control as an object: every call is a message to a window of class
// "SysListView32" (ListViewControl), so the object may be created with its window
// (Create) or take over one made from a dialog template (SubclassDlgItem).

#include "platform/base/Export.h"
#include "platform/core/CWnd.h"
#include "platform/widgets/ListViewItem.h"

#include <string>

class CImageList;

// The list's header: carries the header styles (HDS_HIDDEN) of its list.
class CHeaderCtrl : public CWnd {};

class PELMORA_API CListCtrl : public CWnd {
public:
    CListCtrl() = default;
    ~CListCtrl() override;

    // Creates the list view window (class "SysListView32") with LVS_ styles, as a child of
    // `parent` at `rect`.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Columns of the report view: inserting returns the new column's index, -1 on failure.
    int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    int InsertColumn(int column, const LVCOLUMN* info);
    BOOL SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    // The header above the columns.
    CHeaderCtrl* GetHeaderCtrl();

    // Inserts a row before `index` (at the end when past it); returns its index, -1 on
    // failure. The fields not given are empty.
    int InsertItem(const LVITEM* item);
    int InsertItem(int index, LPCTSTR text);
    int InsertItem(int index, LPCTSTR text, int image);
    int InsertItem(UINT mask, int index, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM param);
    // The fields of a row (or a sub-item's text) that `item`->mask names.
    BOOL SetItem(const LVITEM* item);
    BOOL GetItem(LVITEM* item) const;
    // The text of row `index` in column `subItem` (0 is the row's own text).
    BOOL SetItemText(int index, int subItem, LPCTSTR text);
    std::string GetItemText(int index, int subItem) const;
    int GetItemText(int index, int subItem, LPTSTR text, int maxLength) const;
    // A value of the caller's kept with the row.
    BOOL SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    // The LVIS_ state bits of a row within `mask` (selected, focused, ...).
    BOOL SetItemState(int index, UINT state, UINT mask);
    UINT GetItemState(int index, UINT mask) const;
    // The first row after `start` (-1: from the top) with the LVNI_ properties in `flags`;
    // -1 when there is none.
    int GetNextItem(int start, int flags) const;
    // Removing rows; the later ones move up.
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    // How many rows there are, and how many of them are selected.
    int GetItemCount() const;
    UINT GetSelectedCount() const;

    // The check box of a row (LVS_EX_CHECKBOXES).
    BOOL GetCheck(int index) const;
    BOOL SetCheck(int index, BOOL check = TRUE);

    // Replaces every extended style (a mask of 0).
    DWORD SetExtendedStyle(DWORD exStyle);
    DWORD GetExtendedStyle() const;
    // The list uses the image list but does not own it.
    CImageList* SetImageList(CImageList* list, int type);
    CImageList* GetImageList(int type) const;

    // Scrolls until row `index` shows (partly is enough with `partialOk`).
    BOOL EnsureVisible(int index, BOOL partialOk);
    // The first row shown, and how many rows fit the client area.
    int GetTopIndex() const;
    int GetCountPerPage() const;
    // Where row `index` (LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL) is, in client coordinates.
    BOOL GetItemRect(int index, LPRECT rect, UINT code) const;

private:
    // A list view is made only as one; the window's own Create stays out of reach.
    using CWnd::Create;

    CHeaderCtrl header_;
    CImageList* small_ = nullptr;
    CImageList* normal_ = nullptr;
};
