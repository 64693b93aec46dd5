#pragma once
// The menu-button glyph ready to copy: a memory DC holding the 8 x 13 glyph in one colour on
// a key colour, made once per glyph and key colour (a few at most) and released at program
// exit, so that a repaint copies it instead of building it from the pattern brush.

#include "platform/base/Export.h"
#include "platform/gfx/CBitmap.h"
#include "platform/gfx/CDC.h"

class PELMORA_API MenuButtonGlyphImage {
public:
    // How many colourings are kept; the least recently used goes first.
    static constexpr int Capacity = 8;

    // The DC whose selected bitmap holds the glyph in `glyph` on `key`, or null when it
    // cannot be made (a later call tries again). `mirrored`: the glyph pointing the other way,
    // for a pane laid out right to left (a copy keeps its pixels' order, so the glyph must).
    static CDC* Get(COLORREF glyph, COLORREF key, bool mirrored = false);
};
