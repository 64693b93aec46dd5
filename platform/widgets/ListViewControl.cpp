/*
 * Turns the messages of a report-mode list window into changes of a row and column model and
 * paints from that model. Handle first matches the selection mode to the window style, then offers
 * each message to OnListMessage for the LVM_* requests and deals with the rest itself. Positions
 * are not stored: Layout works them out afresh from the client area, font, images, columns and
 * scroll offset, so hit tests and painting agree. Methods that alter rows or looks end in Changed,
 * which asks for a repaint and updates the accessibility tree. A drag or held scroll part lives
 * from OnButtonDown until WM_CAPTURECHANGED.
 */
#include "platform/widgets/ListViewControl.h"

#include "platform/core/Accessibility.h"
#include "platform/core/Messages.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/CFont.h"
#include "platform/gfx/GdiFunctions.h"
#include "platform/widgets/ListViewPainter.h"
#include "platform/widgets/ControlClass.h"
#include "platform/widgets/StandardControls.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kWheelRows = 3;  // rows per wheel notch
constexpr int kColumnStep = 16;  // pixels per click on a horizontal arrow
// Shared by both scroll bars; WM_TIMER tells them apart by which pressed part is set.
constexpr UINT_PTR kRepeatTimer = 0x4C56;
// The pace while a scroll part is held. The first wait is four times as long, 320 ms, so that a
// short click scrolls just once.
constexpr UINT kRepeatMs = 80;

// True when at least one bit of `bit` is set, which matters for masks of several bits such as
// LVIS_STATEIMAGEMASK.
bool HasState(UINT mask, UINT bit) { return (mask & bit) != 0; }

}  // namespace

// Must run before a list is created, because WM_CREATE makes a child window of the header class.
void ListViewControl::RegisterClass() {
    ControlClass<ListViewControl>::Register(kClassName, CS_DBLCLKS);
    WNDCLASS wc{};
    // A class name can be registered only once per module, so an existing header class is left
    // alone. The default window procedure is enough for a window that only holds styles.
    if (!::GetClassInfo(nullptr, kHeaderClassName, &wc)) {
        wc.lpfnWndProc = &::DefWindowProc;
        wc.lpszClassName = kHeaderClassName;
        ::RegisterClass(&wc);
    }
}

// Read from the window at each call, so a style changed from outside takes effect without a
// notification.
DWORD ListViewControl::Style() const { return static_cast<DWORD>(::GetWindowLong(hwnd_, GWL_STYLE)); }

// --- columns ---

int ListViewControl::InsertColumn(int column, LPCTSTR heading, int format, int width, int) {
    // A null heading becomes an empty one and a negative width becomes 100 pixels; a width of 0 is
    // kept and gives a column with no extent.
    int index = model_.InsertColumn(column, {heading ? heading : "", format, width < 0 ? 100 : width});
    Changed();
    return index;
}

// Reads only the fields that the mask names. The others fall back to an empty heading, left
// alignment and 100 pixels.
int ListViewControl::InsertColumn(int column, const LVCOLUMN* info) {
    if (!info) return -1;
    return InsertColumn(column, HasState(info->mask, LVCF_TEXT) && info->pszText ? info->pszText : "",
                        HasState(info->mask, LVCF_FMT) ? info->fmt : LVCFMT_LEFT,
                        HasState(info->mask, LVCF_WIDTH) ? info->cx : 100, info->iSubItem);
}

BOOL ListViewControl::SetColumnWidth(int column, int width) {
    auto* c = model_.GetColumn(column);
    if (!c) return FALSE;
    // Dragging a divider past the column's own start asks for a negative width: 50 pixels dragged
    // 80 back gives -30, which is stored as 0.
    c->width = std::max(0, width);
    Changed();
    return TRUE;
}

// An unknown column answers 0, just as a column of zero width does.
int ListViewControl::GetColumnWidth(int column) const {
    const auto* c = model_.GetColumn(column);
    return c ? c->width : 0;
}



// --- rows ---

int ListViewControl::InsertItem(const LVITEM* item) {
    // Only a whole row can be inserted; the text of its other cells is set afterwards through
    // SetItem or SetItemText.
    if (!item || item->iSubItem != 0) return -1;
    ListViewModel::Row row;
    if (HasState(item->mask, LVIF_TEXT) && item->pszText) row.text = item->pszText;
    if (HasState(item->mask, LVIF_IMAGE)) row.image = item->iImage;
    if (HasState(item->mask, LVIF_PARAM)) row.param = item->lParam;
    if (HasState(item->mask, LVIF_STATE)) {
        if (HasState(item->stateMask, LVIS_SELECTED)) row.selected = HasState(item->state, LVIS_SELECTED);
        // The state image number is shifted down to be compared: 0x2000 gives 2 and ticks the row,
        // while 0x1000 gives 1 and 0 gives no image, both leaving it unticked.
        if (HasState(item->stateMask, LVIS_STATEIMAGEMASK))
            row.checked = ((item->state & LVIS_STATEIMAGEMASK) >> 12) == 2;
    }
    int index = model_.InsertRow(item->iItem, std::move(row));
    // A negative index means the model took no row, so there is nothing to repaint.
    if (index >= 0) Changed();
    return index;
}

