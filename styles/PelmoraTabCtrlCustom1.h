#pragma once
// Style 1: the base ready-made look of the navigation pane. One object serves the control as its
// tooltip provider, painter and metrics provider. Every colour, indent and element background is a
// small virtual operation, so the other styles change only those and reuse all painting logic;
// the fixed colours of styles 2 to 4 are their palettes. The object holds nothing but its
// palette: one may serve any number of controls, and it is installed with SetToolTip, SetDraw
// and SetRecalc and must outlive its use by them.

#include "styles/PelmoraTabCtrlPalette.h"

#include "platform/base/Export.h"
#include "control/PelmoraTabCtrl.h"
#include "control/PelmoraTabCtrlCollapseDraw.h"
#include "platform/gfx/Gdi.h"

#include <string>

class PELMORA_API PelmoraTabCtrlCustom1 : public PelmoraTabCtrl::ToolTip,
                              public PelmoraTabCtrl::Draw,
                              public PelmoraTabCtrl::MoveDraw,
                              public PelmoraTabCtrlCollapseDraw,
                              public PelmoraTabCtrl::IRecalc {
public:
    // What the control's selected, hover and pushed fields say about one painted element.
    struct ElementState {
        bool selected = false; // the element is the selected item
        bool hover = false;    // the mouse is over it
        bool pushed = false;   // the left button went down on it and is still held
    };

    // Colour of the pixels of the menu-button glyph's work bitmap that must not reach the control.
    static constexpr COLORREF GlyphKeyColor = RGB(20, 40, 80);

    // Style 1: the system colours throughout.
    PelmoraTabCtrlCustom1() = default;
    // Style 1's painting in the colours of `palette`.
    explicit PelmoraTabCtrlCustom1(const PelmoraTabCtrlPalette& palette) : palette_(palette) {}

    // PelmoraTabCtrl::ToolTip
    CToolTipCtrl* CreateToolTip(PelmoraTabCtrl* ctrl) override;
    void DestroyToolTip(CToolTipCtrl* toolTipCtrl) override;
    bool HasToolTip(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::Item* item) override;

    // PelmoraTabCtrl::MoveDraw: the room in the windows area's colour with a bar across in
    // the caption's colour; the picture framed in the border's colour.
    void DrawDropPlace(PelmoraTabCtrl* ctrl, CDC* dc, PelmoraTabCtrl::Item* item, const RECT* rect) override;
    void DrawDragPicture(PelmoraTabCtrl* ctrl, CDC* dc, PelmoraTabCtrl::Item* item, const RECT* rect) override;

    // PelmoraTabCtrlCollapseDraw, from the same pieces as the expanded pane: the bar in the
    // button bar's background, the band and the collapse button in the caption's colours
    // (the collapse button on the button bar's background without a caption), the buttons in
    // the buttons' backgrounds with a separator line above each, greyed pictures for
    // disabled items.
    void DrawCollapsedBar(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) override;
    void DrawCollapseButton(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) override;
    void DrawBand(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) override;
    void DrawBarButton(PelmoraTabCtrl* ctrl, CDC* dc, PelmoraTabCtrl::Item* item) override;

    // Own operations: colours (0x00BBGGRR, the palette's, else the system's), indents in
    // pixels, element backgrounds. The state says whether the element is selected, under the
    // mouse or held down.
    virtual COLORREF GetWindowsAreaColor();
    virtual COLORREF GetBorderColor();
    virtual COLORREF GetCaptionColor();
    virtual COLORREF GetCaptionTextColor();
    virtual COLORREF GetSplitterColor();
    virtual COLORREF GetSplitterDotsColor();
    virtual COLORREF GetSeparatorColor();
    virtual COLORREF GetStripeTextColor(const ElementState* state);
    virtual COLORREF GetStripeDisabledTextColor(const ElementState* state);
    virtual COLORREF GetButtonTextColor(const ElementState* state);
    virtual COLORREF GetButtonDisabledTextColor(const ElementState* state);
    virtual COLORREF GetMenuButtonGlyphColor();
    // Gaps: the caption text from the caption's left edge, a stripe's or button's content
    // from its left edge, and the picture from the text.
    virtual int GetCaptionTextIndent();
    virtual int GetStripeIndent();
    virtual int GetStripeImageGap();
    virtual int GetButtonIndent();
    virtual int GetButtonImageGap();
    // Whether an element in `state` shows the highlighted or the strongly highlighted look.
    virtual void GetHighlight(PelmoraTabCtrl* ctrl, const ElementState* state, bool* highlight,
                              bool* strongHighlight);
    // Fills `rect` with the background of an element in `state`.
    virtual void DrawBackground(PelmoraTabCtrl* ctrl, CDC* dc, const ElementState* state,
                                const RECT* rect);

    // PelmoraTabCtrl::Draw
    void DrawBegin(PelmoraTabCtrl* ctrl, CDC* dc) override;
    void DrawBorder(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) override;
    void DrawCaption(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) override;
    void DrawWindowsArea(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) override;
    void DrawSplitter(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) override;
    void DrawStripe(PelmoraTabCtrl* ctrl, CDC* dc, PelmoraTabCtrl::Item* item,
                    bool withSeparator) override;
    void DrawButton(PelmoraTabCtrl* ctrl, CDC* dc, PelmoraTabCtrl::Item* item) override;
    void DrawButtonBar(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) override;
    void DrawMenuButton(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) override;
    void DrawEnd(PelmoraTabCtrl* ctrl, CDC* dc) override;

    // PelmoraTabCtrl::IRecalc
    int GetBorderWidth(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::IRecalc* base) override;
    int GetCaptionHeight(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::IRecalc* base) override;
    int GetSplitterHeight(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::IRecalc* base) override;
    int GetStripeHeight(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::IRecalc* base) override;
    int GetButtonHeight(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::IRecalc* base) override;
    int GetButtonWidth(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::IRecalc* base) override;
    int GetMenuButtonWidth(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::IRecalc* base) override;

    // Per channel (c1 * (100 - percent) + c2 * percent) / 100, truncated; percent is the share of
    // c2.
    static COLORREF MixColors(COLORREF c1, COLORREF c2, int percent);

    // Draws cell `index` of an image strip at `dst` at its own size. A missing strip, the "no
    // image" index -1, a negative index or one past the strip's last cell draw nothing.
    static void DrawImage(CDC* dc, Gdiplus::Bitmap* strip, POINT dst, SIZE cell, int index);

    // Width and height of `text` in `font`, measured on a screen device context.
    static SIZE GetTextSize(CFont* font, const std::string& text);

    // Six 2 x 2 dots centred on `rect`, the grip of a draggable splitter.
    static void DrawGripDots(CDC* dc, const RECT* rect, COLORREF color);

    // True when `item` is a button that gets a separator line at its left edge.
    static bool HasButtonSeparator(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::Item* item);

protected:
    // Which of its three backgrounds an element shows, as GetHighlight decides.
    enum class Look { Normal, Highlight, StrongHighlight };
    Look LookOf(PelmoraTabCtrl* ctrl, const ElementState* state);

    // Where a button's parts go. Painting and the tooltip decision share it, so a tooltip appears
    // exactly when the painted text has to be cut.
    struct ButtonLayout {
        bool separator = false;           // a separator line on the button's left
        RECT background{};                // what the button's background fills
        Gdiplus::Bitmap* strip = nullptr; // the small strip the picture comes from, or null
        bool hasImage = false;            // whether a picture is drawn
        POINT imagePos{};                 // the picture's top-left corner
        RECT textRect{}; // meaningful only while the control shows button texts
    };
    // The layout of `item`'s button as the control last placed it.
    ButtonLayout ButtonLayoutOf(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::Item* item);

private:
    PelmoraTabCtrlPalette palette_;
};
