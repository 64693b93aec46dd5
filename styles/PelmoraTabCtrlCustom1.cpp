/*
 * Draws a tab control's parts, answers its size queries and manages its tooltips. Each item is
 * painted from an ElementState read from the control at that moment; GetHighlight and LookOf turn
 * that state into a look, and DrawBackground turns the look into a colour. Colours come from
 * palette_ where it holds one and from the system otherwise. ButtonLayoutOf places a button's
 * pieces for both DrawButton and HasToolTip, so the tip test measures the space the text is drawn
 * in. Most metrics pass through to the control's default recalc.
 */
#include "styles/PelmoraTabCtrlCustom1.h"

#include "styles/MenuButtonGlyphBrush.h"
#include "styles/MenuButtonGlyphImage.h"
#include "styles/ScopedSolidPen.h"

#include "platform/core/CWindowDC.h"
#include "platform/core/WindowApi.h"
#include "platform/image/GdiplusBitmap.h"
#include "platform/image/Graphics.h"
#include "platform/widgets/CToolTipCtrl.h"

#include <cstdint>
#include <memory>
#include <new>

namespace {

constexpr UINT TextFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
constexpr int MinButtonHeight = 19;
constexpr int MenuButtonWidth = 18;
// Has to match the brush's Width and Height, because DrawMenuButton centres and copies this extent
// from an image built with those.
constexpr SIZE GlyphSize{8, 13};

// A null item never matches, whatever the hit holds.
bool Designates(PelmoraTabCtrl::HitResult hit, const PelmoraTabCtrl::Item* item) {
    return item != nullptr && hit.GetItem() == item;
}

// Takes a snapshot by comparing item pointers. The three flags are independent: an item can be
// selected, hovered and pushed at once.
PelmoraTabCtrlCustom1::ElementState StateOf(PelmoraTabCtrl* ctrl,
                                            const PelmoraTabCtrl::Item* item) {
    PelmoraTabCtrlCustom1::ElementState state;
    state.selected = ctrl->GetSelected() == item;
    state.hover = Designates(ctrl->GetHover(), item);
    state.pushed = Designates(ctrl->GetPushed(), item);
    return state;
}

// The disabled strip for a disabled item, the normal one otherwise: neither falls back to the
// other.
Gdiplus::Bitmap* LargeStripFor(PelmoraTabCtrl* ctrl, const PelmoraTabCtrl::Item* item) {
    return item->disabled ? ctrl->GetLargeImagesDisabled() : ctrl->GetLargeImages();
}
Gdiplus::Bitmap* SmallStripFor(PelmoraTabCtrl* ctrl, const PelmoraTabCtrl::Item* item) {
    return item->disabled ? ctrl->GetSmallImagesDisabled() : ctrl->GetSmallImages();
}

} // namespace

// --- Tooltips ---

CToolTipCtrl* PelmoraTabCtrlCustom1::CreateToolTip(PelmoraTabCtrl* ctrl) {
    // Owns the object until the release at the end, so a failed Create deletes it on the way out.
    std::unique_ptr<CToolTipCtrl> toolTip;
    try {
        toolTip = std::make_unique<CToolTipCtrl>();
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported as null, the same result as a window that could not be
        // created.
        return nullptr;
    }
    if (!toolTip->Create(ctrl, TTS_ALWAYSTIP))
        return nullptr;
    // The shadow is a property of the tooltip window class, so every tooltip of the process gets
    // it.
    const DWORD classStyle = ::GetClassLong(toolTip->GetSafeHwnd(), GCL_STYLE);
    ::SetClassLong(toolTip->GetSafeHwnd(), GCL_STYLE, classStyle | CS_DROPSHADOW);
    // From here the control owns it, until it hands it back to DestroyToolTip.
    return toolTip.release();
}

void PelmoraTabCtrlCustom1::DestroyToolTip(CToolTipCtrl* toolTipCtrl) {
    delete toolTipCtrl;
}

