// Style 1's collapsed bar and collapse button, made of the pieces its expanded pane is
// painted with, so every style that derives from it gets a bar in its own colours.

#include "styles/PelmoraTabCtrlCustom1.h"

#include "styles/ScopedSolidPen.h"

#include "platform/gfx/CDC.h"

namespace {

// The collapse button is not an item, so it can never count as selected. Hover and pushed are
// compared separately, so an element still held down stays pushed after the mouse has left it.
PelmoraTabCtrlCustom1::ElementState StateOf(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::HitResult element) {
    PelmoraTabCtrlCustom1::ElementState state;
    state.selected = element.IsItem() && ctrl->GetSelected() == element.GetItem();
    state.hover = ctrl->GetHover() == element;
    state.pushed = ctrl->GetPushed() == element;
    return state;
}

} // namespace

void PelmoraTabCtrlCustom1::DrawCollapsedBar(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) {
    // With every flag false the bar gets the plain element background, whichever override of
    // DrawBackground the style supplies.
    const ElementState none;
    DrawBackground(ctrl, dc, &none, rect);
}

void PelmoraTabCtrlCustom1::DrawCollapseButton(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) {
    const ElementState state = StateOf(ctrl, PelmoraTabCtrl::HitCollapseButton);
    const bool inCaption = ctrl->GetShowCaption();
    const bool hot = state.hover || state.pushed;
    COLORREF ink = 0;
    // At rest the button blends into the caption; hovered or held it takes an element background.
    // Ink and fill are chosen together so that the chevron suits what lies under it.
    if (inCaption && !hot) {
        dc->FillSolidRect(rect, GetCaptionColor());
        ink = GetCaptionTextColor();
    } else {
        DrawBackground(ctrl, dc, &state, rect);
        ink = GetButtonTextColor(&state);
    }
    DrawChevron(dc, rect, ChevronPointsLeft(ctrl), ink);
}

void PelmoraTabCtrlCustom1::DrawBand(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) {
    dc->FillSolidRect(rect, GetCaptionColor());
    if (const PelmoraTabCtrl::Item* selected = ctrl->GetSelected()) {
        dc->SetTextColor(GetCaptionTextColor());
        DrawTextTopToBottom(dc, selected->text, rect);
    }
}

void PelmoraTabCtrlCustom1::DrawBarButton(PelmoraTabCtrl* ctrl, CDC* dc, PelmoraTabCtrl::Item* item) {
    const ElementState state = StateOf(ctrl, item);
    RECT r = item->rect;
    {
        ScopedSolidPen pen(dc, GetSeparatorColor());
        pen.Line({r.left, r.top}, {r.right, r.top});
    }
    // The line owns the top pixel row, so the background starts one row lower or it would paint
    // over it. The copy `r` leaves the item's own rectangle untouched.
    r.top += 1;
    DrawBackground(ctrl, dc, &state, &r);
    Gdiplus::Bitmap* strip = item->disabled ? ctrl->GetSmallImagesDisabled() : ctrl->GetSmallImages();
    const int width = ctrl->GetSmallImageWidth();
    const int height = ctrl->GetSmallImageHeight();
    // Centred below the separator: an item from 0,100 to 32,132 with a 16 x 16 picture puts it at
    // 8,108. Without an image index or a strip, the text's first letter stands in, so a disabled
    // item lacking a disabled strip shows a greyed letter.
    if (item->imageSmall != -1 && strip) {
        DrawImage(dc, strip, {(r.left + r.right - width) / 2, (r.top + r.bottom - height) / 2}, {width, height},
                  item->imageSmall);
        return;
    }
    dc->SetTextColor(item->disabled ? GetButtonDisabledTextColor(&state) : GetButtonTextColor(&state));
    dc->DrawText(FirstLetter(item->text), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
