#pragma once
// The list view control as an object: every call is a message to a window of class
// "SysListView32" (ListViewControl), so the object may be created with its window
// (Create) or take over one made from a dialog template (SubclassDlgItem).

#include "platform/core/CWnd.h"
#include "platform/widgets/ListViewItem.h"

#include <string>

class CImageList;

// The list's header: carries the header styles (HDS_HIDDEN) of its list.
class CHeaderCtrl : public CWnd {};

class CListCtrl : public CWnd {
public:
    CListCtrl() = default;
    ~CListCtrl() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    int InsertColumn(int column, const LVCOLUMN* info);
    BOOL SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    CHeaderCtrl* GetHeaderCtrl();

    int InsertItem(const LVITEM* item);
    int InsertItem(int index, LPCTSTR text);
    int InsertItem(int index, LPCTSTR text, int image);
    int InsertItem(UINT mask, int index, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM param);
    BOOL SetItem(const LVITEM* item);
    BOOL GetItem(LVITEM* item) const;
    BOOL SetItemText(int index, int subItem, LPCTSTR text);
    std::string GetItemText(int index, int subItem) const;
    int GetItemText(int index, int subItem, LPTSTR text, int maxLength) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemState(int index, UINT state, UINT mask);
    UINT GetItemState(int index, UINT mask) const;
    int GetNextItem(int start, int flags) const;
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    UINT GetSelectedCount() const;

    BOOL GetCheck(int index) const;
    BOOL SetCheck(int index, BOOL check = TRUE);

    // Replaces every extended style (a mask of 0).
    DWORD SetExtendedStyle(DWORD exStyle);
    DWORD GetExtendedStyle() const;
    // The list uses the image list but does not own it.
    CImageList* SetImageList(CImageList* list, int type);
    CImageList* GetImageList(int type) const;

    BOOL EnsureVisible(int index, BOOL partialOk);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    BOOL GetItemRect(int index, LPRECT rect, UINT code) const;

private:
    // A list view is made only as one; the window's own Create stays out of reach.
    using CWnd::Create;

    CHeaderCtrl header_;
    CImageList* small_ = nullptr;
    CImageList* normal_ = nullptr;
};