BOOL ListViewControl::SetItem(const LVITEM* item) {
    if (!item) return FALSE;
    // The pointer is used again after SetItemText, which is possible because the calls in between
    // alter the contents of rows, not their number.
    auto* row = model_.GetRow(item->iItem);
    if (!row) return FALSE;
    if (HasState(item->mask, LVIF_TEXT)) {
        if (!SetItemText(item->iItem, item->iSubItem, item->pszText)) return FALSE;
    }
    // Image, item data and state belong to the row as a whole, so they are ignored when the record
    // addresses another cell.
    if (item->iSubItem == 0) {
        if (HasState(item->mask, LVIF_IMAGE)) row->image = item->iImage;
        if (HasState(item->mask, LVIF_PARAM)) row->param = item->lParam;
        if (HasState(item->mask, LVIF_STATE)) SetItemState(item->iItem, item->state, item->stateMask);
    }
    // SetItemText and SetItemState have already called this when they ran; it is needed for a
    // change of image alone. Repeated invalidations merge into one WM_PAINT.
    Changed();
    return TRUE;
}

BOOL ListViewControl::GetItem(LVITEM* item) const {
    if (!item) return FALSE;
    const auto* row = model_.GetRow(item->iItem);
    if (!row) return FALSE;
    // Text is copied into the caller's buffer, so a record without a buffer or with no room keeps
    // its text fields as they were and the other fields are still filled.
    if (HasState(item->mask, LVIF_TEXT) && item->pszText && item->cchTextMax > 0)
        GetItemText(item->iItem, item->iSubItem, item->pszText, item->cchTextMax);
    if (HasState(item->mask, LVIF_IMAGE)) item->iImage = row->image;
    if (HasState(item->mask, LVIF_PARAM)) item->lParam = row->param;
    // Here stateMask is an input: only the bits it names are reported.
    if (HasState(item->mask, LVIF_STATE)) item->state = GetItemState(item->iItem, item->stateMask);
    return TRUE;
}

// Column 0 is the row's own text and the later columns live in subItems, shifted down by one. A
// null text clears the cell.
BOOL ListViewControl::SetItemText(int index, int subItem, LPCTSTR text) {
    auto* row = model_.GetRow(index);
    if (!row || subItem < 0) return FALSE;
    std::string value = text ? text : "";
    if (subItem == 0) {
        row->text = std::move(value);
    } else {
        // Writing sub-item 3 of a row that has none grows the vector to three entries, leaves the
        // first two empty and stores the text at position 2.
        if (row->subItems.size() < static_cast<std::size_t>(subItem)) row->subItems.resize(subItem);
        row->subItems[subItem - 1] = std::move(value);
    }
    Changed();
    return TRUE;
}

std::string ListViewControl::GetItemText(int index, int subItem) const {
    const auto* row = model_.GetRow(index);
    if (!row || subItem < 0) return {};
    if (subItem == 0) return row->text;
    // Rows hold only the cells written so far. A cell beyond them reads as empty, which a caller
    // can't tell from a missing row.
    return static_cast<std::size_t>(subItem) <= row->subItems.size() ? row->subItems[subItem - 1] : std::string();
}

int ListViewControl::GetItemText(int index, int subItem, LPTSTR text, int maxLength) const {
    if (!text || maxLength <= 0) return 0;
    std::string s = GetItemText(index, subItem);
    // One place is kept for the terminator: "Monday" with a maxLength of 5 copies "Mond" and
    // returns 4, the length without the terminator.
    int n = std::min(static_cast<int>(s.size()), maxLength - 1);
    std::memcpy(text, s.data(), static_cast<std::size_t>(n));
    text[n] = '\0';
    return n;
}

BOOL ListViewControl::SetItemState(int index, UINT state, UINT mask) {
    // An index of -1 stands for every row and is accepted even when the list is empty. It applies
    // to selection and check marks but not to the focus, which only one row can have.
    if (index != -1 && !model_.GetRow(index)) return FALSE;
    if (HasState(mask, LVIS_SELECTED)) model_.SetSelected(index, HasState(state, LVIS_SELECTED));
    if (HasState(mask, LVIS_FOCUSED) && index >= 0) {
        // Taking the focus away counts only for the row that has it; otherwise clearing the state
        // of row 3 would also remove the focus from row 5.
        if (HasState(state, LVIS_FOCUSED)) model_.SetFocused(index);
        else if (model_.GetFocused() == index) model_.SetFocused(-1);
    }
    if (HasState(mask, LVIS_STATEIMAGEMASK)) {
        bool checked = ((state & LVIS_STATEIMAGEMASK) >> 12) == 2;
        // GetRow has no row for -1, so the rows are visited one by one here.
        if (index == -1) {
            for (int i = 0; i < model_.GetRowCount(); ++i) model_.GetRow(i)->checked = checked;
        } else {
            model_.GetRow(index)->checked = checked;
        }
    }
    Changed();
    return TRUE;
}

