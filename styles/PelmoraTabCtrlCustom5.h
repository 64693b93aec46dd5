#pragma once
// Style 5: the desktop's own look. Every colour is the current system colour, read at each
// paint, so the pane follows a light, dark or high-contrast scheme and the desktop's accent
// (which marks the selected item) while the program runs. Hover and pressed looks tint the
// face towards the accent; in high contrast they also get a frame in the hot-light colour.

#include "platform/base/Export.h"
#include "styles/PelmoraTabCtrlCustom1.h"

class PELMORA_API PelmoraTabCtrlCustom5 : public PelmoraTabCtrlCustom1 {
public:
    // The background an element shows: the face, tinted towards the accent when hot or held,
    // the accent when selected (darker or lighter, away from its text, when hot or held as
    // well); each moved just far enough from its text to read at 4.5:1 (7:1 in high contrast).
    enum class Background { Face, Hot, Held, Selected, SelectedHot };

    COLORREF GetWindowsAreaColor() override;
    COLORREF GetBorderColor() override;
    COLORREF GetCaptionColor() override;
    COLORREF GetCaptionTextColor() override;
    COLORREF GetSplitterColor() override;
    COLORREF GetSplitterDotsColor() override;
    COLORREF GetSeparatorColor() override;
    COLORREF GetStripeTextColor(const ElementState* state) override;
    COLORREF GetStripeDisabledTextColor(const ElementState* state) override;
    COLORREF GetMenuButtonGlyphColor() override;
    void DrawBackground(PelmoraTabCtrl* ctrl, CDC* dc, const ElementState* state,
                        const RECT* rect) override;

    // Which background an element in `state` shows on `ctrl`.
    static Background BackgroundOf(PelmoraTabCtrl* ctrl, const ElementState* state);
    // That background's colour in the current scheme.
    static COLORREF ColorOf(Background background);
};