bool PelmoraTabCtrlCustom1::HasToolTip(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::Item* item) {
    if (!ctrl || !item)
        return false;
    // Without text on the buttons the tip is the only place the name shows, so there is no width
    // to test.
    if (!ctrl->GetShowButtonText())
        return true;
    // With text, only a label that does not fit gets a tip. A button 100 pixels wide with no
    // separators and no image loses 5 for the indent and 2 at the right, leaving 93: a text 94
    // wide gets a tip, one of 93 does not.
    const RECT text = ButtonLayoutOf(ctrl, item).textRect;
    return GetTextSize(ctrl->GetButtonFont(), item->text).cx > text.right - text.left;
}

// --- Colours and indents ---

namespace {

// An unset palette entry reads the system colour on each call, unlike the fixed defaults in
// DrawBackground.
COLORREF Or(const std::optional<COLORREF>& colour, int systemIndex) {
    return colour ? *colour : ::GetSysColor(systemIndex);
}

} // namespace

COLORREF PelmoraTabCtrlCustom1::GetWindowsAreaColor() {
    return Or(palette_.windowsArea, COLOR_WINDOW);
}
COLORREF PelmoraTabCtrlCustom1::GetBorderColor() {
    return Or(palette_.border, COLOR_BTNSHADOW);
}
COLORREF PelmoraTabCtrlCustom1::GetCaptionColor() {
    return Or(palette_.caption, COLOR_BTNSHADOW);
}
COLORREF PelmoraTabCtrlCustom1::GetCaptionTextColor() {
    return Or(palette_.captionText, COLOR_CAPTIONTEXT);
}
COLORREF PelmoraTabCtrlCustom1::GetSplitterColor() {
    return Or(palette_.splitter, COLOR_BTNFACE);
}
COLORREF PelmoraTabCtrlCustom1::GetSplitterDotsColor() {
    return Or(palette_.splitterDots, COLOR_3DDKSHADOW);
}
COLORREF PelmoraTabCtrlCustom1::GetSeparatorColor() {
    return Or(palette_.separator, COLOR_BTNSHADOW);
}
// The hover colour applies only when a state is passed and the palette sets one; otherwise hovered
// stripes use the ordinary stripe colour. A null state is allowed.
COLORREF PelmoraTabCtrlCustom1::GetStripeTextColor(const ElementState* state) {
    if (state && state->hover && palette_.hoverStripeText)
        return *palette_.hoverStripeText;
    return Or(palette_.stripeText, COLOR_WINDOWTEXT);
}
COLORREF PelmoraTabCtrlCustom1::GetStripeDisabledTextColor(const ElementState*) {
    return Or(palette_.stripeDisabledText, COLOR_GRAYTEXT);
}
// Buttons follow the stripe colours, so a style that recolours stripes recolours buttons too.
COLORREF PelmoraTabCtrlCustom1::GetButtonTextColor(const ElementState* state) {
    return GetStripeTextColor(state);
}
COLORREF PelmoraTabCtrlCustom1::GetButtonDisabledTextColor(const ElementState* state) {
    return GetStripeDisabledTextColor(state);
}
COLORREF PelmoraTabCtrlCustom1::GetMenuButtonGlyphColor() {
    return Or(palette_.menuButtonGlyph, COLOR_WINDOWTEXT);
}
int PelmoraTabCtrlCustom1::GetCaptionTextIndent() {
    return 7;
}
int PelmoraTabCtrlCustom1::GetStripeIndent() {
    return 5;
}
int PelmoraTabCtrlCustom1::GetStripeImageGap() {
    return 5;
}
// ButtonLayoutOf takes this off the text width, so a change here also shifts the point at which
// HasToolTip finds a label too long.
int PelmoraTabCtrlCustom1::GetButtonIndent() {
    return 5;
}
int PelmoraTabCtrlCustom1::GetButtonImageGap() {
    return 5;
}

void PelmoraTabCtrlCustom1::GetHighlight(PelmoraTabCtrl* ctrl, const ElementState* state,
                                         bool* highlight, bool* strongHighlight) {
    const PelmoraTabCtrl::HitResult pushed = ctrl->GetPushed();
    // While an element is held down only it reacts to the mouse; the splitter does not count.
    const bool pressing =
        pushed != PelmoraTabCtrl::HitResult() && pushed != PelmoraTabCtrl::HitSplitter;
    // With nothing held down, one of selected or hovered gives light and both together give
    // strong, so the two results exclude each other. During a press, light marks the selected
    // element and strong the pushed one while the mouse is still over it, so dragging off it
    // removes the strong look.
    bool light = false;
    bool strong = false;
    if (pressing) {
        // Both results can be true here, for a selected element that is held down under the mouse.
        // LookOf tests light first and returns Highlight.
        light = state->selected;
        strong = state->hover && state->pushed;
    } else {
        light = state->selected != state->hover;
        strong = state->selected && state->hover;
    }
    // Either output pointer may be null when the caller wants just one answer.
    if (highlight)
        *highlight = light;
    if (strongHighlight)
        *strongHighlight = strong;
}

