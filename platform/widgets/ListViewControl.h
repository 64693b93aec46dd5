#pragma once
// The behaviour of windows of class "SysListView32", a report-mode list view:
// columns with headings, rows with text, an image from the small image list, item
// data, selection and check boxes (LVS_EX_CHECKBOXES); grid lines and full-row
// selection as extended styles. The mouse and the arrow keys select, a click on a
// row's box or Space toggles its check, and a vertical scroll bar and the mouse
// wheel scroll when rows overflow, a horizontal one (and Left and Right) when the
// columns do. Dragging a
// divider of the header resizes the column before it. Everything is laid out from the client area's start, so a
// right-to-left list has its first column at the right and its scroll bar at the left. Driven by LVM_* messages (CListCtrl sends them).

#include "platform/base/Export.h"
#include "platform/core/WindowApi.h"
#include "platform/gfx/ImageListFunctions.h"
#include "platform/widgets/ListViewAccessible.h"
#include "platform/widgets/ListViewItem.h"
#include "platform/widgets/ListViewLayout.h"
#include "platform/widgets/ListViewModel.h"
#include "platform/widgets/ScrollBarGeometry.h"

#include <memory>
#include <string>

class CFont;

class PELMORA_API ListViewControl {
public:
    static constexpr const char* kClassName = "SysListView32";
    static constexpr const char* kHeaderClassName = "SysHeader32";
    static void RegisterClass();

    explicit ListViewControl(HWND hwnd) : hwnd_(hwnd) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    // Read access for tests and painting.
    const ListViewModel& Model() const { return model_; }

private:
    friend class ListViewAccessible;
    DWORD Style() const;
    void EnsureReady();
    LRESULT OnListMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled);

    int InsertColumn(int column, LPCTSTR heading, int format, int width, int subItem);
    int InsertColumn(int column, const LVCOLUMN* info);
    BOOL SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    int InsertItem(const LVITEM* item);
    BOOL SetItem(const LVITEM* item);
    BOOL GetItem(LVITEM* item) const;
    BOOL SetItemText(int index, int subItem, LPCTSTR text);
    std::string GetItemText(int index, int subItem) const;
    int GetItemText(int index, int subItem, LPTSTR text, int maxLength) const;
    BOOL SetItemState(int index, UINT state, UINT mask);
    UINT GetItemState(int index, UINT mask) const;
    int GetNextItem(int start, int flags) const;
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    int GetSelectedCount() const;
    DWORD SetExtendedStyle(DWORD exStyle);
    DWORD GetExtendedStyle() const;
    HIMAGELIST SetImageList(HIMAGELIST list, int type);
    HIMAGELIST GetImageList(int type) const;
    BOOL EnsureVisible(int index, BOOL partialOk);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    BOOL GetItemRect(int index, LPRECT rect, UINT code) const;

    ListViewLayout Layout() const;
    int TextHeight() const;
    CFont* Font() const;
    void Paint();
    void OnButtonDown(UINT flags, POINT p);
    // The column whose header divider lies under `p`, or -1.
    int DividerAt(const ListViewLayout& layout, POINT p) const;
    void OnKey(UINT key);
    void ScrollRows(int delta);
    void ScrollColumns(int delta);  // pixels
    void MoveFocusTo(int index, UINT flags);
    void ToggleCheck(int index);
    void Changed();  // repaint after a change of rows or looks

    HWND hwnd_;
    HWND header_ = nullptr;
    mutable ListViewModel model_;
    DWORD exStyle_ = 0;
    HIMAGELIST smallImages_ = nullptr;
    HIMAGELIST normalImages_ = nullptr;
    HFONT font_ = nullptr;
    mutable HFONT measuredFont_ = nullptr;
    mutable int measuredHeight_ = 0;
    int anchor_ = -1;  // where a Shift range starts
    ScrollBarGeometry::Part scrollPressed_ = ScrollBarGeometry::Part::None;
    ScrollBarGeometry::Part scrollHover_ = ScrollBarGeometry::Part::None;
    ScrollBarGeometry::Part hScrollPressed_ = ScrollBarGeometry::Part::None;  // of the horizontal bar
    ScrollBarGeometry::Part hScrollHover_ = ScrollBarGeometry::Part::None;
    int dragOffset_ = 0;  // cursor minus thumb start, along the bar, while dragging a thumb
    int scrollX_ = 0;     // how far the columns are scrolled
    int sizing_ = -1;     // the column whose divider is being dragged
    int sizingFromX_ = 0;
    int sizingFromWidth_ = 0;
    std::unique_ptr<ListViewAccessible> node_;  // made when the accessibility bus first asks
};
