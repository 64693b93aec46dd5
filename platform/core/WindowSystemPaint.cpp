// Invalidation, paint requests, visible areas and the default frame.

#include "platform/core/WindowSystem.h"

#include "platform/core/CWnd.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/CFont.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/ThemePalette.h"

#include <algorithm>

namespace {

// `rects` minus `cut`, as a list of non-overlapping rectangles; `scratch` is working room.
void Subtract(std::vector<RECT>& rects, const RECT& cut, std::vector<RECT>& scratch) {
    // An empty cut removes nothing, so the list stays as it is.
    if (IsRectEmpty(&cut))
        return;
    // Most cuts miss every rectangle (a child beside the painted area): nothing to rebuild.
    RECT common;
    if (std::none_of(rects.begin(), rects.end(), [&](const RECT& r) { return IntersectRect(&common, &r, &cut); }))
        return;
    // Clearing keeps the capacity, so repeated cuts seldom allocate.
    scratch.clear();
    for (const RECT& r : rects) {
        RECT common;
        if (!IntersectRect(&common, &r, &cut)) {
            scratch.push_back(r);
            continue;
        }
        // The bands above and below take the full width, and the side pieces only the height of
        // the overlap, so no two pieces share a pixel. Cutting {3,3,6,6} out of {0,0,10,10} leaves
        // {0,0,10,3}, {0,6,10,10}, {0,3,3,6} and {6,3,10,6}: 30 + 40 + 9 + 12 = 91 pixels, which
        // is 100 less the 9 cut away.
        if (r.top < common.top)
            scratch.push_back(RECT{r.left, r.top, r.right, common.top});
        if (common.bottom < r.bottom)
            scratch.push_back(RECT{r.left, common.bottom, r.right, r.bottom});
        if (r.left < common.left)
            scratch.push_back(RECT{r.left, common.top, common.left, common.bottom});
        if (common.right < r.right)
            scratch.push_back(RECT{common.right, common.top, r.right, common.bottom});
    }
    rects.swap(scratch);
}

// UnionRect ignores an empty operand, so the zero box is a neutral start and an empty list gives
// an empty box.
RECT Bounds(const std::vector<RECT>& rects) {
    RECT box{};
    for (const RECT& r : rects)
        UnionRect(&box, &box, &r);
    return box;
}

// Keeps the parts of `rects` inside `keep`, in place.
void Intersect(std::vector<RECT>& rects, const RECT& keep) {
    // The write index never passes the element being read, and the result is built in a local
    // first, so no unread rectangle is overwritten.
    std::size_t n = 0;
    for (const RECT& r : rects) {
        RECT common;
        if (IntersectRect(&common, &r, &keep))
            rects[n++] = common;
    }
    rects.resize(n);
}

} // namespace

void WindowSystem::Invalidate(HWND hwnd, const RECT* clientRect, bool erase) {
    WindowRecord* r = Find(hwnd);
    if (!r)
        return;
    const RECT client = ClientRect(*r);
    RECT area = client;
    if (clientRect && !IntersectRect(&area, clientRect, &client))
        return;
    if (IsRectEmpty(&area))
        return;
    if (r->hasUpdate)
        UnionRect(&r->update, &r->update, &area);
    else
        r->update = area;
    r->hasUpdate = true;
    r->erase = r->erase || erase;
    r->paintDeferred = false;
    PaintMayBePending();
    // A parent that does not clip its children paints over them, so they are drawn again too.
    if (!(r->style & WS_CLIPCHILDREN))
        InvalidateCoveredChildren(hwnd, area, erase);
}

void WindowSystem::InvalidateCoveredChildren(HWND hwnd, const RECT& area, bool erase) {
    const WindowRecord* r = Find(hwnd);
    if (!r)
        return;
    const ZOrderList children = r->children;
    for (HWND c : children) {
        const WindowRecord* cr = Find(c);
        if (!cr || !(cr->style & WS_VISIBLE))
            continue;
        RECT inChild;
        if (!IntersectRect(&inChild, &area, &cr->rect))
            continue;
        if (IsMirrored(*r) == IsMirrored(*cr)) {
            // The same direction: the two client areas differ by an offset.
            const RECT in = NonClientInsets(*cr);
            OffsetRect(&inChild, -cr->rect.left - in.left, -cr->rect.top - in.top);
        } else {
            inChild = ScreenToClient(*cr, ClientToScreen(*r, inChild));
        }
        const bool clips = (cr->style & WS_CLIPCHILDREN) != 0;
        Invalidate(c, &inChild, erase);
        if (WindowRecord* again = Find(c))
            again->frameDirty = true;
        // A child that clips its own children spares them, but the paint above did not.
        if (clips)
            InvalidateCoveredChildren(c, inChild, erase);
    }
}

