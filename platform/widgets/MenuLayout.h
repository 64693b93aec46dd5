#pragma once
// Geometry of a popup menu window: the size it needs and where each entry lies,
// from the entries' kinds and measured text widths; and the keyboard walk over
// its entries (separators are skipped, greyed commands can be highlighted).
// An entry's text may end in a shortcut's text after a tab: the shortcuts make a
// column of their own at the far side of the labels, before the popup arrows.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"

#include <span>
#include <vector>

class PELMORA_API MenuLayout {
public:
    enum class Kind { Command, Separator, Popup };
    enum class Direction { Down, Up };

    struct Entry {
        Kind kind = Kind::Command;
        int textWidth = 0;      // of the label, before any tab
        int shortcutWidth = 0;  // of what follows the tab; 0 without one
    };

    MenuLayout(std::span<const Entry> entries, int textHeight);

    SIZE Size() const { return size_; }
    RECT EntryRect(int index) const;
    // The entry under `p` (client coordinates), or -1; separators count as none.
    int HitTest(POINT p) const;
    // The next entry from `current` (-1: from outside) that can be highlighted,
    // wrapping around; -1 when there is none.
    int Next(int current, Direction direction) const;

    static constexpr int kFrame = 1;
    static constexpr int kPadding = 3;     // between the frame and the first entry
    static constexpr int kGutter = 28;     // left of the text: room for a check mark
    static constexpr int kArrowRoom = 24;  // right of the text: room for a popup arrow
    static constexpr int kShortcutGap = 24;  // between the longest label and the shortcuts
    static constexpr int kSeparatorHeight = 9;
    static constexpr int kMinWidth = 120;

private:
    std::vector<Entry> entries_;
    std::vector<RECT> rects_;
    SIZE size_{};
};