PelmoraTabCtrlCustom1::Look PelmoraTabCtrlCustom1::LookOf(PelmoraTabCtrl* ctrl,
                                                          const ElementState* state) {
    bool highlight = false;
    bool strong = false;
    GetHighlight(ctrl, state, &highlight, &strong);
    if (highlight)
        return Look::Highlight;
    return strong ? Look::StrongHighlight : Look::Normal;
}

void PelmoraTabCtrlCustom1::DrawBackground(PelmoraTabCtrl* ctrl, CDC* dc, const ElementState* state,
                                           const RECT* rect) {
    const Look look = LookOf(ctrl, state);
    // A palette replaces all the looks together. The Look value is the index, so the array has to
    // follow the enum's order.
    if (palette_.backgrounds) {
        dc->FillSolidRect(rect, (*palette_.backgrounds)[static_cast<int>(look)]);
        return;
    }
    // Each system-derived colour is fixed at its first use for the life of the process.
    COLORREF color = 0;
    switch (look) {
    case Look::Highlight: {
        // The window colour moves 22% toward the highlight, then 20% toward the button shadow. For
        // channels of 255, 0 and 160 the first step gives 198 and the second (198 * 80 + 160 * 20)
        // / 100 = 190.
        static const COLORREF light =
            MixColors(MixColors(::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_HIGHLIGHT), 22),
                      ::GetSysColor(COLOR_BTNSHADOW), 20);
        color = light;
        break;
    }
    case Look::StrongHighlight: {
        // The same recipe with 55% of the highlight colour in place of 22%.
        static const COLORREF strong =
            MixColors(MixColors(::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_HIGHLIGHT), 55),
                      ::GetSysColor(COLOR_BTNSHADOW), 20);
        color = strong;
        break;
    }
    case Look::Normal: {
        static const COLORREF normal = ::GetSysColor(COLOR_BTNFACE);
        color = normal;
        break;
    }
    }
    dc->FillSolidRect(rect, color);
}

// Blends channel by channel, percent being the share of c2: 0 gives c1 and 100 gives c2. Integer
// division drops the fraction, so 255 and 0 at 22 percent give 198, not 199.
COLORREF PelmoraTabCtrlCustom1::MixColors(COLORREF c1, COLORREF c2, int percent) {
    // Outside 0 ... 100 the blend would leave the channel range; the nearest end is meant.
    percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    // With percent clamped the result lies between the two channel values, so the cast to BYTE
    // loses nothing.
    const auto mix = [percent](unsigned a, unsigned b) {
        return static_cast<BYTE>(
            (static_cast<int>(a) * (100 - percent) + static_cast<int>(b) * percent) / 100);
    };
    return RGB(mix(GetRValue(c1), GetRValue(c2)), mix(GetGValue(c1), GetGValue(c2)),
               mix(GetBValue(c1), GetBValue(c2)));
}

// --- Frame elements ---

void PelmoraTabCtrlCustom1::DrawBegin(PelmoraTabCtrl*, CDC*) {}
// Both hooks are empty. The methods that draw text set its colour themselves, so no preparation is
// expected from DrawBegin.
void PelmoraTabCtrlCustom1::DrawEnd(PelmoraTabCtrl*, CDC*) {}

void PelmoraTabCtrlCustom1::DrawBorder(PelmoraTabCtrl*, CDC* dc, const RECT* rect) {
    const COLORREF color = GetBorderColor();
    // The same colour for both edge pairs turns the 3D rectangle into a flat one-pixel frame.
    dc->Draw3dRect(rect, color, color);
}