UINT ListViewControl::GetItemState(int index, UINT mask) const {
    const auto* row = model_.GetRow(index);
    if (!row) return 0;
    UINT state = 0;
    if (row->selected) state |= LVIS_SELECTED;
    if (model_.GetFocused() == index) state |= LVIS_FOCUSED;
    // Without check boxes these bits read as 0, though the row keeps its mark and shows it again
    // once the style returns.
    if (exStyle_ & LVS_EX_CHECKBOXES) state |= INDEXTOSTATEIMAGEMASK(row->checked ? 2 : 1);
    return state & mask;
}

// The search begins after `start`, so -1 begins at the first row and passing each result back in
// walks the list until -1 ends it. LVNI_SELECTED wins when both flags are given.
int ListViewControl::GetNextItem(int start, int flags) const {
    if (flags & LVNI_SELECTED) return model_.GetNextSelected(start);
    // With the focus on row 4, a start of -1 answers 4 and a start of 4 answers -1, so a loop over
    // focused rows ends.
    if (flags & LVNI_FOCUSED) return model_.GetFocused() > start ? model_.GetFocused() : -1;
    int next = start + 1;
    return next < model_.GetRowCount() ? next : -1;
}

BOOL ListViewControl::DeleteItem(int index) {
    if (!model_.DeleteRow(index)) return FALSE;
    // An anchor past the last row would make the next Shift range reach rows that no longer exist.
    if (anchor_ >= model_.GetRowCount()) anchor_ = -1;
    // Asking for the current top row again lets the model pull the view back when too few rows
    // remain below it.
    model_.ScrollTo(model_.GetTopIndex(), Layout().VisibleRows());
    Changed();
    return TRUE;
}

BOOL ListViewControl::DeleteAllItems() {
    model_.DeleteAllRows();
    anchor_ = -1;
    Changed();
    return TRUE;
}

int ListViewControl::GetItemCount() const { return model_.GetRowCount(); }
int ListViewControl::GetSelectedCount() const { return model_.GetSelectedCount(); }

DWORD ListViewControl::SetExtendedStyle(DWORD exStyle) {
    DWORD old = exStyle_;
    exStyle_ = exStyle;
    Changed();
    return old;
}

DWORD ListViewControl::GetExtendedStyle() const { return exStyle_; }

// Returns the list that was in the slot, or null for an unknown type. The control only keeps the
// handle and destroys neither list, so both remain the caller's to manage.
HIMAGELIST ListViewControl::SetImageList(HIMAGELIST list, int type) {
    HIMAGELIST* slot = type == LVSIL_SMALL ? &smallImages_ : type == LVSIL_NORMAL ? &normalImages_ : nullptr;
    if (!slot) return nullptr;
    HIMAGELIST old = *slot;
    *slot = list;
    Changed();
    return old;
}

HIMAGELIST ListViewControl::GetImageList(int type) const {
    return type == LVSIL_SMALL ? smallImages_ : type == LVSIL_NORMAL ? normalImages_ : nullptr;
}

BOOL ListViewControl::EnsureVisible(int index, BOOL) {
    if (!model_.GetRow(index)) return FALSE;
    // The model doesn't know the window's height, so the number of rows that fit is passed in on
    // each call.
    model_.EnsureVisible(index, Layout().VisibleRows());
    Changed();
    return TRUE;
}

int ListViewControl::GetTopIndex() const { return model_.GetTopIndex(); }
int ListViewControl::GetCountPerPage() const { return Layout().VisibleRows(); }

// The rectangle is worked out from the current top row, so it is out of date after the next
// scroll.
BOOL ListViewControl::GetItemRect(int index, LPRECT rect, UINT) const {
    if (!rect || !model_.GetRow(index)) return FALSE;
    *rect = Layout().RowRect(index, model_.GetTopIndex());
    return TRUE;
}

// --- looks and layout ---

