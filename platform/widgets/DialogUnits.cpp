#include "platform/widgets/DialogUnits.h"

#include <cstdint>

namespace {

// value * num / den rounded half away from zero, as the platform's MulDiv does.
int MulDiv(int value, int num, int den) {
    std::int64_t p = static_cast<std::int64_t>(value) * num;
    std::int64_t q = p >= 0 ? (p + den / 2) / den : -((-p + den / 2) / den);
    return static_cast<int>(q);
}

}  // namespace

DialogUnits DialogUnits::FromFontMeasure(int alphabetWidth, int fontHeight) {
    // The alphabet has 52 letters: (width / 26 + 1) / 2 is the average rounded.
    int baseX = (alphabetWidth / 26 + 1) / 2;
    return DialogUnits(baseX, fontHeight);
}

int DialogUnits::ToPixelsX(int units) const { return MulDiv(units, baseX_, 4); }
int DialogUnits::ToPixelsY(int units) const { return MulDiv(units, baseY_, 8); }

void DialogUnits::MapRect(RECT* r) const {
    if (!r) return;
    r->left = ToPixelsX(r->left);
    r->right = ToPixelsX(r->right);
    r->top = ToPixelsY(r->top);
    r->bottom = ToPixelsY(r->bottom);
}
