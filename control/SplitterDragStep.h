#pragma once
// One step of a splitter drag: which stripe count the pointer's distance from the
// drag start asks for. Every step is measured from the start, never from the
// previous step, so a drag that overshoots and comes back recovers its count.

#include <optional>

class SplitterDragStep {
public:
    // The splitter lies above the stripes (dragging down shows fewer) or below them
    // (dragging down shows more).
    enum class SplitterSide { AboveStripes, BelowStripes };
    // Whether the button bar vanishes while it holds no button.
    enum class EmptyBar { Kept, Hidden };

    struct Input {
        int startY = 0;           // pointer y at the drag start
        int startStripeCount = 0; // stripe count at the drag start
        int currentY = 0;         // pointer y now
        int stripeHeight = 0;     // without the separator row; the pitch is this + 1
        SplitterSide side = SplitterSide::AboveStripes;
        EmptyBar emptyBar = EmptyBar::Kept;
        int stripeCount = 0; // visible stripes now
        int buttonCount = 0; // visible buttons now
    };

    // The stripe count the step asks for, clamped to 0 ... all visible items; nullopt
    // when the stripe pitch is 0 or less and no step can be measured.
    static std::optional<int> TargetStripeCount(const Input& in);

    // q rounded to the nearest integer, halves away from zero.
    static int RoundHalfAway(float q);
};
