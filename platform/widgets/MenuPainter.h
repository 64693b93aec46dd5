#pragma once
// Paints a popup menu window from its entries and layout: frame, highlighted
// entry, greyed commands, check marks, separators and popup arrows.

#include "platform/base/Export.h"
#include "platform/widgets/MenuLayout.h"

#include <span>
#include <string>

class CDC;
class CFont;

class PELMORA_API MenuPainter {
public:
    struct Entry {
        MenuLayout::Kind kind = MenuLayout::Kind::Command;
        std::string text;
        bool grayed = false;
        bool checked = false;
    };

    static void Paint(CDC& dc, const MenuLayout& layout, std::span<const Entry> entries, int highlighted,
                      CFont* font);
};