CFont* ListViewControl::Font() const {
    // The stock font stands in until WM_SETFONT supplies one. TextHeight makes the same choice,
    // and the two must agree or rows would be measured with another font than the one drawn.
    return CFont::FromHandle(font_ ? font_ : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
}

int ListViewControl::TextHeight() const {
    // Layouts run on every paint and mouse message: measure once per font.
    HFONT font = font_ ? font_ : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    // The font handle is the key, so WM_SETFONT need not clear the stored height: a different
    // handle simply fails this test.
    if (font == measuredFont_ && measuredHeight_ > 0) return measuredHeight_;
    CDC screen;
    // The fallback height is not stored here, so the next call tries to measure again.
    if (!screen.AttachToScreen()) return 13;
    // The earlier font goes back into the context before it is detached, so the screen context
    // isn't given up with this font still selected.
    CFont* old = screen.SelectObject(Font());
    int h = screen.GetTextExtent("Ag").cy;
    if (old) screen.SelectObject(old);
    screen.Detach();
    measuredFont_ = font;
    measuredHeight_ = h > 0 ? h : 13;
    return measuredHeight_;
}

ListViewLayout ListViewControl::Layout() const {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    ListViewLayout::Measures m;
    m.textHeight = TextHeight();
    int cx = 0, cy = 0;
    // Only the small images count towards the layout. If their size can't be read, the measures
    // keep their defaults.
    if (smallImages_ && ::ImageList_GetIconSize(smallImages_, &cx, &cy)) {
        m.imageWidth = cx;
        m.imageHeight = cy;
    }
    // Either switch hides the headings: the list's own style, or HDS_HIDDEN set on the header
    // window by whoever obtained it through LVM_GETHEADER.
    bool hidden = (Style() & LVS_NOCOLUMNHEADER) ||
                  (header_ && (static_cast<DWORD>(::GetWindowLong(header_, GWL_STYLE)) & HDS_HIDDEN));
    m.header = hidden ? ListViewLayout::Header::Hidden : ListViewLayout::Header::Shown;
    m.checkBoxes = (exStyle_ & LVS_EX_CHECKBOXES) ? ListViewLayout::CheckBoxes::On : ListViewLayout::CheckBoxes::Off;
    m.contentWidth = ListViewPainter::ContentWidth(model_);
    // This offset may be out of date after columns shrink or the window grows. Callers therefore
    // read the offset in force back from the layout's ScrollX().
    m.scrollX = scrollX_;
    return ListViewLayout(client, m, model_.GetRowCount());
}

void ListViewControl::Changed() {
    ::InvalidateRect(hwnd_, nullptr, FALSE);
    // The node exists only after a WM_GETOBJECT, so lists that no accessibility client has asked
    // for skip this work. The tree is refreshed before the focus is looked at, since the focused
    // part is one of its rows.
    if (node_) {
        Accessibility::RefreshTree(node_.get());
        Accessibility::FocusMayHaveMoved();
    }
}

void ListViewControl::Paint() {
    PAINTSTRUCT ps{};
    CDC* dc = CDC::FromHandle(::BeginPaint(hwnd_, &ps));
    // BeginPaint must be matched by EndPaint even when there is no context to draw with.
    if (!dc) {
        ::EndPaint(hwnd_, &ps);
        return;
    }
    RECT client;
    ::GetClientRect(hwnd_, &client);
    ListViewLayout layout = Layout();
    // Rows or columns may have gone or the view grown since the last scroll.
    model_.ScrollTo(model_.GetTopIndex(), layout.VisibleRows());
    // Stored directly rather than through ScrollColumns, because that ends in Changed and would
    // invalidate the window again in the middle of its own paint.
    scrollX_ = layout.ScrollX();
    ListViewPainter::Visual v;
    v.style = Style();
    v.exStyle = exStyle_;
    v.smallImages = smallImages_;
    // Focus and enabled state are read at paint time, which is why Handle only has to ask for a
    // repaint when they change.
    v.focus = ::GetFocus() == hwnd_ ? ListViewPainter::Focus::With : ListViewPainter::Focus::Without;
    v.enabled = ::IsWindowEnabled(hwnd_) != FALSE;
    v.scrollHover = scrollHover_;
    v.scrollPressed = scrollPressed_;
    v.hScrollHover = hScrollHover_;
    v.hScrollPressed = hScrollPressed_;
    ListViewPainter::Paint(*dc, client, model_, layout, v, Font());
    ::EndPaint(hwnd_, &ps);
}

// --- input ---

void ListViewControl::ScrollRows(int delta) {
    int before = model_.GetTopIndex();
    model_.ScrollTo(before + delta, Layout().VisibleRows());
    // The model limits the position, so an arrow held at either end of the list causes no further
    // repaints.
    if (model_.GetTopIndex() != before) Changed();
}

void ListViewControl::ScrollColumns(int delta) {
    const ListViewLayout layout = Layout();
    // Starts from the layout's offset, not the stored one. With a limit of 200 and an offset of
    // 190, a step of 16 stops at 200.
    const int next = std::clamp(layout.ScrollX() + delta, 0, layout.MaxScrollX());
    // Compares with the stored value on purpose: if scrollX_ still says 300 when the limit is 200,
    // it is corrected even though the visible offset is the same.
    if (next == scrollX_) return;
    scrollX_ = next;
    Changed();
}

// Shared by mouse and keyboard, with MK_SHIFT and MK_CONTROL as the modifiers. Shift selects a
// range, Control toggles one row, and anything else selects a single row; a single-selection list
// takes the last path whatever the modifiers.
void ListViewControl::MoveFocusTo(int index, UINT flags) {
    int count = model_.GetRowCount();
    // Must come before the clamp, whose upper bound would be -1, below its lower one.
    if (count == 0) return;
    index = std::clamp(index, 0, count - 1);
    bool single = model_.GetSelectionMode() == ListViewModel::Selection::Single;
    if (!single && (flags & MK_SHIFT) && anchor_ >= 0) {
        // The range replaces the old selection and the anchor stays put: with the anchor at 2,
        // Shift to row 5 selects 2 to 5, and then Shift to row 1 selects 1 and 2.
        model_.SetSelected(-1, false);
        for (int i = std::min(anchor_, index); i <= std::max(anchor_, index); ++i) model_.SetSelected(i, true);
        model_.SetFocused(index);
    } else if (!single && (flags & MK_CONTROL)) {
        // Control with an arrow key comes here too, so it toggles the row it reaches. That row
        // becomes the anchor of a later Shift range.
        model_.SetSelected(index, !model_.GetRow(index)->selected);
        model_.SetFocused(index);
        anchor_ = index;
    } else {
        model_.SelectOnly(index);
        anchor_ = index;
    }
    model_.EnsureVisible(index, Layout().VisibleRows());
    Changed();
}

void ListViewControl::ToggleCheck(int index) {
    auto* row = model_.GetRow(index);
    // The mark is left alone while the boxes are not shown, so the user can't change something
    // invisible.
    if (!row || !(exStyle_ & LVS_EX_CHECKBOXES)) return;
    row->checked = !row->checked;
    Changed();
}

int ListViewControl::DividerAt(const ListViewLayout& layout, POINT p) const {
    // Asked at every cursor move over the list: kept from one call to the next, so that
    // asking allocates nothing.
    static std::vector<int> edges;
    // The vector is static and so shared by all lists; it must be emptied and refilled at each
    // call.
    edges.clear();
    // Adds up the widths to get the end of each column on screen: widths 100, 50 and 80 scrolled
    // by 20 from a header start of 0 give 80, 130 and 210.
    int x = layout.HeaderRect().left - layout.ScrollX();
    for (int c = 0; c < model_.GetColumnCount(); ++c) edges.push_back(x += std::max(0, model_.GetColumn(c)->width));
    return layout.DividerAt(p, edges);
}

// Tests the targets in a fixed order: header divider, vertical bar, horizontal bar, then rows. The
// first that matches takes the press, so a click on a bar can't also select a row.
void ListViewControl::OnButtonDown(UINT flags, POINT p) {
    ::SetFocus(hwnd_);
    ListViewLayout layout = Layout();
    if (int column = DividerAt(layout, p); column >= 0) {
        sizing_ = column;
        // Start position and width are kept so that each move is reckoned from the beginning of
        // the drag: 100 pixels pressed at 240 and moved to 265 gives 125.
        sizingFromX_ = p.x;
        sizingFromWidth_ = model_.GetColumn(column)->width;
        ::SetCapture(hwnd_);
        return;
    }
    if (layout.HasScrollBar()) {
        RECT barRect = layout.ScrollBarRect();
        ScrollBarGeometry bar(barRect, model_.GetRowCount(), layout.VisibleRows(), model_.GetTopIndex());
        using Part = ScrollBarGeometry::Part;
        Part part = bar.HitTest(p);
        // A press inside the bar that meets no part of it is still taken here, or it would go on
        // to the rows.
        if (part != Part::None || PtInRect(&barRect, p)) {
            scrollPressed_ = part;
            if (part == Part::Thumb) dragOffset_ = p.y - bar.Thumb().top;
            if (part == Part::UpArrow) ScrollRows(-1);
            if (part == Part::DownArrow) ScrollRows(1);
            if (part == Part::PageUp) ScrollRows(-layout.VisibleRows());
            if (part == Part::PageDown) ScrollRows(layout.VisibleRows());
            // Capture keeps the moves and the release coming when the cursor leaves the window.
            // The thumb follows the cursor, so it needs no repeat timer.
            if (part != Part::None) {
                ::SetCapture(hwnd_);
                if (part != Part::Thumb) ::SetTimer(hwnd_, kRepeatTimer, kRepeatMs * 4, nullptr);
            }
            Changed();
            return;
        }
    }
    if (layout.HasHorizontalScrollBar()) {
        const RECT barRect = layout.HorizontalScrollBarRect();
        // Built by the painter's own function, so the parts that respond are the parts that were
        // drawn.
        const ScrollBarGeometry bar = ListViewPainter::HorizontalBar(layout, model_);
        using Part = ScrollBarGeometry::Part;
        const Part part = bar.HitTest(p);
        if (part != Part::None || PtInRect(&barRect, p)) {
            hScrollPressed_ = part;
            // A page is measured in pixels here, unlike the vertical bar, where it is a number of
            // rows. UpArrow and DownArrow stand for the start and end of the bar.
            const int page = RectWidth(layout.RowsRect());
            if (part == Part::Thumb) dragOffset_ = p.x - bar.Thumb().left;
            if (part == Part::UpArrow) ScrollColumns(-kColumnStep);
            if (part == Part::DownArrow) ScrollColumns(kColumnStep);
            if (part == Part::PageUp) ScrollColumns(-page);
            if (part == Part::PageDown) ScrollColumns(page);
            if (part != Part::None) {
                ::SetCapture(hwnd_);
                if (part != Part::Thumb) ::SetTimer(hwnd_, kRepeatTimer, kRepeatMs * 4, nullptr);
            }
            Changed();
            return;
        }
    }
    auto hit = layout.HitTest(p, model_.GetTopIndex(), model_.GetRowCount());
    if (hit.row < 0) {
        // A click below the rows clears the selection, as desktop lists do.
        if (!(flags & (MK_SHIFT | MK_CONTROL))) model_.SetSelected(-1, false);
        Changed();
        return;
    }
    // A click on the box moves the focus but leaves the selection and the Shift anchor as they
    // were.
    if (hit.part == ListViewLayout::Part::CheckBox && (exStyle_ & LVS_EX_CHECKBOXES)) {
        model_.SetFocused(hit.row);
        ToggleCheck(hit.row);
        return;
    }
    MoveFocusTo(hit.row, flags);
}

void ListViewControl::OnKey(UINT key) {
    int focus = model_.GetFocused();
    // One row of the old page stays in view: with 10 visible rows the step is 9. The minimum of 1
    // keeps the page keys working in a very low list.
    int page = std::max(1, Layout().VisibleRows() - 1);
    UINT flags = 0;
    // GetKeyState sets the high bit while a key is down, which makes the result negative. The
    // flags take the form mouse messages use, so MoveFocusTo serves both.
    if (::GetKeyState(VK_SHIFT) < 0) flags |= MK_SHIFT;
    if (::GetKeyState(VK_CONTROL) < 0) flags |= MK_CONTROL;
    switch (key) {
    // With no focused row, the up, down and page keys land on the first row. Stepping past either
    // end is left to the clamp in MoveFocusTo.
    case VK_UP: MoveFocusTo(focus < 0 ? 0 : focus - 1, flags); break;
    case VK_DOWN: MoveFocusTo(focus < 0 ? 0 : focus + 1, flags); break;
    case VK_PRIOR: MoveFocusTo(focus < 0 ? 0 : focus - page, flags); break;
    case VK_NEXT: MoveFocusTo(focus < 0 ? 0 : focus + page, flags); break;
    case VK_HOME: MoveFocusTo(0, flags); break;
    // An empty list passes -1, which is harmless because MoveFocusTo returns before using the
    // index.
    case VK_END: MoveFocusTo(model_.GetRowCount() - 1, flags); break;
    case VK_LEFT:
    case VK_RIGHT:
        // Columns wider than the list scroll the way the key points on the screen: towards
        // their end with Right, or with Left in a mirrored list.
        ScrollColumns((key == VK_RIGHT) != StandardControls::IsRightToLeft(hwnd_) ? kColumnStep : -kColumnStep);
        break;
    case VK_SPACE:
        if (focus >= 0) {
            // Space toggles the focused row and every other selected row with it.
            bool target = !model_.GetRow(focus)->checked;
            // The rows all receive one value taken from the focused row instead of each being
            // flipped: if that row is ticked and the others are not, all end up unticked.
            if (exStyle_ & LVS_EX_CHECKBOXES) {
                for (int i = 0; i < model_.GetRowCount(); ++i)
                    if (i == focus || model_.GetRow(i)->selected) model_.GetRow(i)->checked = target;
                Changed();
            }
        }
        break;
    default: break;
    }
}

void ListViewControl::EnsureReady() {
    auto mode = (Style() & LVS_SINGLESEL) ? ListViewModel::Selection::Single : ListViewModel::Selection::Multiple;
    if (model_.GetSelectionMode() != mode) model_.SetSelectionMode(mode);
}

LRESULT ListViewControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    // The style may change at any time (LVS_SINGLESEL); the model follows it.
    if (message != WM_NCCREATE) EnsureReady();
    // A separate flag is needed because 0 is a valid answer to many list messages, so the result
    // alone can't tell whether one was handled.
    bool handled = false;
    LRESULT r = OnListMessage(message, wParam, lParam, &handled);
    if (handled) return r;
    switch (message) {
    case WM_CREATE:
        // The header carries the header styles (HDS_HIDDEN); the list draws the headings,
        // so the header window itself never shows.
        header_ = ::CreateWindowEx(0, kHeaderClassName, "", WS_CHILD, 0, 0, 0, 0, hwnd_, nullptr, nullptr, nullptr);
        return 0;
    case WM_PAINT: Paint(); return 0;
    // Claims the erasing as done, since Paint draws the list; a separate erase would flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_SIZE: Changed(); break;
    case WM_GETOBJECT:
        // Requests for other objects of the window get the default answer.
        if (lParam != OBJID_CLIENT) break;
        // Made once and owned by the control, so the pointer returned stays the same for later
        // requests.
        if (!node_) node_ = std::make_unique<ListViewAccessible>(hwnd_, *this);
        return reinterpret_cast<LRESULT>(node_.get());
    // Without this, a dialog would use the arrow keys to move between its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        // The keyboard focus lands on a row, as desktop lists do: the first one shown when
        // none has had it, so that the focus cue (and a reader) shows where it is.
        if (model_.GetFocused() < 0 && model_.GetRowCount() > 0) model_.SetFocused(model_.GetTopIndex());
        Changed();
        break;
    case WM_KILLFOCUS: Changed(); break;
    case WM_ENABLE: Changed(); break;
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        // lParam says whether to redraw at once. The font handle is only stored and still belongs
        // to the sender.
        if (lParam) Changed();
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    case WM_LBUTTONDOWN:
    // Since the class has CS_DBLCLKS, the second of two quick presses arrives under this message.
    // Treated as a plain press, it still toggles a box or scrolls one more step.
    case WM_LBUTTONDBLCLK:
        OnButtonDown(static_cast<UINT>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_RBUTTONDOWN: ::SetFocus(hwnd_); return 0;
    case WM_SETCURSOR:
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT) {
            // WM_SETCURSOR carries no position, so the cursor is asked for and converted to client
            // coordinates.
            POINT p{};
            ::GetCursorPos(&p);
            ::ScreenToClient(hwnd_, &p);
            if (sizing_ >= 0 || DividerAt(Layout(), p) >= 0) {
                ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
                return TRUE;
            }
        }
        break;
    case WM_MOUSEMOVE: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (sizing_ >= 0) {
            SetColumnWidth(sizing_, sizingFromWidth_ + p.x - sizingFromX_);
            return 0;
        }
        ListViewLayout layout = Layout();
        ScrollBarGeometry bar(layout.ScrollBarRect(), model_.GetRowCount(), layout.VisibleRows(), model_.GetTopIndex());
        if (scrollPressed_ == ScrollBarGeometry::Part::Thumb) {
            int before = model_.GetTopIndex();
            // Subtracting the grip offset keeps the thumb from jumping: a thumb at 40 pressed at
            // 46 has an offset of 6, so the cursor at 70 asks for a thumb top of 64.
            model_.ScrollTo(bar.PositionForThumbTop(p.y - dragOffset_), layout.VisibleRows());
            if (before != model_.GetTopIndex()) Changed();
            return 0;
        }
        const ScrollBarGeometry hBar = ListViewPainter::HorizontalBar(layout, model_);
        if (hScrollPressed_ == ScrollBarGeometry::Part::Thumb) {
            // The bar gives an absolute offset while ScrollColumns takes a difference, hence the
            // subtraction.
            ScrollColumns(hBar.PositionForThumbTop(p.x - dragOffset_) - layout.ScrollX());
            return 0;
        }
        auto hover = layout.HasScrollBar() ? bar.HitTest(p) : ScrollBarGeometry::Part::None;
        auto hHover = layout.HasHorizontalScrollBar() ? hBar.HitTest(p) : ScrollBarGeometry::Part::None;
        // Repaints only when the cursor enters or leaves a part, not at each move.
        if (hover != scrollHover_ || hHover != hScrollHover_) {
            scrollHover_ = hover;
            hScrollHover_ = hHover;
            Changed();
        }
        return 0;
    }
    case WM_LBUTTONUP:
        // Only releases the capture; this brings WM_CAPTURECHANGED, where the state is cleared.
        if (scrollPressed_ != ScrollBarGeometry::Part::None || hScrollPressed_ != ScrollBarGeometry::Part::None ||
            sizing_ >= 0)
            ::ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        // The one place where a drag or held part ends, so it also covers capture lost to another
        // window without a button release.
        sizing_ = -1;
        if (scrollPressed_ != ScrollBarGeometry::Part::None || hScrollPressed_ != ScrollBarGeometry::Part::None) {
            scrollPressed_ = ScrollBarGeometry::Part::None;
            hScrollPressed_ = ScrollBarGeometry::Part::None;
            ::KillTimer(hwnd_, kRepeatTimer);
            Changed();
        }
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer) {
            // Holding an arrow or the track keeps scrolling.
            using Part = ScrollBarGeometry::Part;
            int page = Layout().VisibleRows();
            const int width = RectWidth(Layout().RowsRect());
            if (scrollPressed_ == Part::UpArrow) ScrollRows(-1);
            else if (scrollPressed_ == Part::DownArrow) ScrollRows(1);
            else if (scrollPressed_ == Part::PageUp) ScrollRows(-page);
            else if (scrollPressed_ == Part::PageDown) ScrollRows(page);
            else if (hScrollPressed_ == Part::UpArrow) ScrollColumns(-kColumnStep);
            else if (hScrollPressed_ == Part::DownArrow) ScrollColumns(kColumnStep);
            else if (hScrollPressed_ == Part::PageUp) ScrollColumns(-width);
            else if (hScrollPressed_ == Part::PageDown) ScrollColumns(width);
            else ::KillTimer(hwnd_, kRepeatTimer);
            // Setting a timer with the same id replaces the old one, so the first long wait of 320
            // ms gives way to 80 ms from here on.
            if (scrollPressed_ != Part::None || hScrollPressed_ != Part::None)
                ::SetTimer(hwnd_, kRepeatTimer, kRepeatMs, nullptr);
            return 0;
        }
        break;
    case WM_MOUSEWHEEL: {
        // The high word is signed: turning the wheel towards the user gives a negative value,
        // which the cast must preserve.
        int delta = static_cast<short>(HIWORD(wParam));
        // One notch of 120 moves up 3 rows and -240 moves down 6. Multiplying before dividing lets
        // a finer step of 40 still move one row.
        ScrollRows(-delta * kWheelRows / 120);
        return 0;
    }
    case WM_KEYDOWN: OnKey(static_cast<UINT>(wParam)); return 0;
    default: break;
    }
    return ::DefWindowProc(hwnd_, message, wParam, lParam);
}