void WindowSystem::InvalidateFrame(HWND hwnd) {
    if (WindowRecord* r = Find(hwnd)) {
        r->frameDirty = true;
        r->paintDeferred = false;
        PaintMayBePending();
    }
}

void WindowSystem::InvalidateTree(HWND hwnd, bool erase) {
    WindowRecord* r = Find(hwnd);
    if (!r)
        return;
    r->frameDirty = true;
    PaintMayBePending();
    Invalidate(hwnd, nullptr, erase);
    const ZOrderList children = r->children;
    for (HWND c : children)
        if (const WindowRecord* cr = Find(c); cr && (cr->style & WS_VISIBLE))
            InvalidateTree(c, erase);
}

void WindowSystem::ParentExpose(const WindowRecord& r, const RECT& rectInParent) {
    WindowRecord* p = Find(r.parent);
    if (!p)
        return;
    // What lay under the window shows again: the parent and the siblings below it repaint there.
    Invalidate(p->handle, &rectInParent, true);
    // Children are listed topmost first, so the siblings after this window's own entry are the
    // ones it could have covered.
    bool below = false;
    for (HWND s : p->children) {
        if (s == r.handle) {
            below = true;
            continue;
        }
        if (!below)
            continue;
        const WindowRecord* sr = Find(s);
        if (!sr || !(sr->style & WS_VISIBLE))
            continue;
        RECT common;
        // The overlap only decides whether a sibling is affected; the sibling is then repainted
        // whole, with its frame and children.
        if (IntersectRect(&common, &rectInParent, &sr->rect))
            InvalidateTree(s, true);
    }
}

void WindowSystem::Validate(HWND hwnd, const RECT* clientRect) {
    WindowRecord* r = Find(hwnd);
    if (!r)
        return;
    // Null drops the entire client update together with its erase request. A dirty frame stays
    // dirty.
    if (!clientRect) {
        r->hasUpdate = false;
        r->erase = false;
        r->update = RECT{};
        return;
    }
    // The update area is one rectangle; validating a part that covers it clears it.
    RECT common;
    // With an update of {0,0,100,100}, validating {0,0,200,200} clears it, while validating
    // {0,0,100,50} changes nothing, since the rest could not be told apart from the part already
    // valid.
    if (r->hasUpdate && IntersectRect(&common, &r->update, clientRect) && EqualRect(&common, &r->update)) {
        r->hasUpdate = false;
        r->erase = false;
        r->update = RECT{};
    }
}

// Parents before children; hidden windows and everything inside them are skipped. Runs at
// every turn of the message loop, so it walks the tree in place without allocating. Each
// window remembers how far among its children the last search found nothing to paint, and
// the next one goes on from there while no window can have come to need a paint since:
// painting many children one after another looks at each of them once, not once a paint.
HWND WindowSystem::FirstToPaintWithin(HWND hwnd) const {
    const WindowRecord* r = Find(hwnd);
    if (!r || !(r->style & WS_VISIBLE))
        return nullptr;
    if ((r->hasUpdate || r->frameDirty) && !r->paintDeferred)
        return hwnd;
    const std::vector<HWND>& shown = ShownChildren(*r);
    std::size_t i = r->paintScanEpoch == paintEpoch_ ? r->paintScanFrom : 0;
    HWND found = nullptr;
    for (; i < shown.size() && !found; ++i)
        found = FirstToPaintWithin(shown[i]);
    r->paintScanFrom = found ? i - 1 : i;
    r->paintScanEpoch = paintEpoch_;
    return found;
}

// Tries the top-level windows in list order; null means that no window is waiting to be painted.
HWND WindowSystem::NextWindowToPaint() const {
    for (HWND t : topLevels_)
        if (HWND found = FirstToPaintWithin(t))
            return found;
    return nullptr;
}

