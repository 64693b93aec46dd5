// The control's default metrics, derived from the fonts and the loaded image strips.
// They are measured at every layout, so a changed font shows at the next Update.

#include "control/PelmoraTabCtrl.h"

#include "control/PelmoraTabCtrlPrivate.h"

#include "platform/core/CWindowDC.h"

#include <algorithm>

int PelmoraTabCtrl::Private::TextHeight(CFont& font) {
    if (!measuringDC_) measuringDC_ = std::make_unique<CWindowDC>(nullptr);
    CDC& dc = *measuringDC_;
    CFont* previous = font.GetSafeHandle() ? dc.SelectObject(&font) : nullptr;
    const SIZE size = dc.GetTextExtent("H", 1);
    if (previous) dc.SelectObject(previous);
    return size.cy;
}

int PelmoraTabCtrl::Private::GetBorderWidth(PelmoraTabCtrl*, IRecalc*) { return 1; }

int PelmoraTabCtrl::Private::GetCaptionHeight(PelmoraTabCtrl*, IRecalc*) {
    return TextHeight(captionFont) + 8;
}

int PelmoraTabCtrl::Private::GetSplitterHeight(PelmoraTabCtrl*, IRecalc*) {
    return activeSplitter ? 6 : 4;
}

int PelmoraTabCtrl::Private::GetStripeHeight(PelmoraTabCtrl*, IRecalc*) {
    return std::max(TextHeight(stripeFont), largeImageHeight) + 6;
}

int PelmoraTabCtrl::Private::GetButtonHeight(PelmoraTabCtrl*, IRecalc*) {
    return std::max(TextHeight(buttonFont), smallImageHeight) + 6;
}

int PelmoraTabCtrl::Private::GetButtonWidth(PelmoraTabCtrl*, IRecalc*) { return smallImageWidth + 12; }

int PelmoraTabCtrl::Private::GetMenuButtonWidth(PelmoraTabCtrl*, IRecalc*) {
    return smallImageWidth + 6;
}
