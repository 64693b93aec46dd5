#include "platform/widgets/MenuLayout.h"

#include <algorithm>

MenuLayout::MenuLayout(std::span<const Entry> entries, int textHeight) : entries_(entries.begin(), entries.end()) {
    int itemHeight = std::max(textHeight, 1) + 9;
    int textWidth = 0, shortcutWidth = 0;
    for (const Entry& e : entries_) {
        textWidth = std::max(textWidth, e.textWidth);
        shortcutWidth = std::max(shortcutWidth, e.shortcutWidth);
    }
    if (shortcutWidth > 0) textWidth += kShortcutGap + shortcutWidth;
    int width = std::max(kMinWidth, kGutter + textWidth + kArrowRoom) + 2 * (kFrame + kPadding);
    int y = kFrame + kPadding;
    for (const Entry& e : entries_) {
        int h = e.kind == Kind::Separator ? kSeparatorHeight : itemHeight;
        rects_.push_back(RECT{kFrame + kPadding, y, width - kFrame - kPadding, y + h});
        y += h;
    }
    size_ = SIZE{width, y + kPadding + kFrame};
}

RECT MenuLayout::EntryRect(int index) const {
    return index >= 0 && index < static_cast<int>(rects_.size()) ? rects_[index] : RECT{};
}

int MenuLayout::HitTest(POINT p) const {
    for (int i = 0; i < static_cast<int>(rects_.size()); ++i)
        if (PtInRect(&rects_[i], p)) return entries_[i].kind == Kind::Separator ? -1 : i;
    return -1;
}

int MenuLayout::Next(int current, Direction direction) const {
    int n = static_cast<int>(entries_.size());
    if (n == 0) return -1;
    int i = current;
    // From outside, the start lies one step before the first or after the last entry, so Down
    // lands on 0 and Up on n - 1.
    if (i < 0 || i >= n) i = direction == Direction::Down ? -1 : n;
    // At most n steps: the walk may return to `current`, and a menu of separators alone ends with
    // -1.
    for (int k = 0; k < n; ++k) {
        i = direction == Direction::Down ? (i + 1) % n : (i - 1 + n) % n;
        if (entries_[i].kind != Kind::Separator) return i;
    }
    return -1;
}