// Sets aside a window that still has an update after its WM_PAINT. Otherwise NextWindowToPaint
// would return the same window each time and the ones after it would never get a turn.
void WindowSystem::DeferPaint(HWND hwnd) {
    if (WindowRecord* r = Find(hwnd)) {
        r->paintDeferred = true;
        deferredPaints_.push_back(hwnd);
    }
}

void WindowSystem::ClearDeferredPaints() {
    for (HWND h : deferredPaints_)
        if (WindowRecord* r = Find(h))
            r->paintDeferred = false;
    if (!deferredPaints_.empty())
        PaintMayBePending();
    deferredPaints_.clear();
}

LONG WindowSystem::MirrorWidth(const WindowRecord& r, bool wholeWindow) const {
    if (!IsMirrored(r))
        return 0;
    return wholeWindow ? RectWidth(r.rect) : ClientRect(r).right;
}

// A window tree draws on one surface, that of its root. With the root at screen (100,50) and a
// client origin at (130,90), the offset is (30,40). The root must exist; BeginPaint and GetDC
// check that before they call this.
POINT WindowSystem::SurfaceOffset(const WindowRecord& r, bool wholeWindow) const {
    const WindowRecord* root = Find(RootOf(r.handle));
    const POINT origin = wholeWindow ? POINT{WindowRectOnScreen(r).left, WindowRectOnScreen(r).top}
                                     : ClientOriginOnScreen(r);
    return POINT{origin.x - root->rect.left, origin.y - root->rect.top};
}

void WindowSystem::VisibleSurfaceRects(const WindowRecord& r, bool wholeWindow, const RECT* area,
                                       std::vector<RECT>& rects) const {
    rects.clear();
    if (!IsVisible(r.handle))
        return;
    const POINT origin = ClientOriginOnScreen(r);
    RECT base = wholeWindow ? WindowRectOnScreen(r)
                            : RECT{origin.x, origin.y, origin.x + ClientRect(r).right,
                                   origin.y + ClientRect(r).bottom};
    if (area) {
        RECT a = *area;
        if (IsMirrored(r)) {
            const LONG w = ClientRect(r).right;
            a = RECT{w - area->right, area->top, w - area->left, area->bottom};
        }
        OffsetRect(&a, origin.x, origin.y);
        if (!IntersectRect(&base, &base, &a))
            return;
    }
    rects.push_back(base);
    // Clipped to every ancestor's client area, and by siblings above where asked.
    for (const WindowRecord* n = &r; n;) {
        const WindowRecord* p = Find(n->parent);
        if (!p)
            break;
        const POINT po = ClientOriginOnScreen(*p);
        const RECT pc = ClientRect(*p);
        Intersect(rects, RECT{po.x, po.y, po.x + pc.right, po.y + pc.bottom});
        if (n->style & WS_CLIPSIBLINGS) {
            for (HWND s : ShownChildren(*p)) {
                if (s == n->handle)
                    break;
                if (const WindowRecord* sr = Find(s))
                    Subtract(rects, WindowRectOnScreen(*sr), rectScratch_);
            }
        }
        n = p;
    }
    if (r.style & WS_CLIPCHILDREN)
        for (HWND c : ShownChildren(r))
            if (const WindowRecord* cr = Find(c))
                Subtract(rects, WindowRectOnScreen(*cr), rectScratch_);
    const WindowRecord* root = Find(RootOf(r.handle));
    for (RECT& x : rects)
        OffsetRect(&x, -root->rect.left, -root->rect.top);
}

std::vector<WindowSystem::HandedOutDC>::iterator WindowSystem::FindHandedOut(HDC hdc) {
    return std::find_if(dcs_.begin(), dcs_.end(), [hdc](const HandedOutDC& h) { return h.hdc == hdc; });
}

// Keeps one entry per handle. A caller's DC attached a second time replaces its old entry, so
// ReleaseDC finds the current root and reach.
void WindowSystem::RecordHandedOut(const HandedOutDC& handed) {
    if (const auto it = FindHandedOut(handed.hdc); it != dcs_.end())
        *it = handed;
    else
        dcs_.push_back(handed);
}

