#include "control/SplitterDragStep.h"

#include <algorithm>

int SplitterDragStep::RoundHalfAway(float q) {
    // Far beyond any item count; keeps the conversion to int defined.
    q = std::clamp(q, -1.0e9f, 1.0e9f);
    return q >= 0.0f ? static_cast<int>(q + 0.5f) : static_cast<int>(q - 0.5f);
}

std::optional<int> SplitterDragStep::ItemsFromPointer(const Input& in) {
    const long long pitch = static_cast<long long>(in.stripeHeight) + 1;
    if (pitch <= 0) return std::nullopt;

    // Single precision on purpose: the step boundaries (e.g. 15 vs 16 px at pitch 31)
    // are defined by float arithmetic.
    const long long dy = static_cast<long long>(in.currentY) - in.startY;
    const float q = static_cast<float>(dy) / static_cast<float>(pitch);
    // Dragging towards the stripes' far side shows fewer of them.
    const int pitches = RoundHalfAway(q);
    return in.side == SplitterSide::BelowStripes ? pitches : -pitches;
}

int SplitterDragStep::StripeCountAfter(int startStripeCount, int items, EmptyBar emptyBar, int total) {
    long long k = items;
    if (emptyBar == EmptyBar::Hidden && k != 0) {
        // Never leave the bar holding a single button, and when it starts empty, make
        // room for two at once.
        if (startStripeCount == total || static_cast<long long>(total) - startStripeCount - k == 1)
            k += k > 0 ? 1 : -1;
    }
    const long long n = static_cast<long long>(startStripeCount) + k;
    return static_cast<int>(std::clamp<long long>(n, 0, std::max(total, 0)));
}

std::optional<int> SplitterDragStep::TargetStripeCount(const Input& in) {
    const auto items = ItemsFromPointer(in);
    if (!items) return std::nullopt;
    return StripeCountAfter(in.startStripeCount, *items, in.emptyBar, in.stripeCount + in.buttonCount);
}