void PelmoraTabCtrlCustom1::DrawCaption(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) {
    dc->FillSolidRect(rect, GetCaptionColor());
    // With nothing selected the caption is still filled, just without text, so no old title is
    // left behind.
    const PelmoraTabCtrl::Item* selected = ctrl->GetSelected();
    if (!selected)
        return;
    RECT text = *rect;
    text.left += GetCaptionTextIndent();
    text.right -= 2;
    dc->SetTextColor(GetCaptionTextColor());
    dc->DrawText(selected->text, &text, TextFormat);
}

void PelmoraTabCtrlCustom1::DrawWindowsArea(PelmoraTabCtrl*, CDC* dc, const RECT* rect) {
    dc->FillSolidRect(rect, GetWindowsAreaColor());
}

void PelmoraTabCtrlCustom1::DrawGripDots(CDC* dc, const RECT* rect, COLORREF color) {
    const int cx = (rect->left + rect->right) / 2;
    const int cy = (rect->top + rect->bottom) / 2;
    // Six 2 x 2 dots at a step of 4 span 22 pixels, from cx - 11 up to but not including cx + 11,
    // which centres the row.
    for (int k = 0; k < 6; ++k)
        dc->FillSolidRect(cx - 11 + 4 * k, cy - 1, 2, 2, color);
}

void PelmoraTabCtrlCustom1::DrawSplitter(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) {
    dc->FillSolidRect(rect, GetSplitterColor());
    // The dots appear only while the control reports an active splitter; the two edge lines are
    // drawn either way.
    if (ctrl->GetActiveSplitter())
        DrawGripDots(dc, rect, GetSplitterDotsColor());
    // The lines come after the fill, which would otherwise cover them. The rectangle's bottom is
    // exclusive, so its last row is bottom - 1.
    ScopedSolidPen pen(dc, GetSeparatorColor());
    pen.Line({rect->left, rect->top}, {rect->right, rect->top});
    pen.Line({rect->left, rect->bottom - 1}, {rect->right, rect->bottom - 1});
}

void PelmoraTabCtrlCustom1::DrawButtonBar(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) {
    // The bar's empty space goes through DrawBackground like the items do, so a palette's
    // backgrounds reach it too.
    const ElementState none;
    DrawBackground(ctrl, dc, &none, rect);
}

void PelmoraTabCtrlCustom1::DrawMenuButton(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) {
    // Checked before anything is painted: without the brush the button is skipped altogether,
    // background included.
    if (!MenuButtonGlyphBrush::Get())
        return;
    ElementState state;
    // `selected` only ever holds an item, so the menu button is never the selected element.
    state.selected = false;
    state.hover = ctrl->GetHover() == PelmoraTabCtrl::HitMenuButton;
    state.pushed = ctrl->GetPushed() == PelmoraTabCtrl::HitMenuButton;
    DrawBackground(ctrl, dc, &state, rect);
    // Centres the glyph in the rectangle: in a width of 18 the 8-pixel glyph starts 5 pixels in.
    const int x = rect->left + (rect->right - rect->left - GlyphSize.cx) / 2;
    const int y = rect->top + (rect->bottom - rect->top - GlyphSize.cy) / 2;
    // The glyph in its colour on the key colour, made once per colour; its chevrons point
    // toward the bar's end, which a mirrored pane shows on the left.
    const bool mirrored = (dc->GetLayout() & LAYOUT_RTL) != 0;
    // The key passed here must be the one given to TransparentBlt below, or the glyph's
    // surroundings would be copied as well. A glyph colour equal to the key would make the whole
    // glyph transparent.
    CDC* glyph = MenuButtonGlyphImage::Get(GetMenuButtonGlyphColor(), GlyphKeyColor, mirrored);
    // By now the background is painted, so a failure here leaves a button without its glyph.
    if (!glyph)
        return;
    dc->TransparentBlt(x, y, GlyphSize.cx, GlyphSize.cy, glyph, 0, 0, GlyphSize.cx, GlyphSize.cy,
                       GlyphKeyColor);
}

// --- A reorder drag ---

