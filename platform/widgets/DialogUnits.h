#pragma once
// Dialog units: a horizontal unit is a quarter of the dialog font's average
// character width, a vertical unit an eighth of its height.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"

#include <string_view>

class PELMORA_API DialogUnits {
public:
    DialogUnits() = default;
    DialogUnits(int baseX, int baseY) : baseX_(baseX > 0 ? baseX : 1), baseY_(baseY > 0 ? baseY : 1) {}

    // Base units from the pixel width of `kAlphabet` in the dialog font and the font's
    // height: the average width rounded to the nearest pixel.
    static DialogUnits FromFontMeasure(int alphabetWidth, int fontHeight);
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

    int BaseX() const { return baseX_; }
    int BaseY() const { return baseY_; }
    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    // Converts every edge of `r` in place, as MapDialogRect does.
    void MapRect(RECT* r) const;

private:
    int baseX_ = 6;  // 8-point sans at 96 dpi until a font says otherwise
    int baseY_ = 13;
};
