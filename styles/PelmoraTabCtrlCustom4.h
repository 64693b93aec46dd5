#pragma once
// Style 4: a dark blue scheme with light text and flat element backgrounds.

#include "platform/base/Export.h"
#include "styles/PelmoraTabCtrlCustom1.h"

class PELMORA_API PelmoraTabCtrlCustom4 : public PelmoraTabCtrlCustom1 {
public:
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
};