void WindowSystem::TrimWorkingLists() {
    // Kept for the usual few rectangles; the room a window with very many children needed
    // once is given back.
    constexpr std::size_t kKeptRoom = 256;
    // Swapping with an empty vector frees the memory, which clear() would keep. The contents go
    // too, so AttachHandedOut calls this only after it has finished with the visible rectangles.
    for (std::vector<RECT>* list : {&visibleRects_, &rectScratch_})
        if (list->capacity() > kKeptRoom)
            std::vector<RECT>().swap(*list);
}

// Prefers the caller's DC, then a spare one, then a new one. In the last two cases the raw pointer
// is owned by the system and ReleaseDC must take it back.
CDC* WindowSystem::HandOutDC(CDC* into) {
    if (into)
        return into;
    if (spareDCs_.empty())
        return new CDC();
    CDC* dc = spareDCs_.back().release();
    spareDCs_.pop_back();
    return dc;
}

HDC WindowSystem::AttachHandedOut(WindowRecord& root, POINT offset, LONG mirrorWidth, CDC* into) {
    CDC* dc = HandOutDC(into);
    dc->AttachToSurface(root.surface.get(), offset, visibleRects_);
    if (mirrorWidth > 0) {
        dc->SetLayoutWidth(mirrorWidth);
        dc->SetLayout(LAYOUT_RTL);
    }
    const RECT reach = Bounds(visibleRects_);
    TrimWorkingLists();
    MarkChanged(root, &reach);
    const HDC hdc = dc->GetSafeHdc();
    RecordHandedOut(HandedOutDC{hdc, dc, into == nullptr, root.handle, reach});
    return hdc;
}

HDC WindowSystem::BeginPaint(HWND hwnd, PAINTSTRUCT* ps, CDC* into) {
    WindowRecord* r = Find(hwnd);
    if (!r || !ps)
        return nullptr;
    if (r->frameDirty) {
        r->frameDirty = false;
        Send(hwnd, WM_NCPAINT, 1, 0);
        if (!(r = Find(hwnd)))
            return nullptr;
    }
    const RECT update = r->hasUpdate ? r->update : RECT{};
    const bool erase = r->hasUpdate && r->erase;
    r->hasUpdate = false;
    r->erase = false;
    r->update = RECT{};
    WindowRecord* root = Find(RootOf(hwnd));
    if (!root || !root->surface)
        return nullptr;
    if (IsRectEmpty(&update))
        visibleRects_.clear();
    else
        VisibleSurfaceRects(*r, false, &update, visibleRects_);
    const HDC hdc = AttachHandedOut(*root, SurfaceOffset(*r, false), MirrorWidth(*r, false), into);
    ps->hdc = hdc;
    ps->rcPaint = update;
    ps->fErase = FALSE;
    if (erase)
        ps->fErase = Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

// Only the DC has to be given back, since BeginPaint has already cleared the update.
bool WindowSystem::EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps)
        return false;
    ReleaseDC(hwnd, ps->hdc);
    return true;
}

HDC WindowSystem::GetDC(HWND hwnd, bool wholeWindow, CDC* into) {
    WindowRecord* r = Find(hwnd);
    if (!r)
        return nullptr;
    WindowRecord* root = Find(RootOf(hwnd));
    if (!root || !root->surface)
        return nullptr;
    VisibleSurfaceRects(*r, wholeWindow, nullptr, visibleRects_);
    return AttachHandedOut(*root, SurfaceOffset(*r, wholeWindow), MirrorWidth(*r, wholeWindow), into);
}

// An unknown or already released handle returns 0 and changes nothing.
int WindowSystem::ReleaseDC(HWND, HDC hdc) {
    const auto it = FindHandedOut(hdc);
    if (it == dcs_.end())
        return 0;
    // Copied first, because erasing the entry invalidates the iterator.
    const HandedOutDC handed = *it;
    dcs_.erase(it);
    if (WindowRecord* root = Find(handed.root))
        MarkChanged(*root, &handed.reach);
    handed.dc->Detach();
    // A few released DCs of our own are kept, state and lists' room with them, for the next
    // paints: the one place device contexts are kept for reuse.
    constexpr std::size_t kSpareDCs = 4;
    // Only DCs made here go to the spare list or are deleted; one passed in by the caller is
    // detached and stays the caller's.
    if (handed.owned && spareDCs_.size() < kSpareDCs)
        spareDCs_.emplace_back(handed.dc);
    else if (handed.owned)
        delete handed.dc;
    return 1;
}

