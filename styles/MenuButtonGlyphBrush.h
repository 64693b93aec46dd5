#pragma once
// The monochrome 8 x 13 pattern brush of the menu-button glyph (a double chevron over a small
// down triangle), shared by every style. It is made on first use and released at program exit.

#include "platform/base/Export.h"
#include "platform/gfx/CBrush.h"

class PELMORA_API MenuButtonGlyphBrush {
public:
    static constexpr int Width = 8;
    static constexpr int Height = 13;

    // The brush, creating it when it does not exist yet; null when creation fails (a later call
    // tries again).
    static CBrush* Get();

    // Whether the brush exists at the moment.
    static bool Exists();
};
