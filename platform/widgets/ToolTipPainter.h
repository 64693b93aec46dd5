#pragma once
// The tooltip window's look: the size a text needs and how it is painted, with a
// drop shadow along the right and bottom edges when the window class asks for one.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"

#include <string_view>

class CDC;
class CFont;

class PELMORA_API ToolTipPainter {
public:
    enum class Shadow { Without, With };

    // The window size for `text` measured in `dc` with `font` (shadow included).
    static SIZE Measure(CDC& dc, std::string_view text, CFont* font, Shadow shadow);
    static void Paint(CDC& dc, const RECT& client, std::string_view text, CFont* font, Shadow shadow);

    static constexpr int kPaddingX = 6;
    static constexpr int kPaddingY = 3;
    static constexpr int kShadow = 3;
};
