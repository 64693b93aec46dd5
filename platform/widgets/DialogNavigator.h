#pragma once
// Keyboard navigation rules of a dialog, over its controls in creation order:
// Tab order over WS_TABSTOP controls, groups bounded by WS_GROUP, and the arrow-key
// walk within a group. Pure rules; CDialog feeds them its child windows.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"

#include <span>

class PELMORA_API DialogNavigator {
public:
    enum class Direction { Forward, Backward };

    struct Control {
        DWORD style = 0;  // WS_TABSTOP and WS_GROUP are read
        bool usable = true;  // visible and enabled
        bool radio = false;
        bool checked = false;
    };

    // The control Tab (Forward) or Shift+Tab (Backward) moves to from `current`
    // (-1: none yet), wrapping around; a radio group is entered at its checked
    // button. -1 when no control takes the focus.
    static int NextTabStop(std::span<const Control> controls, int current, Direction direction);

    // First and last index of the group holding `index`: a group starts at a control
    // with WS_GROUP (or at the first control) and runs up to the next one.
    static void GroupBounds(std::span<const Control> controls, int index, int* first, int* last);

    // The next usable control of `current`'s group in `direction`, wrapping within
    // the group; `current` itself when no other one is usable.
    static int NextInGroup(std::span<const Control> controls, int current, Direction direction);
};