void WindowSystem::PaintNow(HWND hwnd) {
    WindowRecord* r = Find(hwnd);
    if (!r || !IsVisible(hwnd))
        return;
    // BeginPaint sends the frame message itself, so WM_NCPAINT is sent directly only when there is
    // no client update.
    if (r->hasUpdate) {
        Send(hwnd, WM_PAINT, 0, 0);
        if ((r = Find(hwnd)) && r->hasUpdate)
            DeferPaint(hwnd);
    } else if (r->frameDirty) {
        r->frameDirty = false;
        Send(hwnd, WM_NCPAINT, 1, 0);
    }
}

void WindowSystem::PresentPending() {
    for (HWND t : topLevels_) {
        WindowRecord* r = Find(t);
        if (!r || !r->presentPending || !r->surface)
            continue;
        // The flush completes cairo's pending drawing before the backend reads the surface.
        r->presentPending = false;
        cairo_surface_flush(r->surface.get());
        if (r->presentWhole)
            GetBackend().Present(t, r->surface.get());
        else
            GetBackend().PresentChanged(t, r->surface.get(), r->presentArea);
        r->presentWhole = false;
        r->presentArea = RECT{};
    }
}

// Null means the entire surface. Once that is set, smaller areas add nothing until PresentPending
// resets it.
void WindowSystem::MarkChanged(WindowRecord& root, const RECT* area) {
    if (!area)
        root.presentWhole = true;
    else if (!root.presentWhole)
        UnionRect(&root.presentArea, &root.presentArea, area);
    root.presentPending = true;
}

void WindowSystem::DrawDefaultFrame(HWND hwnd) {
    WindowRecord* r = Find(hwnd);
    if (!r)
        return;
    const RECT in = NonClientInsets(*r);
    if (in.left == 0 && in.top == 0 && in.right == 0 && in.bottom == 0)
        return;
    CDC dc;
    if (!GetDC(hwnd, true, &dc))
        return;
    // Drawn in device terms: a mirrored window has its caption text at the right and its
    // close box at the left, the text still reading as it is written.
    const bool mirrored = IsMirrored(*r);
    dc.SetLayout(LAYOUT_LTR);
    const int w = RectWidth(r->rect), h = RectHeight(r->rect);
    const bool active = RootOf(hwnd) == active_;
    const ThemePalette& theme = ThemePalette::Current();
    const COLORREF edge = theme.windowEdge;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Frame: an outer line, then the face colour up to the client area.
    dc.FillSolidRect(0, 0, w, h, face);
    dc.Draw3dRect(0, 0, w, h, edge, edge);
    if ((r->style & WS_CAPTION) == WS_CAPTION) {
        const int border = in.left;
        const int captionTop = border, captionBottom = in.top;
        const COLORREF bar = active ? theme.captionActive : theme.captionInactive;
        dc.FillSolidRect(border, captionTop, w - 2 * border, captionBottom - captionTop, bar);
        CFont* font = CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
        CFont* old = font ? dc.SelectObject(font) : nullptr;
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(theme.captionText);
        RECT text{border + 6, captionTop, w - border - 24, captionBottom};
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
        if (mirrored) {
            text = RECT{border + 24, captionTop, w - border - 6, captionBottom};
            format |= DT_RIGHT | DT_RTLREADING;
        }
        dc.DrawText(r->text.c_str(), -1, &text, format);
        if (r->style & WS_SYSMENU) {
            // The close box: a cross in a square at the end of the caption.
            const int size = captionBottom - captionTop - 6;
            const int right = mirrored ? border + 4 + size : w - border - 4, top = captionTop + 3;
            CPen pen(PS_SOLID, 1, theme.captionText);
            CPen* oldPen = dc.SelectObject(&pen);
            for (int i = 0; i < 2; ++i) {
                dc.MoveTo(right - size + 3 + i, top + 3);
                dc.LineTo(right - 3 + i, top + size - 3);
                dc.MoveTo(right - 4 + i, top + 3);
                dc.LineTo(right - size + 2 + i, top + size - 3);
            }
            dc.SelectObject(oldPen);
        }
        if (old)
            dc.SelectObject(old);
    }
    ReleaseDC(hwnd, dc.GetSafeHdc());
}