void PelmoraTabCtrlCustom1::DrawDropPlace(PelmoraTabCtrl*, CDC* dc, PelmoraTabCtrl::Item* item, const RECT* rect) {
    // Clears the whole place first, then draws a bar 2 pixels thick across its middle.
    dc->FillSolidRect(rect, GetWindowsAreaColor());
    RECT mark = *rect;
    // Buttons sit side by side, so their mark is upright; a stripe's mark lies flat. A button
    // place 100 wide and 20 high, starting at 0, 0, gets a mark from x 49 to 51 and y 3 to 17.
    if (item->inButtonBar) {
        const int x = rect->left + (rect->right - rect->left) / 2;
        mark = RECT{x - 1, rect->top + 3, x + 1, rect->bottom - 3};
    } else {
        const int y = rect->top + (rect->bottom - rect->top) / 2;
        mark = RECT{rect->left + 4, y - 1, rect->right - 4, y + 1};
    }
    // The insets can use up a small place, for example a button place 6 pixels high; the mark is
    // then left out.
    if (mark.right > mark.left && mark.bottom > mark.top)
        dc->FillSolidRect(&mark, GetCaptionColor());
}

void PelmoraTabCtrlCustom1::DrawDragPicture(PelmoraTabCtrl*, CDC* dc, PelmoraTabCtrl::Item*, const RECT* rect) {
    // Only the outline is drawn, so what the DC already holds inside the rectangle stays visible.
    const COLORREF color = GetBorderColor();
    dc->Draw3dRect(rect, color, color);
}

// --- Stripes and buttons ---

bool PelmoraTabCtrlCustom1::HasButtonSeparator(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::Item* item) {
    if (!ctrl->GetShowButtonSeparators())
        return false;
    // Either rule leaves out exactly the button at the left end of the row: the first visible
    // button when they align right, the last one when they align left. The list is a run of
    // stripes and then one of buttons, so both are found by looking from the end, where the
    // buttons are, and not past the button before this one: however many stripes there are.
    const int count = ctrl->GetItemCount();
    // Walks back to the item and notes on the way whether a visible one follows it. For three
    // visible buttons A, B, C the result is a separator on B and C when aligned right, and on A
    // and B when aligned left.
    int index = count - 1;
    bool visibleAfter = false;
    for (; index >= 0; --index) {
        const PelmoraTabCtrl::Item* other = ctrl->GetItem(static_cast<unsigned>(index));
        if (other == item)
            break;
        visibleAfter = visibleAfter || other->visible;
    }
    if (index < 0 || !item->visible) {
        // Not a visible item of this control: counted the long way, as the positions say.
        const int stripes = ctrl->GetStripeCount();
        const int visibleIndex = ctrl->GetVisibleItemIndex(item);
        if (ctrl->GetButtonsAlign() == PelmoraTabCtrl::ButtonsAlignRight)
            return visibleIndex > stripes;
        return visibleIndex != stripes + ctrl->GetButtonCount() - 1;
    }
    // Left alignment needs only what the walk has already found: the last visible button has
    // nothing visible after it and gets no separator.
    if (ctrl->GetButtonsAlign() != PelmoraTabCtrl::ButtonsAlignRight)
        return visibleAfter;
    // For right alignment the nearest visible neighbour before the item decides. A button there
    // means this is not the first one; a stripe, or nothing at all, means it is. Hidden items are
    // stepped over.
    for (int before = index - 1; before >= 0; --before) {
        const PelmoraTabCtrl::Item* other = ctrl->GetItem(static_cast<unsigned>(before));
        if (other->visible)
            return other->inButtonBar;
    }
    return false;
}

// Computes positions without drawing. Take a button from 0 to 100 with a separator, text and an
// image 16 wide: the background spans 3 to 98, the image starts at 8, and the text runs from 8 + 5
// + 16 = 29 to 96. The item must not be null.
PelmoraTabCtrlCustom1::ButtonLayout
PelmoraTabCtrlCustom1::ButtonLayoutOf(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::Item* item) {
    ButtonLayout layout;
    RECT r = item->rect;
    if (ctrl->GetShowButtonSeparators()) {
        layout.separator = HasButtonSeparator(ctrl, item);
        // The separator line stands at the item's left edge, so the extra pixel keeps the
        // background clear of it with the same 2-pixel gap.
        r.left += layout.separator ? 3 : 2;
        r.right -= 2;
    }
    layout.background = r;
    layout.strip = SmallStripFor(ctrl, item);
    // An index of -1 means the item has no image. A missing strip counts the same, so the text
    // then moves left into the free space.
    layout.hasImage = item->imageSmall != -1 && layout.strip != nullptr;
    const int imageWidth = ctrl->GetSmallImageWidth();
    const int imageHeight = ctrl->GetSmallImageHeight();
    if (ctrl->GetShowButtonText()) {
        r.left += GetButtonIndent();
        if (layout.hasImage) {
            layout.imagePos = {r.left, (r.top + r.bottom - imageHeight) / 2};
            r.left += GetButtonImageGap() + imageWidth;
        }
        r.right -= 2;
        // Set only when button text is shown, which is why HasToolTip and DrawButton check that
        // setting before using it.
        layout.textRect = r;
    } else if (layout.hasImage) {
        // With no text the image is centred in the background rather than placed at the indent.
        layout.imagePos = {(r.left + r.right - imageWidth) / 2,
                           (r.top + r.bottom - imageHeight) / 2};
    }
    return layout;
}

