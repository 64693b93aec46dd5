/*
 * Turns list operations into LVM_ messages to the list view window and casts the answers back, so
 * rows, columns and selection live in the window, not in the object. The object keeps only a
 * wrapper for the header and two image list pointers. The short insert calls fill a structure and
 * end in the overload that sends it; item data and check marks build on the item and state calls.
 */
#include "platform/widgets/CListCtrl.h"

#include "platform/gfx/CImageList.h"
#include "platform/widgets/ListViewControl.h"

namespace {

LPARAM Ptr(const void* p) { return reinterpret_cast<LPARAM>(p); }

}  // namespace

CListCtrl::~CListCtrl() {
    // header_ only borrows the handle of the list's header window, so it lets go before its own
    // destructor runs.
    if (header_.GetSafeHwnd()) header_.Detach();
}

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    ListViewControl::RegisterClass();
    return CWnd::Create(ListViewControl::kClassName, "", style | WS_CHILD, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, LPCTSTR heading, int format, int width, int subItem) {
    LVCOLUMN c;
    // A negative width, the default, leaves LVCF_WIDTH out of the mask so that cx does not count:
    // width 80 sends all three flags, width -1 only format and text.
    c.mask = LVCF_FMT | LVCF_TEXT | (width >= 0 ? LVCF_WIDTH : 0);
    c.fmt = format;
    c.cx = width;
    c.pszText = const_cast<LPTSTR>(heading);
    c.iSubItem = subItem;
    return InsertColumn(column, &c);
}

int CListCtrl::InsertColumn(int column, const LVCOLUMN* info) {
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(column), Ptr(info)));
}

BOOL CListCtrl::SetColumnWidth(int column, int width) {
    // Only the low 16 bits of the width travel: 120 arrives as 120, -1 as 0xFFFF.
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column),
                                         MAKELPARAM(static_cast<WORD>(width), 0)));
}

int CListCtrl::GetColumnWidth(int column) const {
    return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() {
    HWND h = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER, 0, 0));
    if (!h) return nullptr;
    // The one wrapper is reused and moved to the new handle if the header has changed, so the
    // returned pointer lives as long as this object.
    if (header_.GetSafeHwnd() != h) {
        if (header_.GetSafeHwnd()) header_.Detach();
        header_.Attach(h);
    }
    return &header_;
}

int CListCtrl::InsertItem(const LVITEM* item) { return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, Ptr(item))); }
int CListCtrl::InsertItem(int index, LPCTSTR text) { return InsertItem(LVIF_TEXT, index, text, 0, 0, 0, 0); }
int CListCtrl::InsertItem(int index, LPCTSTR text, int image) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, index, text, 0, 0, image, 0);
}
// The shorter overloads end here. Every argument is copied, but mask says which fields count, so
// the zeros they pass for state and param are not taken as values.
int CListCtrl::InsertItem(UINT mask, int index, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM param) {
    LVITEM item;
    item.mask = mask;
    item.iItem = index;
    item.pszText = const_cast<LPTSTR>(text);
    item.state = state;
    item.stateMask = stateMask;
    item.iImage = image;
    item.lParam = param;
    return InsertItem(&item);
}

BOOL CListCtrl::SetItem(const LVITEM* item) { return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, Ptr(item))); }
BOOL CListCtrl::GetItem(LVITEM* item) const { return static_cast<BOOL>(SendMessage(LVM_GETITEM, 0, Ptr(item))); }

BOOL CListCtrl::SetItemText(int index, int subItem, LPCTSTR text) {
    LVITEM item;
    item.iSubItem = subItem;
    item.pszText = const_cast<LPTSTR>(text);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(index), Ptr(&item)));
}

int CListCtrl::GetItemText(int index, int subItem, LPTSTR text, int maxLength) const {
    LVITEM item;
    item.iSubItem = subItem;
    item.pszText = text;
    item.cchTextMax = maxLength;
    return static_cast<int>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(index), Ptr(&item)));
}

std::string CListCtrl::GetItemText(int index, int subItem) const {
    // Grow the buffer until the text fits.
    for (int size = 256; size <= (1 << 20); size *= 4) {
        std::string buffer(static_cast<std::size_t>(size), '\0');
        int n = GetItemText(index, subItem, buffer.data(), size);
        // A result of size - 1 characters may have been cut off, so it is read again with a buffer
        // four times as large: 255 characters fill the first buffer of 256 and are fetched again
        // with 1024. Past the last size, 1048576, the result is an empty string.
        if (n < size - 1) {
            buffer.resize(static_cast<std::size_t>(n));
            return buffer;
        }
    }
    return {};
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
    LVITEM item;
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = static_cast<LPARAM>(data);
    return SetItem(&item);
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
    LVITEM item;
    item.mask = LVIF_PARAM;
    item.iItem = index;
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
    LVITEM item;
    // Only the bits in mask change: state 0 with mask LVIS_SELECTED deselects the row and leaves
    // its focus alone.
    item.state = state;
    item.stateMask = mask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), Ptr(&item)));
}

UINT CListCtrl::GetItemState(int index, UINT mask) const {
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), static_cast<LPARAM>(mask)));
}

int CListCtrl::GetNextItem(int start, int flags) const {
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), MAKELPARAM(static_cast<WORD>(flags), 0)));
}

BOOL CListCtrl::DeleteItem(int index) {
    return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index), 0));
}
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS, 0, 0)); }
int CListCtrl::GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT, 0, 0)); }
UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT, 0, 0)); }

BOOL CListCtrl::GetCheck(int index) const {
    UINT state = GetItemState(index, LVIS_STATEIMAGEMASK);
    // The state image number starts at bit 12, 1 for an empty box and 2 for a checked one: 0x2000
    // shifts down to 2 and gives TRUE, while 0x1000 and 0 (no box) give FALSE.
    return ((state >> 12) == 2) ? TRUE : FALSE;
}

BOOL CListCtrl::SetCheck(int index, BOOL check) {
    return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}

DWORD CListCtrl::SetExtendedStyle(DWORD exStyle) {
    // A style missing from exStyle is switched off, so to add one, combine it with
    // GetExtendedStyle() first.
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(exStyle)));
}

DWORD CListCtrl::GetExtendedStyle() const {
    return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}

CImageList* CListCtrl::SetImageList(CImageList* list, int type) {
    SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(type), Ptr(list ? list->GetSafeHandle() : nullptr));
    // The control gets the raw handle; the object is remembered here so that GetImageList and the
    // next call can return it. Other types are still sent, but not remembered, and give null.
    CImageList** slot = type == LVSIL_SMALL ? &small_ : type == LVSIL_NORMAL ? &normal_ : nullptr;
    if (!slot) return nullptr;
    CImageList* old = *slot;
    *slot = list;
    return old;
}

CImageList* CListCtrl::GetImageList(int type) const {
    return type == LVSIL_SMALL ? small_ : type == LVSIL_NORMAL ? normal_ : nullptr;
}

BOOL CListCtrl::EnsureVisible(int index, BOOL partialOk) {
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOk));
}
int CListCtrl::GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX, 0, 0)); }
int CListCtrl::GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE, 0, 0)); }

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const {
    if (!rect) return FALSE;
    // The message reads the wanted part from rect->left and puts the answer in the same rectangle,
    // so the caller's own left value is lost.
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index), Ptr(rect)));
}
