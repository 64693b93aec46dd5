/*
 * Measures how wide the text of a static or button is and shifts a dialog's rows to make room for
 * it. WidenRows snapshots the controls' rectangles through RectIn, asks NeededWidth what each one
 * lacks, then moves them from left to right. Its result is the amount the caller passes on to
 * WidenWindow. Nothing is kept between calls.
 */
#include "demo/ControlFit.h"

#include "platform/core/CClientDC.h"
#include "platform/widgets/ButtonControl.h"
#include "platform/widgets/ButtonPainter.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/StaticControl.h"
#include "platform/widgets/WidgetTheme.h"

#include <algorithm>
#include <string>

namespace {

// Room either side of a push button's text: its frame and focus frame, and some air.
constexpr int kPushPadding = 8;
// The focus frame of a check box or radio button reaches this far past its text.
constexpr int kFocusReach = 2;

}  // namespace

int ControlFit::NeededWidth(CWnd* control) {
    if (!control || !control->GetSafeHwnd())
        return 0;
    const std::string text = control->GetWindowTextString();
    char name[64] = {};
    ::GetClassName(control->GetSafeHwnd(), name, sizeof name);
    // Other window classes give 0, so WidenRows never grows them but can still shift them.
    const std::string kind = name;
    if (text.empty() || (kind != ButtonControl::kClassName && kind != StaticControl::kClassName))
        return 0;
    CClientDC dc(control);
    CFont* old = control->GetFont() ? dc.SelectObject(control->GetFont()) : nullptr;
    RECT extent{0, 0, 0, 0};
    dc.DrawText(text, &extent, DT_CALCRECT | DT_SINGLELINE);
    if (old)
        dc.SelectObject(old);
    const int width = RectWidth(extent);
    if (kind == StaticControl::kClassName)
        return width;
    // The button types are values within the mask, not separate flags, so they are compared whole.
    switch (control->GetStyle() & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return WidgetTheme::kCheckSize + ButtonPainter::kBoxTextGap + width + kFocusReach;
    case BS_GROUPBOX:
        return width;
    default:
        return width + 2 * kPushPadding;
    }
}

RECT ControlFit::RectIn(CWnd* control, CWnd* parent) {
    RECT r{};
    control->GetWindowRect(&r);
    ::MapWindowPoints(nullptr, parent->GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int ControlFit::WidenRows(CWnd* parent, const std::vector<CWnd*>& controls) {
    struct Box {
        CWnd* control;
        RECT rect;
        int grow;
        int shift;
    };
    std::vector<Box> boxes;
    for (CWnd* c : controls) {
        const RECT r = RectIn(c, parent);
        boxes.push_back({c, r, std::max(0, NeededWidth(c) - RectWidth(r)), 0});
    }
    // Going left to right makes an earlier control's shift final before a later one reads it.
    std::stable_sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.rect.left < b.rect.left; });
    int oldEnd = 0, newEnd = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        Box& b = boxes[i];
        for (std::size_t j = 0; j < i; ++j) {
            const Box& before = boxes[j];
            const bool sameRow = before.rect.top < b.rect.bottom && b.rect.top < before.rect.bottom;
            // An earlier shift already includes what pushed that control, so the maximum is taken,
            // not the sum. A box that spans b, such as a group box around it, does not push it.
            if (sameRow && before.rect.right <= b.rect.left)
                b.shift = std::max(b.shift, before.shift + before.grow);
        }
        oldEnd = std::max<int>(oldEnd, b.rect.right);
        // With A at 10..60 needing 70 and B at 70..100 in the same row, A grows by 20, B shifts by
        // 20, and the ends 100 and 120 return 20.
        newEnd = std::max<int>(newEnd, b.rect.right + b.shift + b.grow);
        if (b.grow > 0 || b.shift > 0)
            b.control->MoveWindow(b.rect.left + b.shift, b.rect.top, RectWidth(b.rect) + b.grow, RectHeight(b.rect),
                                  TRUE);
    }
    return std::max(0, newEnd - oldEnd);
}

void ControlFit::WidenWindow(CWnd* window, int by) {
    if (by <= 0)
        return;
    RECT r{};
    window->GetWindowRect(&r);
    // With left at 5 and by at 20 the window stops at 0 and still grows by the full 20.
    const int left = std::max<int>(0, r.left - by / 2);
    window->MoveWindow(left, r.top, RectWidth(r) + by, RectHeight(r), TRUE);
}
