#include "control/SplitterDragStep.h"

#include <algorithm>

int SplitterDragStep::RoundHalfAway(float q) {
    // Far beyond any item count; keeps the conversion to int defined.
    q = std::clamp(q, -1.0e9f, 1.0e9f);
    return q >= 0.0f ? static_cast<int>(q + 0.5f) : static_cast<int>(q - 0.5f);
}

std::optional<int> SplitterDragStep::TargetStripeCount(const Input& in) {
    const long long pitch = static_cast<long long>(in.stripeHeight) + 1;
    if (pitch <= 0) return std::nullopt;

    // Single precision on purpose: the step boundaries (e.g. 15 vs 16 px at pitch 31)
    // are defined by float arithmetic.
    const long long dy = static_cast<long long>(in.currentY) - in.startY;
    const float q = static_cast<float>(dy) / static_cast<float>(pitch);
    int c = RoundHalfAway(q);
    if (in.side == SplitterSide::BelowStripes) c = -c;

    const int total = in.stripeCount + in.buttonCount;
    if (in.emptyBar == EmptyBar::Hidden && c != 0) {
        // The bar appears or disappears as a whole: never leave it holding a single
        // button, and when it starts empty, make room for two at once.
        if (in.startStripeCount == total || total - in.startStripeCount + c == 1)
            c += c > 0 ? 1 : -1;
    }
    const long long n = static_cast<long long>(in.startStripeCount) - c;
    return static_cast<int>(std::clamp<long long>(n, 0, total));
}