void PelmoraTabCtrlCustom1::DrawStripe(PelmoraTabCtrl* ctrl, CDC* dc, PelmoraTabCtrl::Item* item,
                                       bool withSeparator) {
    const ElementState state = StateOf(ctrl, item);
    RECT r = item->rect;
    // The line takes one row from the stripe, and the rectangle shrinks by that row so that the
    // background drawn next does not cover it.
    if (withSeparator) {
        // The separator lies on the side that faces the button bar.
        const PelmoraTabCtrl::Layout layout = ctrl->GetLayout();
        const bool barBelow = layout == PelmoraTabCtrl::WindowsSplitterStripesButtons ||
                              layout == PelmoraTabCtrl::StripesButtonsSplitterWindows;
        ScopedSolidPen pen(dc, GetSeparatorColor());
        if (barBelow) {
            pen.Line({r.left, r.bottom - 1}, {r.right, r.bottom - 1});
            r.bottom -= 1;
        } else {
            pen.Line({r.left, r.top}, {r.right, r.top});
            r.top += 1;
        }
    }
    DrawBackground(ctrl, dc, &state, &r);
    r.left += GetStripeIndent();
    Gdiplus::Bitmap* strip = LargeStripFor(ctrl, item);
    // Without an image no gap is reserved, and the text begins right at the stripe indent.
    if (item->image != -1 && strip) {
        const int width = ctrl->GetLargeImageWidth();
        const int height = ctrl->GetLargeImageHeight();
        DrawImage(dc, strip, {r.left, r.top + (r.bottom - height - r.top) / 2}, {width, height},
                  item->image);
        r.left += GetStripeImageGap() + width;
    }
    r.right -= 2;
    dc->SetTextColor(item->disabled ? GetStripeDisabledTextColor(&state)
                                    : GetStripeTextColor(&state));
    dc->DrawText(item->text, &r, TextFormat);
}

void PelmoraTabCtrlCustom1::DrawButton(PelmoraTabCtrl* ctrl, CDC* dc, PelmoraTabCtrl::Item* item) {
    const ElementState state = StateOf(ctrl, item);
    const ButtonLayout layout = ButtonLayoutOf(ctrl, item);
    if (layout.separator) {
        // Drawn at the item's own left edge, outside the background rectangle. Six pixels are left
        // free above and below, so a button 19 high gets a line from 6 to 13.
        const RECT& r = item->rect;
        ScopedSolidPen pen(dc, GetSeparatorColor());
        pen.Line({r.left, r.top + 6}, {r.left, r.bottom - 6});
    }
    DrawBackground(ctrl, dc, &state, &layout.background);
    const SIZE cell{ctrl->GetSmallImageWidth(), ctrl->GetSmallImageHeight()};
    if (layout.hasImage)
        DrawImage(dc, layout.strip, layout.imagePos, cell, item->imageSmall);
    if (!ctrl->GetShowButtonText())
        return;
    // The layout is const and DrawText takes a rectangle it may modify, so it works on a copy.
    RECT text = layout.textRect;
    dc->SetTextColor(item->disabled ? GetButtonDisabledTextColor(&state)
                                    : GetButtonTextColor(&state));
    dc->DrawText(item->text, &text, TextFormat);
}

