#pragma once
// Style 3: a light scheme whose element backgrounds are vertical gradients, with a grey
// gradient splitter carrying embossed grip dots.

#include "platform/base/Export.h"
#include "styles/PelmoraTabCtrlCustom1.h"

class PELMORA_API PelmoraTabCtrlCustom3 : public PelmoraTabCtrlCustom1 {
public:
    PelmoraTabCtrlCustom3();

    void DrawBackground(PelmoraTabCtrl* ctrl, CDC* dc, const ElementState* state,
                        const RECT* rect) override;

    void DrawSplitter(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) override;

    // 7 pixels while the splitter can be dragged (room for the dots), 5 otherwise.
    int GetSplitterHeight(PelmoraTabCtrl* ctrl, PelmoraTabCtrl::IRecalc* base) override;

    // Top row in `top`, bottom row in `bottom`, a linear blend per channel between; each row
    // uniform.
    static void FillGradient(CDC* dc, const RECT* rect, COLORREF top, COLORREF bottom);

    // Seven dark 2 x 2 dots centred on `rect`, each with a light edge below and to its right.
    static void DrawEmbossedGripDots(CDC* dc, const RECT* rect);
};
