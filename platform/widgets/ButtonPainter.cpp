/*
 * Draws a button in one pass from a Visual that the caller has filled in; no state is kept between
 * calls. KindOfStyle reduces the style bits to the kind that selects the drawing branch. The font
 * is selected first because measuring and drawing both depend on it, and the previous one is put
 * back at the end.
 */
#include "platform/widgets/ButtonPainter.h"

#include "platform/gfx/CDC.h"
#include "platform/gfx/CFont.h"
#include "platform/widgets/ControlConstants.h"

ButtonPainter::Kind ButtonPainter::KindOfStyle(DWORD style) {
    switch (style & BS_TYPEMASK) {
    case BS_DEFPUSHBUTTON: return Kind::DefaultPush;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: return Kind::CheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return Kind::Radio;
    case BS_GROUPBOX: return Kind::GroupBox;
    default: return Kind::Push;
    }
}

void ButtonPainter::Paint(CDC& dc, const RECT& client, const Visual& v, CFont* font) {
    using Look = WidgetTheme::Look;
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(v.look == Look::Disabled ? WidgetTheme::DisabledText() : WidgetTheme::Text());
    RECT text = client;

    switch (v.kind) {
    case Kind::Push:
    case Kind::DefaultPush: {
        WidgetTheme::PushButton(dc, client, v.look, v.kind == Kind::DefaultPush);
        if (v.look == Look::Pressed) OffsetRect(&text, 1, 1);
        dc.DrawText(v.text, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
        if (v.focus == Focus::With) {
            RECT f = client;
            InflateRect(&f, -3, -3);
            WidgetTheme::FocusRect(dc, f);
        }
        break;
    }
    case Kind::CheckBox:
    case Kind::Radio: {
        dc.FillSolidRect(&client, WidgetTheme::DialogFace());
        int top = client.top + (RectHeight(client) - WidgetTheme::kCheckSize) / 2;
        RECT box{client.left, top, client.left + WidgetTheme::kCheckSize, top + WidgetTheme::kCheckSize};
        if (v.kind == Kind::CheckBox) WidgetTheme::CheckBox(dc, box, v.look, v.mark);
        else WidgetTheme::RadioButton(dc, box, v.look, v.mark);
        text.left = box.right + kBoxTextGap;
        // DT_CALCRECT overwrites the rectangle it is given, so a copy is measured and text keeps
        // the full width for the ellipsis.
        RECT measured = text;
        dc.DrawText(v.text, &measured, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_CALCRECT);
        dc.DrawText(v.text, &text, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS);
        if (v.focus == Focus::With && !v.text.empty()) {
            // Around the text, one pixel clear of it, kept inside the control.
            int h = RectHeight(measured);
            // In a control 20 high with text 14 high, y is 3 and the focus frame runs from 2 to
            // 18. Long text can measure wider than the control, hence the limit at the right edge.
            int y = client.top + (RectHeight(client) - h) / 2;
            RECT f{text.left - 2, y - 1, std::min<LONG>(measured.right + 2, client.right), std::min<LONG>(y + h + 1, client.bottom)};
            f.top = std::max(f.top, client.top);
            WidgetTheme::FocusRect(dc, f);
        }
        break;
    }
    case Kind::GroupBox: {
        dc.FillSolidRect(&client, WidgetTheme::DialogFace());
        RECT measured = client;
        dc.DrawText(v.text, &measured, DT_SINGLELINE | DT_LEFT | DT_CALCRECT);
        // The frame's top edge runs through the middle of the label: text 16 high puts it 8 below
        // the top.
        int mid = client.top + RectHeight(measured) / 2;
        RECT frame{client.left, mid, client.right, client.bottom};
        WidgetTheme::FrameRect(dc, frame, WidgetTheme::Frame(Look::Disabled));
        if (!v.text.empty()) {
            // Clears a gap in the line already drawn, so this must follow FrameRect. With
            // client.left at 0, text 40 wide gives a gap from 6 to 50 and text from 8 to 48, two
            // pixels clear on both sides.
            RECT label{client.left + 6, client.top, std::min<LONG>(client.left + 10 + RectWidth(measured), client.right),
                       client.top + RectHeight(measured)};
            dc.FillSolidRect(&label, WidgetTheme::DialogFace());
            label.left += 2;
            dc.DrawText(v.text, &label, DT_SINGLELINE | DT_LEFT | DT_END_ELLIPSIS);
        }
        break;
    }
    }
    if (oldFont) dc.SelectObject(oldFont);
}
