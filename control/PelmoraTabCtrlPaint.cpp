// The paint sequence: every element is drawn by the current Draw implementation into
// an off-screen buffer, in a fixed order with a fixed font and clip for each call,
// and the buffer reaches the window in one copy, so nothing is ever seen half-drawn.

#include "control/PelmoraTabCtrl.h"

#include "control/PelmoraTabCtrlPrivate.h"

#include "platform/gfx/CRgn.h"

namespace {

// Begins and ends a paint request without drawing: the window counts as painted.
void ValidateByEmptyPaint(CWnd& wnd) {
    PAINTSTRUCT ps{};
    wnd.BeginPaint(&ps);
    wnd.EndPaint(&ps);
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
    if (!::IntersectRect(&area, item && item->inButtonBar ? &p.buttonBarRect : &rect, &renewed)) return;
    CRgn clip;
    clip.CreateRectRgnIndirect(&area);
    dc.SelectClipRgn(&clip, RGN_COPY);
    if (auto* cue = dynamic_cast<PelmoraTabCtrl::FocusCue*>(p.draw)) {
        cue->DrawFocusCue(&ctrl, &dc, e, &rect);
    } else {
        RECT inside = rect;
        ::InflateRect(&inside, -1, -1);
        dc.DrawFocusRect(&inside);
    }
    dc.SelectClipRgn(nullptr, RGN_COPY);
    clip.DeleteObject();
}

} // namespace

void PelmoraTabCtrl::OnPaint() {
    Private& p = *priv_;
    Draw* const draw = p.draw;
    if (!draw) {
        ValidateByEmptyPaint(*this);
        return;
    }

    Private::VirtualWindow buffer(this);
    if (!buffer.GetSafeHdc()) {
        ValidateByEmptyPaint(*this);
        return;
    }
    CDC* const dc = &buffer;

    draw->DrawBegin(this, dc);

    if (p.showBorder && p.recalc->GetBorderWidth(this, &p) > 0) {
        RECT client{};
        GetClientRect(&client);
        draw->DrawBorder(this, dc, &client);
    }

    if (p.showCaption) {
        CFont* previous = SelectFontIfAny(buffer, p.captionFont);
        draw->DrawCaption(this, dc, &p.captionRect);
        if (previous) buffer.SelectObject(previous);
    }

    draw->DrawSplitter(this, dc, &p.splitterRect);

    if (p.showMenuButton) draw->DrawMenuButton(this, dc, &p.menuButtonRect);

    const bool barPainted = IsButtonBarShown();
    if (barPainted) draw->DrawButtonBar(this, dc, &p.buttonBarRect);

    if (!p.items.empty()) {
        // One region, reused for every stripe and then for the whole bar.
        CRgn clip;
        clip.CreateRectRgn(0, 0, 0, 0);
        CFont* const before = SelectFontIfAny(buffer, p.stripeFont);

        // Stripes face the bar on their bottom row in these layouts, on their top row
        // in the other two; with the bar gone, the stripe beside it has no separator.
        const bool separatorBelow =
            p.layout == WindowsSplitterStripesButtons || p.layout == StripesButtonsSplitterWindows;
        const Item* const unseparated = barPainted ? nullptr : (separatorBelow ? p.lastStripe : p.firstStripe);

        auto it = p.items.begin();
        for (; it != p.items.end() && !(*it)->inButtonBar; ++it) {
            Item* item = it->get();
            if (!item->visible) continue;
            clip.SetRectRgn(&item->rect);
            buffer.SelectClipRgn(&clip, RGN_COPY);
            draw->DrawStripe(this, dc, item, item != unseparated);
        }

        CFont* const beforeButtons = SelectFontIfAny(buffer, p.buttonFont);
        clip.SetRectRgn(&p.buttonBarRect);
        buffer.SelectClipRgn(&clip, RGN_COPY);
        for (; it != p.items.end(); ++it) {
            Item* item = it->get();
            if (item->visible) draw->DrawButton(this, dc, item);
        }

        buffer.SelectClipRgn(nullptr, RGN_COPY);
        // Back to the font in effect before the stripes pass, whichever fonts were set.
        if (before)
            buffer.SelectObject(before);
        else if (beforeButtons)
            buffer.SelectObject(beforeButtons);
        clip.DeleteObject();
    }

    if (p.FocusCueShown()) PaintFocusCue(*this, p, buffer, buffer.paintStruct.rcPaint);

    if (!p.selected) draw->DrawWindowsArea(this, dc, &p.windowsRect);

    draw->DrawEnd(this, dc);
}
