/*
 * Works out which control index the keyboard focus goes to, from a snapshot of the dialog's
 * controls; it moves no focus itself. Step does the circular walk for both searches, and
 * GroupBounds gives the range that the arrow keys stay within and that Tab treats as one stop for
 * radio buttons.
 */
#include "platform/widgets/DialogNavigator.h"

#include "platform/core/Messages.h"

namespace {

int Step(int i, int n, DialogNavigator::Direction d) {
    // Adding n - 1 steps back without going negative: with n = 4, index 0 becomes 3.
    return d == DialogNavigator::Direction::Forward ? (i + 1) % n : (i + n - 1) % n;
}

}  // namespace

// The caller must pass an index inside the span; it is not checked.
void DialogNavigator::GroupBounds(std::span<const Control> controls, int index, int* first, int* last) {
    int n = static_cast<int>(controls.size());
    int f = index;
    while (f > 0 && !(controls[f].style & WS_GROUP)) --f;
    int l = index;
    while (l + 1 < n && !(controls[l + 1].style & WS_GROUP)) ++l;
    *first = f;
    *last = l;
}

int DialogNavigator::NextInGroup(std::span<const Control> controls, int current, Direction direction) {
    int n = static_cast<int>(controls.size());
    if (current < 0 || current >= n) return -1;
    int first = 0, last = 0;
    GroupBounds(controls, current, &first, &last);
    int size = last - first + 1;
    int i = current - first;
    for (int k = 1; k < size; ++k) {
        i = Step(i, size, direction);
        if (controls[first + i].usable) return first + i;
    }
    return current;
}

int DialogNavigator::NextTabStop(std::span<const Control> controls, int current, Direction direction) {
    int n = static_cast<int>(controls.size());
    if (n == 0) return -1;
    // Start on the far end so that the first step lands on index 0 going forward, or n - 1 going
    // back.
    if (current < 0 || current >= n) current = direction == Direction::Forward ? n - 1 : 0;
    // Leaving a radio group: step from the group's edge, so that its other buttons
    // do not count as further stops.
    if (controls[current].radio) {
        int first = 0, last = 0;
        GroupBounds(controls, current, &first, &last);
        current = direction == Direction::Forward ? last : first;
    }
    int i = current;
    // The n steps end on the starting control itself, after each other one has been tried.
    for (int k = 0; k < n; ++k) {
        i = Step(i, n, direction);
        const Control& c = controls[i];
        if (!c.usable || !(c.style & WS_TABSTOP)) continue;
        if (c.radio) {
            int first = 0, last = 0;
            GroupBounds(controls, i, &first, &last);
            // With no usable checked button, the radio button reached by the walk is returned
            // instead.
            for (int j = first; j <= last; ++j)
                if (controls[j].radio && controls[j].checked && controls[j].usable) return j;
        }
        return i;
    }
    // Only the current control (or none) takes the focus.
    return controls[current].usable && (controls[current].style & WS_TABSTOP) ? current : -1;
}
