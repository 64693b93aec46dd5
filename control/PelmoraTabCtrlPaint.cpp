// The paint sequence: every element is drawn by the current Draw implementation into
// an off-screen buffer, in a fixed order with a fixed font and clip for each call,
// and the buffer reaches the window in one copy, so nothing is ever seen half-drawn.
// The buffer is kept between paints, so a paint draws only the elements that reach into
// its update area (and none pushed out of the client area): the rest of the buffer
// still holds them as they were.

#include "control/PelmoraTabCtrl.h"

#include "control/PelmoraTabCtrlPrivate.h"

#include "platform/gfx/CRgn.h"

#include <algorithm>

namespace {

// Begins and ends a paint request without drawing: the window counts as painted.
void ValidateByEmptyPaint(CWnd& wnd) {
    PAINTSTRUCT ps{};
    wnd.BeginPaint(&ps);
    wnd.EndPaint(&ps);
}

// Whether `r` reaches into `area`.
bool Reaches(const RECT& r, const RECT& area) {
    RECT common;
    return IntersectRect(&common, &r, &area) != FALSE;
}

// Selects `font` when it holds one; an empty font leaves the surface's font in place.
CFont* SelectFontIfAny(CDC& dc, CFont& font) {
    if (!font.GetSafeHandle()) return nullptr;
    return dc.SelectObject(&font);
}

// Over the elements, clipped as the element was painted and to the area this paint
// renews (the dots invert, so they must land on freshly painted pixels only): the
// style's own cue when it offers one, else a dotted rectangle one pixel inside.
void PaintFocusCue(PelmoraTabCtrl& ctrl, PelmoraTabCtrl::Private& p, CDC& dc, const RECT& renewed) {
    const PelmoraTabCtrl::HitResult e = p.FocusElement();
    if (!e) return;
    const RECT rect = p.ElementRect(e);
    const PelmoraTabCtrl::Item* item = e.GetItem();
    RECT area{};
    const bool inBar = item && item->inButtonBar && !p.collapsed;
    if (!::IntersectRect(&area, inBar ? &p.buttonBarRect : &rect, &renewed)) return;
    CRgn& clip = p.PaintClip();
    clip.SetRectRgn(&area);
    dc.SelectClipRgn(&clip, RGN_COPY);
    if (auto* cue = dynamic_cast<PelmoraTabCtrl::FocusCue*>(p.draw)) {
        cue->DrawFocusCue(&ctrl, &dc, e, &rect);
    } else {
        RECT inside = rect;
        ::InflateRect(&inside, -1, -1);
        dc.DrawFocusRect(&inside);
    }
    dc.SelectClipRgn(nullptr, RGN_COPY);
}

} // namespace

