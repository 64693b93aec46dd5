#pragma once
// The splitter's step: how many items move between the stripes and the buttons, and
// the stripe count that leaves. A pointer drag turns its distance into a number of
// items first; the keyboard and the accessibility bus ask for a number of items
// directly, so every way of moving the splitter ends in the same step rule. Every
// drag step is measured from the drag start, never from the previous step, so a drag
// that overshoots and comes back recovers its count.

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

    // The stripe count a pointer drag asks for: ItemsFromPointer, then StripeCountAfter.
    // Nullopt when the stripe pitch is 0 or less and no step can be measured.
    static std::optional<int> TargetStripeCount(const Input& in);

    // The items a pointer drag moves from the buttons to the stripes (negative: from the
    // stripes to the buttons): the distance in stripe pitches, rounded half away from
    // zero. Nullopt when the pitch is 0 or less.
    static std::optional<int> ItemsFromPointer(const Input& in);

    // The stripe count after moving `items` visible items from the buttons to the stripes
    // (negative: the other way), starting from `startStripeCount` of `total` visible
    // items; clamped to 0 ... total. With a hidden empty bar the bar appears and goes as a
    // whole: a step never leaves it holding a single button.
    static int StripeCountAfter(int startStripeCount, int items, EmptyBar emptyBar, int total);

    // q rounded to the nearest integer, halves away from zero.
    static int RoundHalfAway(float q);
};