LRESULT ListViewControl::OnListMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
    *handled = true;
    // The cast turns a wParam of -1 back into a negative index, which LVM_SETITEMSTATE uses for
    // every row and LVM_GETNEXTITEM for a search from the top.
    int index = static_cast<int>(wParam);
    switch (message) {
    case LVM_GETITEMCOUNT: return GetItemCount();
    case LVM_INSERTITEM: return InsertItem(reinterpret_cast<const LVITEM*>(lParam));
    case LVM_SETITEM: return SetItem(reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEM: return GetItem(reinterpret_cast<LVITEM*>(lParam));
    case LVM_DELETEITEM: return DeleteItem(index);
    case LVM_DELETEALLITEMS: return DeleteAllItems();
    case LVM_GETNEXTITEM: return GetNextItem(index, static_cast<int>(LOWORD(static_cast<std::uintptr_t>(lParam))));
    case LVM_INSERTCOLUMN: return InsertColumn(index, reinterpret_cast<const LVCOLUMN*>(lParam));
    // The width is the signed low word, so a negative one survives the cast and becomes 0 in
    // SetColumnWidth.
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(index, static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))));
    case LVM_SETITEMSTATE: {
        auto* item = reinterpret_cast<const LVITEM*>(lParam);
        return item ? SetItemState(index, item->state, item->stateMask) : FALSE;
    }
    case LVM_GETITEMSTATE: return GetItemState(index, static_cast<UINT>(lParam));
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        // A zero mask changes every bit.
        DWORD mask = static_cast<DWORD>(wParam);
        DWORD bits = static_cast<DWORD>(lParam);
        // Bits outside the mask keep their value: with a style of binary 0101, a mask of 0110 and
        // bits of 0010, the result is 0011.
        DWORD next = mask ? (exStyle_ & ~mask) | (bits & mask) : bits;
        return SetExtendedStyle(next);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return exStyle_;
    case LVM_ENSUREVISIBLE: return EnsureVisible(index, static_cast<BOOL>(lParam));
    case LVM_GETTOPINDEX: return GetTopIndex();
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(header_);
    case LVM_SETIMAGELIST:
        return reinterpret_cast<LRESULT>(SetImageList(reinterpret_cast<HIMAGELIST>(lParam), static_cast<int>(wParam)));
    case LVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(GetImageList(static_cast<int>(wParam)));
    case LVM_GETCOLUMNWIDTH: return GetColumnWidth(index);
    case LVM_GETCOUNTPERPAGE: return GetCountPerPage();
    case LVM_GETSELECTEDCOUNT: return GetSelectedCount();
    case LVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        return r ? GetItemRect(index, r, static_cast<UINT>(r->left)) : FALSE;
    }
    case LVM_GETITEMTEXT: {
        auto* item = reinterpret_cast<LVITEM*>(lParam);
        // The row comes from wParam and the record supplies only the column and the buffer; its
        // iItem is not read.
        return item ? GetItemText(index, item->iSubItem, item->pszText, item->cchTextMax) : 0;
    }
    case LVM_SETITEMTEXT: {
        auto* item = reinterpret_cast<const LVITEM*>(lParam);
        return item ? SetItemText(index, item->iSubItem, item->pszText) : FALSE;
    }
    default: break;
    }
    *handled = false;
    // Reached only for messages not listed above; Handle then goes on with its own cases.
    return 0;
}
