#pragma once
// Paints a popup menu window from its entries and layout: frame, highlighted
// entry, greyed commands, check marks, separators, shortcuts and popup arrows.
// Everything is placed from the start side (left to right: the check marks at the
// left, the shortcuts right-aligned and the arrows at the right); a right-to-left
// DC mirrors it whole, arrows pointing left.

#include "platform/base/Export.h"
#include "platform/widgets/MenuLayout.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>

class CDC;
class CFont;

class PELMORA_API MenuPainter {
public:
    struct Entry {
        MenuLayout::Kind kind = MenuLayout::Kind::Command;
        std::string text;  // the label, then a tab and the shortcut's text if it has one
        bool grayed = false;
        bool checked = false;
    };

    static void Paint(CDC& dc, const MenuLayout& layout, std::span<const Entry> entries, int highlighted,
                      CFont* font);
    // The label and the shortcut of an entry's text (the shortcut empty without a tab).
    static std::pair<std::string_view, std::string_view> Split(std::string_view text);
};