// Draws cell number index of a strip whose cells lie side by side from the left. A negative index
// or an empty cell size draws nothing.
void PelmoraTabCtrlCustom1::DrawImage(CDC* dc, Gdiplus::Bitmap* strip, POINT dst, SIZE cell,
                                      int index) {
    if (!dc || !strip || index < 0 || cell.cx <= 0 || cell.cy <= 0)
        return;
    // A cell that does not lie wholly inside the strip is not drawn at all.
    const std::int64_t sourceX = static_cast<std::int64_t>(index) * cell.cx;
    if (sourceX + cell.cx > static_cast<std::int64_t>(strip->GetWidth()))
        return;
    Gdiplus::Graphics graphics(dc->GetSafeHdc());
    if (graphics.GetLastStatus() != Gdiplus::Ok)
        return;
    graphics.DrawImage(strip, dst.x, dst.y, static_cast<int>(sourceX), 0, cell.cx, cell.cy,
                       Gdiplus::UnitPixel);
}

// Measures on a screen DC, so no paint DC is needed and HasToolTip can call it at any time. A null
// font measures with the font the DC already has.
SIZE PelmoraTabCtrlCustom1::GetTextSize(CFont* font, const std::string& text) {
    CWindowDC screen(nullptr);
    CFont* previous = font ? screen.SelectObject(font) : nullptr;
    const CSize size = screen.GetTextExtent(text.c_str(), static_cast<int>(text.size()));
    // The old font goes back in before the DC is released at the end of the call, so the caller's
    // font is not left selected.
    if (previous)
        screen.SelectObject(previous);
    return size;
}

// --- Metrics ---

namespace {

// The layout always hands over the control's defaults; a caller that passes none still gets them.
PelmoraTabCtrl::IRecalc* Defaults(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::IRecalc* base) {
    if (base)
        return base;
    // Null when there is neither a base nor a control; the metrics below then fall back to a fixed
    // number.
    return ctrl ? ctrl->GetDefaultRecalc() : nullptr;
}

} // namespace

// Passes the question on to the defaults, giving them a null base of their own, and answers 0 when
// there are none. The other plain metrics work the same way.
int PelmoraTabCtrlCustom1::GetBorderWidth(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::IRecalc* base) {
    PelmoraTabCtrl::IRecalc* defaults = Defaults(ctrl, base);
    return defaults ? defaults->GetBorderWidth(ctrl, nullptr) : 0;
}
int PelmoraTabCtrlCustom1::GetCaptionHeight(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::IRecalc* base) {
    PelmoraTabCtrl::IRecalc* defaults = Defaults(ctrl, base);
    return defaults ? defaults->GetCaptionHeight(ctrl, nullptr) : 0;
}
int PelmoraTabCtrlCustom1::GetSplitterHeight(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::IRecalc* base) {
    PelmoraTabCtrl::IRecalc* defaults = Defaults(ctrl, base);
    return defaults ? defaults->GetSplitterHeight(ctrl, nullptr) : 0;
}
int PelmoraTabCtrlCustom1::GetStripeHeight(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::IRecalc* base) {
    PelmoraTabCtrl::IRecalc* defaults = Defaults(ctrl, base);
    return defaults ? defaults->GetStripeHeight(ctrl, nullptr) : 0;
}
int PelmoraTabCtrlCustom1::GetButtonHeight(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::IRecalc* base) {
    PelmoraTabCtrl::IRecalc* defaults = Defaults(ctrl, base);
    const int height = defaults ? defaults->GetButtonHeight(ctrl, nullptr) : 0;
    // The minimum also covers missing defaults: 0 and 15 both become 19, while 24 stays. At 19 the
    // 13-pixel menu glyph has 3 pixels free above and below.
    return height > MinButtonHeight ? height : MinButtonHeight;
}
int PelmoraTabCtrlCustom1::GetButtonWidth(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::IRecalc* base) {
    PelmoraTabCtrl::IRecalc* defaults = Defaults(ctrl, base);
    return defaults ? defaults->GetButtonWidth(ctrl, nullptr) : 0;
}
// Fixed whatever the defaults say, so both arguments are ignored and may be null.
int PelmoraTabCtrlCustom1::GetMenuButtonWidth(PelmoraTabCtrl*, PelmoraTabCtrl::IRecalc*) {
    return MenuButtonWidth;
}