void PelmoraTabCtrl::OnPaint() {
    Private& p = *priv_;
    Draw* const draw = p.draw;
    if (!draw) {
        ValidateByEmptyPaint(*this);
        return;
    }

    Private::VirtualWindow frame(this, p.backBuffer, p.backBufferSize, p.backBufferDC);
    CDC* const dc = frame.GetDC();
    if (!dc) {
        ValidateByEmptyPaint(*this);
        return;
    }
    CDC& buffer = *dc;
    // What this paint must produce; an element wholly outside it is left as it is.
    const RECT area = frame.PaintArea();
    const auto shows = [&area](const RECT& r) { return Reaches(r, area); };

    draw->DrawBegin(this, dc);

    if (p.showBorder && p.recalc->GetBorderWidth(this, &p) > 0) {
        RECT client{};
        GetClientRect(&client);
        if (shows(client)) draw->DrawBorder(this, dc, &client);
    }

    if (p.collapsed) {
        p.PaintCollapsed(buffer, area);
        if (p.FocusCueShown()) PaintFocusCue(*this, p, buffer, area);
        draw->DrawEnd(this, dc);
        return;
    }

    if (p.showCaption && shows(p.captionRect)) {
        CFont* previous = SelectFontIfAny(buffer, p.captionFont);
        draw->DrawCaption(this, dc, &p.captionRect);
        if (previous) buffer.SelectObject(previous);
    }

    if (shows(p.splitterRect)) draw->DrawSplitter(this, dc, &p.splitterRect);

    if (p.showMenuButton && shows(p.menuButtonRect)) draw->DrawMenuButton(this, dc, &p.menuButtonRect);

    const bool barPainted = IsButtonBarShown();
    if (barPainted && shows(p.buttonBarRect)) draw->DrawButtonBar(this, dc, &p.buttonBarRect);

    if (!p.items.empty()) {
        // One region, reused for every stripe and then for the whole bar.
        CRgn& clip = p.PaintClip();
        CFont* const before = SelectFontIfAny(buffer, p.stripeFont);

        // Stripes face the bar on their bottom row in these layouts, on their top row
        // in the other two; with the bar gone, the stripe beside it has no separator.
        const bool separatorBelow =
            p.layout == WindowsSplitterStripesButtons || p.layout == StripesButtonsSplitterWindows;
        const Item* const unseparated = barPainted ? nullptr : (separatorBelow ? p.lastStripe : p.firstStripe);

        // The stripes and buttons the layout put in the client area, when it has seen the
        // list as it is; the whole list otherwise.
        const Private::PaintRange& range = p.paintRange;
        const bool ranged = range.serial == p.itemsSerial && range.firstButton <= p.items.size() &&
                            range.stripesEnd <= range.firstButton && range.buttonsEnd <= p.items.size();
        const auto first = p.items.begin();
        auto it = ranged ? first + static_cast<std::ptrdiff_t>(range.stripesBegin) : first;
        const auto stripesEnd = ranged ? first + static_cast<std::ptrdiff_t>(range.stripesEnd) : p.items.end();
        if (p.ItemDragging()) p.PaintItemDragStripes(buffer, area, unseparated);
        for (; !p.ItemDragging() && it != stripesEnd && !(*it)->inButtonBar; ++it) {
            Item* item = it->get();
            if (!item->visible || !shows(item->rect)) continue;
            clip.SetRectRgn(&item->rect);
            buffer.SelectClipRgn(&clip, RGN_COPY);
            draw->DrawStripe(this, dc, item, item != unseparated);
        }

        CFont* const beforeButtons = SelectFontIfAny(buffer, p.buttonFont);
        clip.SetRectRgn(&p.buttonBarRect);
        buffer.SelectClipRgn(&clip, RGN_COPY);
        // A button paints only inside the bar; one that reaches no part of the bar that
        // this paint shows is left out.
        RECT barShown{};
        const bool barShows = IntersectRect(&barShown, &p.buttonBarRect, &area) != FALSE;
        auto buttonsEnd = p.items.end();
        if (ranged) {
            it = first + static_cast<std::ptrdiff_t>(std::max(range.firstButton, range.buttonsBegin));
            buttonsEnd = first + static_cast<std::ptrdiff_t>(std::max(range.buttonsEnd, range.buttonsBegin));
            if (buttonsEnd < it) buttonsEnd = it;
        }
        if (barShows && p.ItemDragging()) p.PaintItemDragButtons(buffer, barShown);
        for (; barShows && !p.ItemDragging() && it != buttonsEnd; ++it) {
            Item* item = it->get();
            // A button's separator sits on its left edge, even a button of no width has one.
            RECT reach = item->rect;
            reach.right = std::max(reach.right, reach.left + 1);
            if (item->visible && Reaches(reach, barShown)) draw->DrawButton(this, dc, item);
        }

        buffer.SelectClipRgn(nullptr, RGN_COPY);
        // Back to the font in effect before the stripes pass, whichever fonts were set.
        if (before)
            buffer.SelectObject(before);
        else if (beforeButtons)
            buffer.SelectObject(beforeButtons);
    }

    if (p.collapsible) p.PaintCollapseButton(buffer, area);

    // While an item is dragged its places are not the layout's: the cue waits for the drop.
    if (p.FocusCueShown() && !p.ItemDragging()) PaintFocusCue(*this, p, buffer, area);

    if (!p.selected && shows(p.windowsRect)) draw->DrawWindowsArea(this, dc, &p.windowsRect);

    if (p.ItemDragging()) p.PaintItemDragPicture(buffer, area);

    draw->DrawEnd(this, dc);
}

CRgn& PelmoraTabCtrl::Private::PaintClip() {
    if (!paintClip.GetSafeHandle()) paintClip.CreateRectRgn(0, 0, 0, 0);
    return paintClip;
}

void PelmoraTabCtrl::Private::InvalidateElement(HitResult element) {
    const RECT* r = nullptr;
    if (element == HitSplitter)
        r = &splitterRect;
    else if (element == HitMenuButton)
        r = showMenuButton ? &menuButtonRect : nullptr;
    else if (element == HitCollapseButton)
        r = collapsible ? &collapseButtonRect : nullptr;
    else if (element == HitBand)
        r = collapsed ? &bandRect : nullptr;
    else if (const Item* item = element.GetItem(); item && item->visible)
        r = &item->rect;
    if (r && !IsRectEmpty(r)) ctrl->InvalidateRect(r, FALSE);
}
